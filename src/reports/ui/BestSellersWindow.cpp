/*
 * Runs the best-sold or most-bought product listing for a date range, ordered by quantity or by
 * amount. runProcess reads the order choice, stores the whole result and hands its rows to the
 * grid. afterResult then feeds the first rows into the on-screen chart, which the constructor
 * places beside the grid in a splitter. buildReport prints the same columns and totals and appends
 * a chart of those first rows below the summary band, so screen and paper show the same entries.
 */
#include "reports/ui/BestSellersWindow.h"

#include "core/AppContext.h"
#include "core/Lang.h"
#include "print/BarChartItem.h"
#include "reports/ListingPrint.h"
#include "reports/ui/BarChartView.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The most rows shown in a chart, on screen and in print.
constexpr int kChartRows = 20;

} // namespace

BestSellersWindow::BestSellersWindow(BestSellers::Mode mode, QWidget *parent)
    : ReportWindow(QStringLiteral("Best_Buy"), parent)
    , m_mode(mode)
{
    const bool sold = mode == BestSellers::Mode::Sold;
    if (sold)
        setTitles(QStringLiteral(" สินค้าที่ขายดี"), QStringLiteral(" Best Sale"));
    else
        setTitles(QStringLiteral(" สินค้าที่ซื้อมาก"), QStringLiteral(" Best buy"));
    const QDate today = QDate::currentDate();
    addDateRange(today, today, Lang::pick("ตั้งแต่วันที่", "Begin Date..."), Lang::pick("ถึงวันที่", "End Date..."));
    // Option 0 is quantity and option 1 is price; runProcess maps option 1 to ordering by value.
    addChoices(QStringLiteral("orderBy"), Lang::pick("  จัดเรียงลำดับโดย  ", " Order By "),
               {Lang::pick("จำนวน", "Quantity"), Lang::pick("ราคา", "Price")}, 0);
    csvButton()->setText(Lang::pick("Export CSV", "&Export to CSV"));
    setColumns({col("RANK", "ลำดับ", "No.").right(), col("PRO_NO", "รหัสสินค้า", "Product No"),
                col("PRO_NAME", "ชื่อสินค้า", "Product Name"), col("QTY", "จำนวน", "Quantity").masked("#,##0.00"),
                col("AMOUNT", "เป็นเงิน", "Amount").masked("#,##0.00")});
    if (sold)
        setCsvName({QStringLiteral("รายงานสินค้าที่ขายดี.csv"), QStringLiteral("Report Best Sales.csv"), QString()});
    else
        setCsvName({QStringLiteral("รายงานสินค้าที่ซื้อมาก.csv"), QStringLiteral("Report Best Buy.csv"), QString()});

    // The chart sits beside the grid: take the grid out of its place into a splitter.
    m_chart = new BarChartView(this);
    m_chart->setObjectName(QStringLiteral("chart"));
    // The grid is moved out of its own slot into a new splitter that takes that slot; if the grid
    // has no parent layout, the chart is created but never placed.
    QTableView *g = grid();
    QWidget *holder = g->parentWidget();
    if (holder && holder->layout()) {
        QLayout *layout = holder->layout();
        const int at = layout->indexOf(g);
        auto *splitter = new QSplitter(Qt::Horizontal, holder);
        // In a box layout the splitter takes the grid's index with stretch 1; in any other layout
        // it is appended at the end.
        if (auto *box = qobject_cast<QBoxLayout *>(layout); box && at >= 0) {
            box->insertWidget(at, splitter, 1);
        } else {
            layout->addWidget(splitter);
        }
        splitter->addWidget(g);
        splitter->addWidget(m_chart);
        splitter->setStretchFactor(0, 1);
        splitter->setStretchFactor(1, 1);
        // The grid starts at 560 px and the chart at 440 px.
        splitter->setSizes({560, 440});
    }
}

QString BestSellersWindow::title() const
{
    return m_mode == BestSellers::Mode::Sold ? Lang::pick("สินค้าที่ขายดี", "Best Sale")
                                             : Lang::pick("สินค้าที่ซื้อมาก", "Best buy");
}

QString BestSellersWindow::chartTitle() const
{
    // For example "Top 20 by amount" when the last run ordered by value.
    return Lang::pick("20 อันดับแรก", "Top 20") + QStringLiteral(" ")
           + (m_order == BestSellers::Order::Value ? Lang::pick("ตามเป็นเงิน", "by amount")
                                                   : Lang::pick("ตามจำนวน", "by quantity"));
}

QList<QPair<QString, double>> BestSellersWindow::chartEntries() const
{
    QList<QPair<QString, double>> out;
    const ReportRows &rows = m_result.rows;
    const QString field = m_order == BestSellers::Order::Value ? QStringLiteral("AMOUNT") : QStringLiteral("QTY");
    // Rows are taken in result order, so the chart shows the top of the ranking; fewer than twenty
    // rows give fewer bars.
    for (int i = 0; i < rows.rowCount() && i < kChartRows; ++i)
        out << qMakePair(rows.value(i, QStringLiteral("PRO_NAME")).toString(), rows.value(i, field).toDouble());
    return out;
}

ReportRows BestSellersWindow::runProcess()
{
    // The order is stored at each run, so chart titles and values follow the last run rather than
    // the current state of the radio buttons.
    m_order = choice(QStringLiteral("orderBy")) == 1 ? BestSellers::Order::Value : BestSellers::Order::Quantity;
    BestSellers best(database(), AppContext::instance(), m_mode);
    // The whole result is kept so the printed totals and the chart can be read after the run.
    m_result = best.run({fromDate()->date(), toDate()->date(), m_order});
    return m_result.rows;
}

void BestSellersWindow::afterResult()
{
    // The title is set before the entries so that the repaint triggered by setEntries shows both.
    m_chart->chart().setTitle(chartTitle());
    m_chart->setEntries(chartEntries());
}

std::unique_ptr<Report> BestSellersWindow::buildReport()
{
    ListReportSpec def;
    def.title = title();
    def.period = periodText();
    // Only sales listings carry the note about open counter bills.
    if (m_mode == BestSellers::Mode::Sold)
        def.filter = ListingPrint::openBillsNote();
    def.columns = {col("RANK", "ลำดับ", "No.").right().wide(45), col("PRO_NAME", "ชื่อสินค้า", "Product Name"),
                   col("PRO_NO", "รหัสสินค้า", "Product No").wide(130),
                   col("QTY", "จำนวน", "Quantity").masked("#,##0.00").wide(100),
                   col("AMOUNT", "เป็นเงิน", "Amount").masked("#,##0.00").wide(120)};
    // The totals come from the result rather than from summing the grid rows.
    def.totals = {{QStringLiteral("QTY"), m_result.quantity}, {QStringLiteral("AMOUNT"), m_result.amount}};
    auto report = ListReport::build(def, model()->rows());
    // The chart of the first twenty after the totals.
    Band &band = report->summary();
    const double width = report->bandWidth();
    const QList<QPair<QString, double>> entries = chartEntries();
    // The chart sits 16 px below what the band already holds and takes 40 px plus 22 px per bar
    // (at least one bar): with a band of 30 px and 20 entries, top is 46, height is 480 and the
    // band grows to 534.
    const double top = band.height() + 16;
    const double height = 40 + 22.0 * std::max<qsizetype>(1, entries.size());
    band.addBarChart(0, top, width, height).setEntries(entries).setTitle(chartTitle()).named(QStringLiteral("chart"));
    band.setHeight(top + height + 8);
    return report;
}
