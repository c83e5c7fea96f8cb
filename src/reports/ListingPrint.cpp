/*
 * Adds a totals block and a note to a report's summary band. Each piece starts below the band's
 * current height and then grows the band, so pieces stack in the order they are added.
 */
#include "reports/ListingPrint.h"

#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "print/Report.h"

namespace ListingPrint {

void addTotalsBlock(Report &report, const QStringList &captions, const QList<Money> &values, const QString &mask)
{
    Band &sum = report.summary();
    const double width = report.bandWidth();
    double y = sum.height();
    sum.addHLine(0, y + 2, width);
    y += 6;
    const double line = 20;
    // Captions and values are paired by index, stopping at the shorter list. Each row is 20 below
    // the last, with the caption ending 170 before the right edge and the value filling the last
    // 160.
    for (int i = 0; i < captions.size() && i < values.size(); ++i) {
        sum.addText(width - 360, y, 190, captions.at(i))
            .alignRight()
            .bold()
            .named(QStringLiteral("totalCaption%1").arg(i));
        sum.addText(width - 160, y, 160, FormatFloat(mask, values.at(i)))
            .alignRight()
            .bold()
            .named(QStringLiteral("total%1").arg(i));
        y += line;
    }
    // Example: five rows on an empty band run from y 6 to 106, so the band becomes 112 high.
    sum.addHLine(width - 360, y + 2, 360);
    sum.setHeight(y + 6);
}

void addNote(Report &report, const QString &text)
{
    if (text.isEmpty())
        return;
    Band &sum = report.summary();
    const double y = sum.height() + 4;
    sum.addMemo(0, y, report.bandWidth(), 20, text).alignRight().named(QStringLiteral("totalsNote"));
    sum.setHeight(y + 24);
}

QString openBillsNoteIn(const QString &language)
{
    return Lang::pickIn(language, QStringLiteral("ยอดขายรวมบิลหน้าร้านที่ยังไม่ได้รับเงิน"),
                        QStringLiteral("Sales include counter bills not yet paid"),
                        QStringLiteral("ຍອດຂາຍລວມບິນຫນ້າຮ້ານທີ່ຍັງບໍ່ໄດ້ຮັບເງິນ"));
}

QString openBillsNote()
{
    return Lang::pick(QStringLiteral("ยอดขายรวมบิลหน้าร้านที่ยังไม่ได้รับเงิน"),
                      QStringLiteral("Sales include counter bills not yet paid"),
                      QStringLiteral("ຍອດຂາຍລວມບິນຫນ້າຮ້ານທີ່ຍັງບໍ່ໄດ້ຮັບເງິນ"));
}

} // namespace ListingPrint
