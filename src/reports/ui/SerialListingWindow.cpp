/*
 * Lists purchased or sold lines (the Mode decides which) with their lot or serial number in ATTRIB
 * and a description in ATTRIB2, for a date range and an office. runProcess takes the totals and
 * line count from SerialListing and installs a paged source for the grid, the CSV file and the
 * print. afterResult shows the totals in the bar and the documents note. The window offers two
 * prints: the plain list, and an S/N list that adds a lot column and prints the description under
 * the product when there is one.
 */
#include "reports/ui/SerialListingWindow.h"

#include "core/AppContext.h"
#include "core/Lang.h"
#include "print/ReportOutput.h"
#include "reports/ListingPrint.h"
#include "reports/ui/ReportCaptions.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTableView>

SerialListingWindow::SerialListingWindow(SerialListing::Mode mode, QWidget *parent)
    : ReportWindow(QStringLiteral("Trbuy_sale_lod_sn"), parent)
    , m_mode(mode)
{
    // The mode also picks the office list, "invoice" for sales and "order0" for purchases, the
    // customer or supplier captions, and the CSV name.
    const bool sales = mode == SerialListing::Mode::Sales;
    if (sales)
        setTitles(QStringLiteral("รายการขาย-จำหน่ายโดย S/N  "), QStringLiteral("Out stock"));
    else
        setTitles(QStringLiteral("รายการซื้อ- โดยนำเข้า โดย S/N "), QStringLiteral("In stock by S/N"));
    const QDate today = QDate::currentDate();
    addDateRange(today, today);
    addOfficeList(sales ? QStringLiteral("invoice") : QStringLiteral("order0"));
    reportButton()->setText(Lang::pick("รายงาน 1", "Report 1"));
    // Previews the S/N report through guarded. buildSerialReport returns null when there are no
    // rows, so nothing is previewed then.
    addRowsButton(QStringLiteral("reportSn"), Lang::pick("รายงาน (S/N)", "Report (S/N)"), [this] {
        guarded([this] {
            if (auto r = buildSerialReport())
                ReportOutput::instance().preview(*r);
        });
    });
    addButton(QStringLiteral("showLot"), QStringLiteral("S-H S/n"), [this] {
        // Each toggle button flips one column's visibility; columnOf gives a negative value when
        // the model has no such column, and the button then does nothing.
        const int c = model()->columnOf(QStringLiteral("ATTRIB"));
        if (c >= 0)
            grid()->setColumnHidden(c, !grid()->isColumnHidden(c));
    });
    addButton(QStringLiteral("showAttrib"), QStringLiteral("S-H Attrib"), [this] {
        const int c = model()->columnOf(QStringLiteral("ATTRIB2"));
        if (c >= 0)
            grid()->setColumnHidden(c, !grid()->isColumnHidden(c));
    });
    const QString nameTh = sales ? QStringLiteral("ลูกค้า") : QStringLiteral("ผู้ขาย");
    const QString nameEn = sales ? QStringLiteral("Customer") : QStringLiteral("Supplier");
    setColumns(
        {col("OF_NO", "สนง", "Office"), col("INV_NO", "เลขใบสำคัญ", "Bill No."), col("INV_DATE", "วันที่", "Date"),
         col("CUST_NAME", nameTh, nameEn), col("PRO_NAME", "รายการสินค้า", "Product Name"), col("ATTRIB", "S/N", "S/N"),
         col("ATTRIB2", "รายละเอียด", "Detail"), col("PRO_QTY", "จำนวน", "Qty").masked("#,##0.00"),
         col("tt_price", "เป็นเงิน", "Price").masked("#,##0.00"), col("LINE_DISCOUNT", "ลด%", "Disc%").masked("#,##0.00"),
         col("total_price", "รวม", "Amount").masked("#,##0.00"),
         col("total_rate_vat", "มูลค่าภาษี", "Tax").masked("#,##0.00"), col("total", "รวมสุทธิ", "Total").masked("#,##0.00"),
         col("REF_ORDER", "อ้างถึง", "Reference"), col("PRO_UNIT", "หน่วยนับ", "Unit").hide()});
    if (sales)
        setCsvName({QStringLiteral("รายการขาย.csv"), QStringLiteral("Report_Sale.csv"), QString()});
    else
        setCsvName({QStringLiteral("รายการซื้อ.csv"), QStringLiteral("Report_Buy.csv"), QString()});
    m_bar =
        std::make_unique<ListingTotalsBar>(totalsLayout(), this,
                                           QStringList{Lang::pick("รวม", "Sum"), Lang::pick("ส่วนลดรวมบาท", "Discount"),
                                                       Lang::pick("หลังหักส่วนลดรวมบาท", "After Disc"),
                                                       Lang::pick("ภาษี", "Tax"), ReportCaptions::grandTotal()});
}

// Unlike the sales listing, the query here is only the date range and office, and runProcess
// checks no outcome.
ReportRows SerialListingWindow::runProcess()
{
    SerialListing listing(database(), AppContext::instance(), m_mode);
    // The totals block now, summed by the engine; the rows as the grid scrolls.
    const SerialListing::Query q{fromDate()->date(), toDate()->date(), officeNo()};
    SerialListing::Result r = listing.totals(q);
    m_totals = r.totals;
    // The pages get the line count, so the grid can size itself before reading any rows.
    m_pages = std::make_shared<ListingPages<SerialListing>>(listing, q, r.totals.lines);
    setPages(m_pages);
    return std::move(r.rows);
}

bool SerialListingWindow::writeCsv(const QString &path)
{
    // After a Process the CSV file holds every line of the listing; before any Process the base
    // class writes it.
    return m_pages ? ReportCsv::save(*m_pages, path, csvFields()) : ReportWindow::writeCsv(path);
}

void SerialListingWindow::afterResult()
{
    m_bar->setValues({m_totals.sum, m_totals.discount, m_totals.afterDiscount, m_totals.tax, m_totals.net});
    setTotalsNote(ListingBasics::documentsNote(m_totals));
}

std::unique_ptr<Report> SerialListingWindow::buildReport()
{
    return build(false);
}

std::unique_ptr<Report> SerialListingWindow::buildSerialReport()
{
    // Gives null when there are no rows, which the S/N button treats as nothing to preview.
    return hasRows() ? build(true) : nullptr;
}

std::unique_ptr<Report> SerialListingWindow::build(bool withLots)
{
    const QString lang = AppContext::instance().screenLanguage;
    const bool sales = m_mode == SerialListing::Mode::Sales;
    ListReportSpec def;
    // Picks the title by S/N or plain and by sales or purchases. Only the sales print gets the
    // open-bills filter line.
    if (withLots)
        def.title = sales ? Lang::pick(QStringLiteral("รายงานขาย S/N"), QStringLiteral("Report SELL S/N"))
                          : Lang::pick(QStringLiteral("รายงานซื้อ S/N"), QStringLiteral("Report BUY S/N"));
    else
        def.title = sales ? Lang::pick(QStringLiteral("รายงานขาย"), QStringLiteral("Report Sell (Out Stock)"))
                          : Lang::pick(QStringLiteral("รายงานซื้อ"), QStringLiteral("Report Buy (In Stock)"));
    def.period = periodText();
    if (sales)
        def.filter = ListingPrint::openBillsNote();
    def.orientation = Report::Orientation::Landscape;
    def.columns = {col("INV_NO", "ใบสำคัญ", "Bill No.").wide(100), col("INV_DATE", "วันที่", "Date").wide(80),
                   col("CUST_NAME", sales ? "ลูกค้า" : "ผู้ขาย", sales ? "Customer" : "Supply").wide(170),
                   col("PRO_NAME", "สินค้า", "Item")};
    // The lot column goes after the product, so the product stays at index 3 in both prints, which
    // the layout below relies on.
    if (withLots)
        def.columns << col("ATTRIB", "Lot/SN", "Lot/SN").wide(130);
    def.columns << col("PRO_QTY", "จำนวน", "Qty").masked("#,##0.00").wide(80)
                << col("PRO_UNIT", "หน่วยนับ", "Unit").wide(70)
                << col("total_price", "ราคา", "Amount").masked("#,##0.00").wide(100)
                << col("total_rate_vat", "ภาษี", "Tax").masked("#,##0.00").wide(90);
    auto report = m_pages ? ListReport::build(def, std::make_shared<PagedRowsSource>(m_pages))
                          : ListReport::build(def, model()->rows());
    // place holds each column's position and width. The description sits 12 units in from the
    // product column's left edge, 12 units narrower, at 2 above the base line height. The line
    // grows by 16 only when ATTRIB2 is not blank; e.g. with a base of 20, lines with a description
    // print 36 high and the rest 20.
    if (withLots) {
        // The lot description on a second line under the product; the line grows only for it.
        const auto place = ListReport::layoutColumns(def.columns, report->bandWidth());
        Band &detail = report->detail();
        const double base = detail.height();
        TextItem &second =
            detail.addField(place[3].first + 12, base - 2, place[3].second - 12, QStringLiteral("ATTRIB2"))
                .italic()
                .named(QStringLiteral("attrib2"));
        detail.onBeforePrint([&second, base](BandContext &bc) {
            const bool has = !bc.value(QStringLiteral("ATTRIB2")).toString().trimmed().isEmpty();
            bc.setVisible(second, has);
            bc.setHeight(has ? base + 16 : base);
        });
    }
    // Unlike the sales listing, this totals block passes the #,##0.00 mask explicitly.
    ListingPrint::addTotalsBlock(*report,
                                 {Lang::pickIn(lang, QStringLiteral("รวม"), QStringLiteral("Sum")),
                                  Lang::pickIn(lang, QStringLiteral("ส่วนลดรวม"), QStringLiteral("Discount")),
                                  Lang::pickIn(lang, QStringLiteral("หลังส่วนลด"), QStringLiteral("After Disc")),
                                  Lang::pickIn(lang, QStringLiteral("ภาษี"), QStringLiteral("Tax")),
                                  Lang::pickIn(lang, QStringLiteral("รวมสุทธิ"), QStringLiteral("Grandtotal"))},
                                 {m_totals.sum, m_totals.discount, m_totals.afterDiscount, m_totals.tax, m_totals.net},
                                 QStringLiteral("#,##0.00"));
    ListingPrint::addNote(*report, ListingBasics::documentsNote(m_totals));
    return report;
}
