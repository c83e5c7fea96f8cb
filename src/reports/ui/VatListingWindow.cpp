/*
 * Lists output-VAT or input-VAT documents for one month, year and branch; the mode is fixed when
 * the window is built. The constructor fills editable month, year and branch boxes and loads the
 * branches from VatListing. It also sets the grid columns and CSV name for the mode and adds three
 * total labels. runProcess passes the boxes' texts to VatListing::run, stops on any outcome other
 * than Listed, and keeps the result for afterResult and the printed footer. buildReport lays out
 * an A4 reference form at fixed coordinates and takes the shop name and tax id from the first
 * tanisys row.
 */
#include "reports/ui/VatListingWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "print/Report.h"
#include "reports/ListingPrint.h"
#include "reports/ui/ReportCaptions.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Mask for the on-screen totals and the printed grand total; printed row fields and sums use
// "#,##0.00".
const QString kSumMask = QStringLiteral("##,###,##0.00");

} // namespace

VatListingWindow::VatListingWindow(VatListing::Mode mode, QWidget *parent)
    : ReportWindow(QStringLiteral("Rep_Vat"), parent)
    , m_mode(mode)
{
    const bool output = mode == VatListing::Mode::Output;
    if (output)
        setTitles(QStringLiteral("รายงานภาษีขาย"), QStringLiteral("Output Tax"));
    else
        setTitles(QStringLiteral("ภาษีซื้อ"), QStringLiteral("Input Tax"));

    const QDate today = QDate::currentDate();
    auto *line = new QHBoxLayout;
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("month"));
    // The box is editable, so a typed month that is not in the list still reaches runProcess as
    // currentText.
    m_month->setEditable(true);
    for (int i = 1; i <= 12; ++i)
        m_month->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    m_month->setCurrentIndex(today.month() - 1);
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("year"));
    m_year->setEditable(true);
    for (int y = 1990; y <= 2050; ++y)
        m_year->addItem(QString::number(y));
    // With an editable box, a current year outside 1990–2050 is still set as the edit text.
    m_year->setCurrentText(QString::number(today.year()));
    m_branch = new QComboBox(this);
    m_branch->setObjectName(QStringLiteral("branch"));
    m_branch->setEditable(true);
    m_branch->setMinimumWidth(120);
    // "All" is the first item and is selected at 178, so a first run asks for every branch by this
    // text.
    m_branch->addItem(Lang::pick(QStringLiteral("ทั้งหมด"), QStringLiteral("All"), QStringLiteral("All")));
    // Branch names from a VatListing in the same mode follow the "All" entry.
    guarded([this, mode] {
        VatListing listing(database(), mode);
        m_branch->addItems(listing.branches());
    });
    m_branch->setCurrentIndex(0);
    // Each caption is made the buddy of its box, so the label's mnemonic moves focus to that box;
    // 12 units of space follow each pair.
    auto add = [this, line](const QString &caption, QWidget *w) {
        auto *l = new QLabel(caption, this);
        l->setBuddy(w);
        line->addWidget(l);
        line->addWidget(w);
        line->addSpacing(12);
    };
    add(output ? Lang::pick("ภาษีเดือน", "Tax Month") : Lang::pick("ภาษีซื้อเดือน", "Tax Month"), m_month);
    add(Lang::pick("ภาษีปี", "Tax Year"), m_year);
    add(output ? Lang::pick("สนง./สาขา", "Office/Branch") : Lang::pick("ต้องการดูสนง./สาขา", "Office/Branch"), m_branch);
    line->addStretch(1);
    // A column span of -1 stretches the row of filters across every column of the grid layout.
    filterLayout()->addLayout(line, 0, 0, 1, -1);

    csvButton()->setText(QStringLiteral("EXPORT to CSV"));
    // The name column's caption switches between buyer (output) and seller (input).
    setColumns({col("INV_DATE", "วันที่", "Date").center(), col("INV_NO", "เลขบิล", "Bill No").center(),
                col("REF_ORDER", "รายละเอียด", "Reference"),
                col("CUST_NAME", output ? "ชื่อผู้ซื้อ" : "ชื่อผู้ขาย", output ? "Customer" : "Supply"),
                col("mcust_attn", "สนง./สาขา", "Branch").center(), col("mcust_card", "เลขภาษี", "Tax id.").center(),
                col("mtotal", "มูลค่าสินค้า", "Value").masked("#,##0.00"), col("mtax", "Vat", "Vat").masked("#,##0.00")});
    if (output)
        setCsvName({QStringLiteral("ภาษีขาย.csv"), QStringLiteral("Output_Tax.csv"), QString()});
    else
        setCsvName({QStringLiteral("ภาษีซื้อ.csv"), QStringLiteral("Input_Tax.csv"), QString()});

    QHBoxLayout *totals = totalsLayout();
    auto value = [this](const QString &name) {
        auto *l = new QLabel(QStringLiteral("0.00"), this);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(120);
        return l;
    };
    m_grand = value(QStringLiteral("grandTotal"));
    m_valueSum = value(QStringLiteral("valueSum"));
    m_vatSum = value(QStringLiteral("vatSum"));
    totals->addWidget(new QLabel(ReportCaptions::grandTotal(), this));
    totals->addWidget(m_grand);
    totals->addStretch(1);
    totals->addWidget(new QLabel(Lang::pick("รวม", "Total"), this));
    totals->addWidget(m_valueSum);
    totals->addWidget(m_vatSum);
}

QStringList VatListingWindow::totalTexts() const
{
    // The order differs from the on-screen layout: value sum, VAT sum, then grand total.
    return {m_valueSum->text(), m_vatSum->text(), m_grand->text()};
}

ReportRows VatListingWindow::runProcess()
{
    VatListing listing(database(), m_mode);
    VatListing::Result r = listing.run({m_month->currentText(), m_year->currentText(), m_branch->currentText()});
    // The check comes before the assignment, so a failed run throws with VatListing's message and
    // leaves the previous m_result in place.
    if (r.outcome != VatListing::Outcome::Listed)
        throw std::runtime_error(VatListing::message(r.outcome).toStdString());
    m_result = r;
    // m_result already holds its own copy, so moving the rows out of r does not empty the stored
    // result.
    return std::move(r.rows);
}

void VatListingWindow::afterResult()
{
    m_valueSum->setText(FormatFloat(kSumMask, m_result.valueSum));
    m_vatSum->setText(FormatFloat(kSumMask, m_result.vatSum));
    m_grand->setText(FormatFloat(kSumMask, m_result.grandTotal));
}

std::unique_ptr<Report> VatListingWindow::buildReport()
{
    const bool output = m_mode == VatListing::Mode::Output;
    // The AppContext shop name is only a fallback. The first tanisys row by OF_ID replaces it when
    // OF_NAME is not blank, and the tax id stays empty when the table has no rows.
    QString shopName = AppContext::instance().shopName.trimmed();
    QString taxId;
    QSqlQuery q = database().exec(QStringLiteral("SELECT OF_NAME, OF_TAXID FROM tanisys ORDER BY OF_ID"));
    if (q.next()) {
        if (!q.value(0).toString().trimmed().isEmpty())
            shopName = q.value(0).toString().trimmed();
        taxId = q.value(1).toString().trimmed();
    }

    auto r = std::make_unique<Report>();
    r->setPaperMm(210, 297);
    r->setMarginsMm(10, 10, 10, 10);
    FontSpec font;
    font.px = 12;
    r->setDefaultFont(font);
    r->setTwoPass(true);
    r->setDocumentName(output ? QStringLiteral("เอกสารอ้างอิงภาษีขาย") : QStringLiteral("เอกสารอ้างอิงภาษีซื้อ"));

    // Header items use fixed report units; the caption box at 279 spans 0 to 722, the width the
    // detail and footer columns line up with.
    Band &head = r->pageHeader();
    head.setHeight(150);
    head.addText(191, 6, 332, output ? QStringLiteral("เอกสารอ้างอิงภาษีขาย") : QStringLiteral("เอกสารอ้างอิงภาษีซื้อ"))
        .alignCenter()
        .bold()
        .px(20);
    head.addText(190, 34, 332, QStringLiteral("(ใช้อ้างอิงเท่านั้น ไม่สามารถยื่นหน่วยราชการโดยตรงได้)")).alignCenter().px(13);
    head.addText(4, 61, 138, QStringLiteral("ชื่อสถานประกอบการ")).bold().px(13);
    head.addText(145, 62, 546, shopName).px(13);
    head.addText(4, 87, 138, QStringLiteral("เลขประจำตัวผู้เสียภาษี")).bold().px(13);
    head.addText(144, 88, 163, taxId).px(13);
    head.addText(616, 87, 57, QStringLiteral("หน้า")).bold().alignRight().px(14);
    head.addPageNumber(680, 90, 27);
    head.addRect(0, 114, 722, 32);
    head.addText(-2, 121, 64, QStringLiteral("วัน/เดือน/ปี")).alignCenter();
    head.addText(69, 121, 51, QStringLiteral("เลขที่"));
    head.addText(149, 121, 61, QStringLiteral("อ้างถึง"));
    head.addText(244, 121, 102, output ? QStringLiteral("ชื่อผู้ซื้อสินค้า") : QStringLiteral("ชื่อผู้ขายสินค้า"));
    head.addText(389, 121, 79, QStringLiteral("เลขผู้เสียภาษี"));
    head.addText(478, 121, 62, QStringLiteral("สนง./สาขา"));
    head.addText(578, 121, 62, QStringLiteral("มูลค่าสินค้า")).alignRight();
    head.addText(639, 121, 77, QStringLiteral("ภาษีมูลค่าเพิ่ม")).alignRight();

    Band &detail = r->detail();
    detail.setHeight(22);
    // Data type one step smaller than the captions, so an 11-character number and a 13-digit
    // tax id print whole.
    detail.addField(0, 3, 67, QStringLiteral("INV_DATE")).px(11);
    detail.addField(69, 3, 77, QStringLiteral("INV_NO")).px(11);
    detail.addField(147, 3, 97, QStringLiteral("REF_ORDER")).px(11);
    detail.addField(246, 3, 144, QStringLiteral("CUST_NAME")).px(11);
    detail.addField(390, 3, 88, QStringLiteral("mcust_card")).px(11);
    detail.addField(478, 3, 73, QStringLiteral("mcust_attn")).px(11);
    // The same two-place values the screen sums.
    detail.addField(550, 3, 90, QStringLiteral("mtotal"), QStringLiteral("#,##0.00")).alignRight().px(11);
    detail.addField(642, 3, 74, QStringLiteral("mtax"), QStringLiteral("#,##0.00")).alignRight().px(11);

    Band &foot = r->pageFooter();
    foot.setHeight(56);
    foot.addHLine(0, 0, 719);
    foot.addText(4, 9, 94, QStringLiteral("ยอดรวมทั้งหมด")).bold();
    // The grand total is written once from m_result when the report is built, so every page shows
    // the same figure.
    foot.addText(103, 10, 288, FormatFloat(kSumMask, m_result.grandTotal) + QStringLiteral(" บาท"))
        .px(13)
        .named(QStringLiteral("grandTotal"));
    foot.addText(488, 8, 54, QStringLiteral("รวม")).bold().alignRight();
    // The value and VAT sums are accumulated by the engine over the printed mtotal and mtax fields
    // with report scope; they are not copied from m_result.
    foot.addSum(548, 11, 92, QStringLiteral("mtotal"), QStringLiteral("#,##0.00"), SumScope::Report)
        .alignRight()
        .px(13)
        .named(QStringLiteral("valueSum"));
    foot.addSum(646, 11, 69, QStringLiteral("mtax"), QStringLiteral("#,##0.00"), SumScope::Report)
        .alignRight()
        .px(13)
        .named(QStringLiteral("vatSum"));
    // Only output mode prints the open-bills note line under the totals.
    if (output)
        foot.addText(4, 32, 500, ListingPrint::openBillsNoteIn(QStringLiteral("0"))).px(11);
    // The data source wraps the model's current rows, the ones the last run produced.
    r->setDataSource(std::make_shared<ReportRowsSource>(model()->rows()));
    return r;
}
