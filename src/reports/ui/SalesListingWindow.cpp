/*
 * Lists sold lines between two date-times for the product variant (Trbuy_sale_pro) or the
 * name-only variant, filtered by salesperson, customer or, in the product variant, product. The
 * filter can match by code, by name or take all lines, in one of seven orders. runProcess turns
 * the filter widgets into a SalesListing query, takes the totals and line count from the engine,
 * and installs a paged source that the grid, the CSV file and the print read from. afterResult
 * then fills the totals bar from the stored totals. The choice handlers change the title and
 * whether the search text is shown, and a row click copies a code or name into the search text.
 */
#include "reports/ui/SalesListingWindow.h"

#include "core/AppContext.h"
#include "core/Lang.h"
#include "reports/ListingPrint.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <stdexcept>

namespace {

// True when AppContext's haveVat flag is "1". It decides whether the tax columns appear in the
// grid and in the print.
bool vatShop()
{
    return AppContext::instance().haveVat == QLatin1String("1");
}

} // namespace

SalesListingWindow::SalesListingWindow(bool withProduct, QWidget *parent)
    : ReportWindow(withProduct ? QStringLiteral("Trbuy_sale_pro") : QStringLiteral("Trbuy_sale_name"), parent)
    , m_withProduct(withProduct)
{
    const QDate today = QDate::currentDate();
    addDateRange(today, today);
    // Times beside the dates; Enter in either runs the listing.
    auto *times = new QHBoxLayout;
    auto makeTime = [this, times](const QString &name, const QString &text) {
        auto *label = new QLabel(Lang::pick("เวลา", "Time"), this);
        auto *e = new QLineEdit(text, this);
        e->setObjectName(name);
        e->setInputMask(QStringLiteral("99:99:99"));
        e->setMaximumWidth(90);
        label->setBuddy(e);
        times->addWidget(label);
        times->addWidget(e);
        times->addSpacing(12);
        connect(e, &QLineEdit::returnPressed, this, [this] { process(); });
        return e;
    };
    // The defaults cover the whole day, so the first query runs from today 00:00:00 to today
    // 23:59:59.
    m_fromTime = makeTime(QStringLiteral("fromTime"), QStringLiteral("00:00:00"));
    m_toTime = makeTime(QStringLiteral("toTime"), QStringLiteral("23:59:59"));
    times->addStretch(1);
    // Appends the time row below the existing filter rows (rowCount is the next free row) and lets
    // it span every column (-1).
    filterLayout()->addLayout(times, filterLayout()->rowCount(), 0, 1, -1);
    addOfficeList(QStringLiteral("invoice"));

    // The option order Sale, Customer, Product must match SearchType 0, 1, 2, because searchType()
    // casts the choice id and rowClicked indexes its field table with it.
    QStringList types{Lang::pick("&พนักงาน", "&Sale"), Lang::pick("ลู&กค้า", "&Customer")};
    if (withProduct)
        types << Lang::pick("สิ&นค้า", "&Product");
    // Lang::pick returns "0" in Thai mode. There the search type starts on Customer (1); otherwise
    // it starts on Sale (0).
    const bool thai = Lang::pick(QStringLiteral("0"), QStringLiteral("1")) == QLatin1String("0");
    QButtonGroup *type =
        addChoices(QStringLiteral("searchType"), Lang::pick("  ประเภทค้นหา     ", " Type Search "), types, thai ? 1 : 0);
    // Search ids are 0 code, 1 name and 2 all. The default is All, so searchByChanged at the end
    // of the constructor hides the search text.
    QButtonGroup *by =
        addChoices(QStringLiteral("searchBy"),
                   withProduct ? Lang::pick("  กำหนดการค้นหาโดย   ", " Search by ")
                               : Lang::pick("  กำหนดพนักงานโดย   ", " Search sales by "),
                   {Lang::pick("&รหัส", "C&ode"), Lang::pick("ชื่&อ", "&Name"), Lang::pick("ทั้ง&หมด", "&All")}, 2);
    addSearchText(thai ? Lang::pick("ข้อมูลที่ต้องการค้นหา", "Search...") : QStringLiteral("Search..."));
    // The seven orders map in sequence to SalesListing::Order in runProcess; the default is 6,
    // product name.
    addChoices(QStringLiteral("orderBy"), Lang::pick("จัดเรียงโดย  ", " Order By "),
               {Lang::pick("ใบสำคัญ", "Bill No."), Lang::pick("วันที่", "Date"), Lang::pick("เวลา", "Time"),
                Lang::pick("พนักงาน", "Sale"), Lang::pick("ลูกค้า", "Customer"), Lang::pick("รหัสสินค้า", "Product Id."),
                Lang::pick("ชื่อสินค้า", "Product Name")},
               6);
    connect(type, &QButtonGroup::idClicked, this, [this] { searchTypeChanged(); });
    connect(by, &QButtonGroup::idClicked, this, [this] { searchByChanged(); });
    connect(grid(), &QTableView::clicked, this, &SalesListingWindow::rowClicked);
    reportButton()->setText(Lang::pick("รายงาน &1", "Report &1"));

    const bool vat = vatShop();
    // The tax block sits at indexes 13 (total_price) and 14 (total_rate_vat), and the lines below
    // hide those positions. A column inserted before them would shift which columns get hidden.
    QList<ReportColumn> cols{col("INV_NO", "เลขใบสำคัญ", "Bill No"),
                             col("INV_DATE", "วันที่", "Date"),
                             col("INV_TIME", "เวลา", "Time"),
                             col("CUST_NO", "รหัสลูกค้า", "Cust ID.").hide(),
                             col("CUST_NAME", "ชื่อลูกค้า", "Cust Name"),
                             col("SALE_NO", "รหัสพนักงาน", "Sale ID.").hide(),
                             col("SALE_NAME", "ชื่อพนักงาน", "Sale Name"),
                             col("PRO_NO", "รหัสสินค้า", "Product NO."),
                             col("PRO_NAME", "รายการสินค้า", "Product Name"),
                             col("PRO_QTY", "จำนวน", "Qty").masked("#,##0.00"),
                             col("UNIT_PRICE", "ราคา@หน่วย", "Unit Price").masked("#,##0.00"),
                             col("tt_price", "เป็นเงิน", "Price ").masked("#,##0.00"),
                             col("LINE_DISCOUNT", "ลด%", "Disc%").masked("#,##0.00"),
                             col("total_price", "รวม", "Amount").masked("#,##0.00"),
                             col("total_rate_vat", "ภาษี", "Tax").masked("#,##0.00"),
                             col("total_all", "รวมสุทธิ", "Total").masked("#,##0.00"),
                             col("PRO_UNIT", "หน่วยนับ", "Unit").hide()};
    if (!vat) {
        cols[13].hidden = true; // before VAT equals the line amount without VAT
        cols[14].hidden = true;
    }
    setColumns(cols);
    setCsvName({QStringLiteral("สรุปการขายตามวันที่-เวลา และพนักงาน.csv"),
                QStringLiteral("Product_out_stock_by_Date_Time_Sale.csv"), QString()});
    // The bar takes five values in the order afterResult passes them: sum, discount, after
    // discount, tax, net.
    m_bar = std::make_unique<ListingTotalsBar>(totalsLayout(), this, ListingBasics::totalCaptions());
    // The initial choices send no click, so both handlers are called once here to set the first
    // title and whether the search text is shown.
    searchTypeChanged();
    searchByChanged();
}

SalesListing::SearchType SalesListingWindow::searchType() const
{
    // Clamps the choice to 0..2 so the cast always gives a valid SearchType.
    return SalesListing::SearchType(qBound(0, choice(QStringLiteral("searchType")), 2));
}

void SalesListingWindow::searchTypeChanged()
{
    const SalesListing::SearchType t = searchType();
    if (t == SalesListing::SearchType::Customer)
        setTitles(QStringLiteral("  รายงานการขายตามวันที่ - เวลา และลูกค้า"),
                  QStringLiteral(" Report Sell By Date Time and Customer "));
    else if (t == SalesListing::SearchType::Salesperson)
        setTitles(QStringLiteral("  รายงานการขายตามวันที่ - เวลา และพนักงาน"),
                  QStringLiteral(" Report Sell By Date Time and Sale "));
    else
        setTitles(QStringLiteral("  รายงานการขายตามวันที่ - เวลา และสินค้า"),
                  QStringLiteral(" Report Sell By Date Time and Product "));
    // Only Sale and Customer relabel the search-by box; for Product the box keeps the title the
    // constructor gave it.
    if (QGroupBox *box = choiceBox(QStringLiteral("searchBy")); box && t != SalesListing::SearchType::Product)
        box->setTitle(t == SalesListing::SearchType::Customer ? Lang::pick("กำหนดลูกค้าโดย", "Group Customer By")
                                                              : Lang::pick("กำหนดพนักงานโดย", "Group Sale By"));
}

void SalesListingWindow::searchByChanged()
{
    // Id 2 is All. The text is cleared in every case, so text from the previous mode is never sent
    // with the new one.
    const bool all = choice(QStringLiteral("searchBy")) == 2;
    searchText()->clear();
    searchText()->setVisible(!all);
    searchLabel()->setVisible(!all);
    if (!all)
        searchText()->setFocus();
}

// Clears the search text when All is chosen. Otherwise it looks up the field by search type (row)
// and by code or name (column); e.g. Customer by Name reads CUST_NAME from the clicked row.
void SalesListingWindow::rowClicked(const QModelIndex &index)
{
    const int by = choice(QStringLiteral("searchBy"));
    if (by == 2) {
        searchText()->clear();
        return;
    }
    static const char *const fields[3][2] = {
        {"SALE_NO", "SALE_NAME"}, {"CUST_NO", "CUST_NAME"}, {"PRO_NO", "PRO_NAME"}};
    const QString field = QString::fromLatin1(fields[int(searchType())][by == 0 ? 0 : 1]);
    searchText()->setText(model()->value(index.row(), field).toString());
}

ReportRows SalesListingWindow::runProcess()
{
    // The choices are clamped before the casts, so out-of-range ids become the last valid value (2
    // for search-by, 6 for order).
    SalesListing::Query q;
    q.from = fromDate()->date();
    q.to = toDate()->date();
    q.fromTime = m_fromTime->text();
    q.toTime = m_toTime->text();
    q.type = searchType();
    q.by = SalesListing::SearchBy(qBound(0, choice(QStringLiteral("searchBy")), 2));
    q.text = searchText()->text();
    q.office = officeNo();
    q.order = SalesListing::Order(qBound(0, choice(QStringLiteral("orderBy")), 6));
    SalesListing listing(database(), AppContext::instance());
    // The totals block now, summed by the engine; the rows as the grid scrolls.
    SalesListing::Result r = listing.totals(q);
    // A bad time moves the cursor to the field at fault: the from-time edit for BadFromTime, the
    // to-time edit for any other outcome. The engine's message is then thrown, and the previous
    // totals and pages stay as they were.
    if (r.outcome != SalesListing::Outcome::Listed) {
        (r.outcome == SalesListing::Outcome::BadFromTime ? m_fromTime : m_toTime)->setFocus();
        throw std::runtime_error(SalesListing::message(r.outcome).toStdString());
    }
    m_totals = r.totals;
    // The pages are built from the listing, the query and the line count, so the grid knows how
    // many rows it has without fetching them all.
    m_pages = std::make_shared<ListingPages<SalesListing>>(listing, q, r.totals.lines);
    setPages(m_pages);
    return std::move(r.rows);
}

bool SalesListingWindow::writeCsv(const QString &path)
{
    // After a Process the CSV file is written from the paged listing, so it holds every line, not
    // just the pages the grid has loaded. Before any Process the base class writes it.
    return m_pages ? ReportCsv::save(*m_pages, path, csvFields()) : ReportWindow::writeCsv(path);
}

void SalesListingWindow::afterResult()
{
    // The values go in the same order as the bar's captions set in the constructor.
    m_bar->setValues({m_totals.sum, m_totals.discount, m_totals.afterDiscount, m_totals.tax, m_totals.net});
    setTotalsNote(ListingBasics::documentsNote(m_totals));
}

std::unique_ptr<Report> SalesListingWindow::buildReport()
{
    const AppContext &ctx = AppContext::instance();
    const QString lang = ctx.screenLanguage;
    ListReportSpec def;
    def.title = Lang::pick(QStringLiteral("รายงานการขายตามวันที่ - เวลา และพนักงาน"),
                           QStringLiteral("Report SELL By Date - Time & Staff"));
    // The period joins the from-date text and from-time, " - ", then the to-date text and to-time,
    // e.g. the default day prints from 00:00:00 to 23:59:59.
    def.period = fromText() + QLatin1Char(' ') + m_fromTime->text() + QStringLiteral(" - ") + toText()
                 + QLatin1Char(' ') + m_toTime->text();
    def.filter = ListingPrint::openBillsNote();
    def.orientation = Report::Orientation::Landscape;
    def.columns = {
        col("INV_NO", "ใบสำคัญ", "INV_NO").wide(100), col("INV_DATE", "วันที่", "Date").wide(80),
        col("INV_TIME", "เวลา", "Time").wide(70),    col("SALE_NAME", "พนง.", "Sale").wide(130),
        col("PRO_NAME", "รายการ", "Item"),           col("PRO_QTY", "จำนวน", "QTY").masked("#,##0.00").wide(80),
        col("PRO_UNIT", "หน่วยนับ", "Unit").wide(70),  col("total_price", "ราคา", "Amount").masked("#,##0.00").wide(100)};
    // The tax column is printed only for a VAT shop, as in the grid.
    if (vatShop())
        def.columns << col("total_rate_vat", "ภาษี", "Tax").masked("#,##0.00").wide(90);
    // Reads from the paged listing when one exists, otherwise from the rows in the model.
    auto report = m_pages ? ListReport::build(def, std::make_shared<PagedRowsSource>(m_pages))
                          : ListReport::build(def, model()->rows());
    // The totals block uses captions in the screen language (pickIn with ctx.screenLanguage) and
    // the totals from the last Process.
    ListingPrint::addTotalsBlock(*report,
                                 {Lang::pickIn(lang, QStringLiteral("รวม"), QStringLiteral("Sum")),
                                  Lang::pickIn(lang, QStringLiteral("ส่วนลดรวม"), QStringLiteral("Discount")),
                                  Lang::pickIn(lang, QStringLiteral("หลังส่วนลด"), QStringLiteral("After Dis")),
                                  Lang::pickIn(lang, QStringLiteral("ภาษี"), QStringLiteral("Tax")),
                                  Lang::pickIn(lang, QStringLiteral("รวมสุทธิ"), QStringLiteral("Grand Total"))},
                                 {m_totals.sum, m_totals.discount, m_totals.afterDiscount, m_totals.tax, m_totals.net});
    ListingPrint::addNote(*report, ListingBasics::documentsNote(m_totals));
    return report;
}
