/*
 * Lists sale lines with buy and sale values and their difference for a date range and office,
 * narrowed to a given product or lot on request and ordered by bill or by product. runProcess asks
 * ProfitListing only for the totals and the line count. It then installs a paged source so the
 * grid fetches rows as it scrolls, and keeps that source for the CSV file and the print. The
 * grand-total label shows the summed difference after each run. Clicking a row copies its product
 * name or lot into whichever given field is enabled.
 */
#include "reports/ui/ProfitWindow.h"

#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "reports/ListingPrint.h"
#include "rows/ListReport.h"
#include "rows/ReportCsv.h"
#include "rows/ReportRowsModel.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// The format used for the grand-total label.
const QString kMask = QStringLiteral("###,###,##0.00");

} // namespace

ProfitWindow::ProfitWindow(QWidget *parent)
    : ReportWindow(QStringLiteral("rep_profit"), parent)
{
    setTitles(QStringLiteral(" รายงานกำไร-ขาดทุนเบื้องต้น ( ยอดก่อน Vat )"), QStringLiteral("Report Profit <Before Vat>"));
    const QDate today = QDate::currentDate();
    addDateRange(today, today, Lang::pick("ขายสินค้าตั้งแต่วันที่", "Begin Date"), Lang::pick("ถึงวันที่", "End Date"));
    // Offices are listed from the invoice table, the sales headers.
    addOfficeList(QStringLiteral("invoice"));

    // A choice "all / given" with its field; "given" enables, clears and focuses the field.
    auto choiceWithField = [this](const QString &name, const QString &caption, const QStringList &options,
                                  const QString &fieldCaption) {
        QButtonGroup *g = addChoices(name, caption, options, 0);
        auto *line = new QHBoxLayout;
        auto *label = new QLabel(fieldCaption, this);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name + QStringLiteral("Text"));
        edit->setEnabled(false);
        label->setBuddy(edit);
        line->addWidget(label);
        line->addWidget(edit, 1);
        // Each call appends a line below the filter grid's last row, spanning every column.
        filterLayout()->addLayout(line, filterLayout()->rowCount(), 0, 1, -1);
        connect(g, &QButtonGroup::idClicked, this, [edit](int id) {
            // Each click clears the field, so a value typed under "Given" does not remain after
            // switching choices; id 1 is "Given".
            edit->clear();
            edit->setEnabled(id == 1);
            if (id == 1)
                edit->setFocus();
        });
        // Enter in either field runs the report.
        connect(edit, &QLineEdit::returnPressed, this, [this] { process(); });
        return edit;
    };
    m_product = choiceWithField(QStringLiteral("product"), Lang::pick("  สินค้า  ", " Product "),
                                {Lang::pick("สินค้าทั้งหมด", "All"), Lang::pick("ที่กำหนด", "Given")},
                                Lang::pick("ชื่อสินค้าที่ต้องการ", "Product name"));
    m_lot = choiceWithField(QStringLiteral("lot"), Lang::pick("  Lot No.-S/N  ", " Choose Lot No.-S/N "),
                            {Lang::pick("ทั้งหมด", "All"), Lang::pick("ที่กำหนด", "Given")},
                            QStringLiteral("Lot No.-S/N  ที่ต้องการ"));
    addChoices(QStringLiteral("orderBy"), Lang::pick("  จัดเรียงโดย  ", " Order by "),
               {Lang::pick("ใบสำคัญ", "Bill"), Lang::pick("สินค้า", "Product")}, 0);
    connect(grid(), &QTableView::clicked, this, &ProfitWindow::rowClicked);

    setColumns({col("PRO_NO", "รหัสสินค้า", "Product No"), col("PRO_NAME", "ชื่อสินค้า", "Product Name"),
                col("ATTRIB", "Lot - S/N", "Lot - S/N"), col("PRO_QTY", "จำนวนขาย", "Qty").masked("#,##0.00"),
                col("BUY_UNIT", "ราคาซื้อ/หน่วย", "Buy/Unit").masked("#,##0.00"),
                col("SALE_UNIT", " ราคาขาย/หน่วย", "Sale/Unit").masked("#,##0.00"),
                col("BUY_TOTAL", "รวมเงินซื้อ", "Buy Total").masked("#,##0.00"),
                col("SALE_TOTAL", "รวมเงินขาย", "Sale Total").masked("#,##0.00"),
                col("DIFFERENCE", "ส่วนต่าง", "Difference").masked("#,##0.00"), col("INV_NO", "เลขใบสำคัญ", "Bill No"),
                col("INV_DATE", "วันที่", "Date"), col("CUST_NO", "ลูกค้า", "Customer").hide(),
                col("SALE_NO", "พนักงาน", "Sale").hide()});
    setCsvName({QStringLiteral("รายการกำไร-ขาดทุน.csv"), QStringLiteral("Report Profit.csv"), QString()});
    m_grand = new QLabel(QStringLiteral("0.00"), this);
    m_grand->setObjectName(QStringLiteral("grandTotal"));
    m_grand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grand->setFrameShape(QFrame::StyledPanel);
    m_grand->setMinimumWidth(130);
    QHBoxLayout *t = totalsLayout();
    t->addWidget(new QLabel(ListingPrint::openBillsNote(), this));
    t->addStretch(1);
    t->addWidget(new QLabel(Lang::pick("รวมส่วนต่าง", "Grand Total"), this));
    t->addWidget(m_grand);
}

QString ProfitWindow::grandTotalText() const
{
    return m_grand->text();
}

void ProfitWindow::rowClicked(const QModelIndex &index)
{
    // The model reads the row from its source when its block is no longer held.
    if (m_product->isEnabled())
        m_product->setText(model()->value(index.row(), QStringLiteral("PRO_NAME")).toString());
    // Only a field open for input, that is with "Given" chosen, is filled from the clicked row.
    if (m_lot->isEnabled())
        m_lot->setText(model()->value(index.row(), QStringLiteral("ATTRIB")).toString());
}

ReportRows ProfitWindow::runProcess()
{
    ProfitListing::Query q;
    q.from = fromDate()->date();
    q.to = toDate()->date();
    q.office = officeNo();
    // The field text counts only while "Given" is chosen; otherwise the filter is empty.
    q.product = choice(QStringLiteral("product")) == 1 ? m_product->text() : QString();
    q.lot = choice(QStringLiteral("lot")) == 1 ? m_lot->text() : QString();
    // Option 1 orders by product; option 0 and any other value order by bill number.
    q.order = choice(QStringLiteral("orderBy")) == 1 ? ProfitListing::Order::Product : ProfitListing::Order::BillNo;
    ProfitListing listing(database());
    // The totals now, summed by the engine; the rows as the grid scrolls.
    ProfitListing::Result r = listing.totals(q);
    // The result is kept for the grand total and the printed totals before its rows are moved out
    // below.
    m_result = r;
    // The pages reread lines from the listing with the same query, sized by the line count from
    // the totals, so CSV and print see what the grid scrolls through.
    m_pages = std::make_shared<ListingPages<ProfitListing>>(listing, q, r.lines);
    setPages(m_pages);
    return std::move(r.rows);
}

bool ProfitWindow::writeCsv(const QString &path)
{
    // Without pages (no run yet) the base class writes the CSV file.
    return m_pages ? ReportCsv::save(*m_pages, path, csvFields()) : ReportWindow::writeCsv(path);
}

void ProfitWindow::afterResult()
{
    // For example a difference of 1234567.8 shows as "1,234,567.80".
    m_grand->setText(FormatFloat(kMask, m_result.difference));
}

std::unique_ptr<Report> ProfitWindow::buildReport()
{
    ListReportSpec def;
    def.title = Lang::pick("รายงานกำไร-ขาดทุนเบื้องต้น ( ยอดก่อน Vat )", "Report Profit <Before Vat>");
    def.period = periodText();
    def.filter = ListingPrint::openBillsNote();
    // Landscape leaves room for the eleven printed columns.
    def.orientation = Report::Orientation::Landscape;
    def.columns = {col("INV_NO", "เลขใบสำคัญ", "Bill No").wide(88),
                   col("INV_DATE", "วันที่", "Date").wide(70),
                   col("PRO_NO", "รหัสสินค้า", "Product No").wide(104),
                   col("PRO_NAME", "ชื่อสินค้า", "Product Name"),
                   col("ATTRIB", "Lot - S/N", "Lot - S/N").wide(75),
                   col("PRO_QTY", "จำนวน", "Qty").masked("#,##0.00").wide(55),
                   col("BUY_UNIT", "ซื้อ/หน่วย", "Buy/Unit").masked("#,##0.00").wide(62),
                   col("SALE_UNIT", "ขาย/หน่วย", "Sale/Unit").masked("#,##0.00").wide(62),
                   col("BUY_TOTAL", "รวมเงินซื้อ", "Buy Total").masked("#,##0.00").wide(80),
                   col("SALE_TOTAL", "รวมเงินขาย", "Sale Total").masked("#,##0.00").wide(80),
                   col("DIFFERENCE", "ส่วนต่าง", "Difference").masked("#,##0.00").wide(80)};
    def.totals = {{QStringLiteral("BUY_TOTAL"), m_result.buyTotal},
                  {QStringLiteral("SALE_TOTAL"), m_result.saleTotal},
                  {QStringLiteral("DIFFERENCE"), m_result.difference}};
    // The print streams rows through the pages when they exist, and otherwise uses the rows held
    // by the model.
    return m_pages ? ListReport::build(def, std::make_shared<PagedRowsSource>(m_pages))
                   : ListReport::build(def, model()->rows());
}
