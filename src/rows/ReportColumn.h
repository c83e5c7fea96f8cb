#pragma once

#include <QString>
#include <Qt>

// One column of a report, for the grid and for the printed list: the field it shows, its
// caption in the three languages (an empty Lao caption falls back to Thai, an empty English
// one to Thai as well), the print width in report units (1/96 inch; 0 shares what is left of
// the line), a number mask ("#,##0.00"; empty prints the value as it is) and the alignment.
// A memo column wraps over several lines on paper.
struct ReportColumn
{
    QString field;
    QString th;
    QString en;
    QString lo;
    double width = 0;
    QString mask;
    Qt::Alignment align = Qt::AlignLeft;
    bool memo = false;
    bool hidden = false; // kept in the rows, not shown in the grid

    ReportColumn &right()
    {
        align = Qt::AlignRight;
        return *this;
    }
    ReportColumn &center()
    {
        align = Qt::AlignHCenter;
        return *this;
    }
    ReportColumn &masked(const QString &m)
    {
        mask = m;
        align = Qt::AlignRight;
        return *this;
    }
    ReportColumn &wide(double w)
    {
        width = w;
        return *this;
    }
    ReportColumn &wrapping()
    {
        memo = true;
        return *this;
    }
    ReportColumn &hide()
    {
        hidden = true;
        return *this;
    }

    // Caption in language "0" Thai, "1" English, "2" Lao.
    QString caption(const QString &language) const;
};

// A column made in one line: col("PRO_NO", "รหัสสินค้า", "Product No", "ລະຫັດສິນຄ້າ").
inline ReportColumn col(const QString &field, const QString &th, const QString &en = QString(),
                        const QString &lo = QString())
{
    ReportColumn c;
    c.field = field;
    c.th = th;
    c.en = en;
    c.lo = lo;
    return c;
}
