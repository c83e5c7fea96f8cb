#pragma once

#include "core/Money.h"
#include "print/Report.h"
#include "rows/ReportColumn.h"
#include "rows/ReportRows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// A total printed under one column: the figure is computed by the report's logic (in Money)
// and handed in; the list never sums by itself.
struct ListTotal
{
    QString field;
    Money value;
    QString mask = QStringLiteral("#,##0.00");
};

// What a printed list shows. Captions of columns follow `language` ("0" Thai, "1" English,
// "2" Lao; empty: the screen language).
struct ListReportSpec
{
    QString title;
    QString shop; // empty: the shop name of AppContext
    QString period; // "01/01/2026 - 31/01/2026", or empty
    QString filter; // the search, office or order chosen, or empty
    QList<ReportColumn> columns;
    QString groupField; // empty: no groups
    QString groupCaption; // printed before the group value ("กลุ่ม", "Group")
    // Totals of each group, by the group value's text.
    QHash<QString, QList<ListTotal>> groupTotals;
    QList<ListTotal> totals; // printed once after the last row
    QString totalsCaption; // empty: "รวม" / "Total" / "ລວມ"
    Report::Orientation orientation = Report::Orientation::Portrait;
    QString language;
    // Column captions on every page (true) or on the first page only.
    bool headingsEveryPage = true;
};

// Builds the printed form of a list on the report engine: A4 in the chosen orientation; on
// every page the shop, the title, the period and filter lines and the column captions; one
// detail line per row (a memo column grows it); group headers and footers when a group field
// is set; the totals after the last row; at the foot of every page the print date and
// "page n/m".
namespace ListReport {

std::unique_ptr<Report> build(const ListReportSpec &def, std::shared_ptr<const ReportRows> rows);
// The same over any data source (a listing read in blocks as the pages are laid out).
std::unique_ptr<Report> build(const ListReportSpec &def, std::shared_ptr<const ReportDataSource> source);

// The x position and width of every column on a band of the given width (report units): given
// widths are kept, columns of width 0 share the rest, and when everything does not fit the
// widths are scaled down together.
QList<QPair<double, double>> layoutColumns(const QList<ReportColumn> &columns, double bandWidth);

} // namespace ListReport

// A report data source over shared result rows (nothing copied).
class ReportRowsSource : public ReportDataSource
{
public:
    explicit ReportRowsSource(std::shared_ptr<const ReportRows> rows)
        : m_rows(std::move(rows))
    { }
    int rowCount() const override { return m_rows ? m_rows->rowCount() : 0; }
    QVariantMap row(int index) const override { return m_rows ? m_rows->rowMap(index) : QVariantMap(); }

private:
    std::shared_ptr<const ReportRows> m_rows;
};
