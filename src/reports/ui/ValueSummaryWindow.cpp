/*
 * Shows the value of sales against the value of purchases for a date range and an office, both on
 * screen and in print. The constructor sets up the filters, the grid columns, the CSV name and
 * three total labels. runProcess runs ValueSummary, keeps its result in m_result and turns it into
 * three fixed rows: sales, purchases and the balance. afterResult fills the labels from m_result,
 * so it relies on runProcess having run first. buildReport prints whatever rows the grid model
 * holds through ListReport.
 */
#include "reports/ui/ValueSummaryWindow.h"

#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "reports/ListingPrint.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Mask for the three total labels; it is the same pattern as the AMOUNT column's mask.
const QString kMask = QStringLiteral("###,###,##0.00");

} // namespace

ValueSummaryWindow::ValueSummaryWindow(QWidget *parent)
    : ReportWindow(QStringLiteral("profit"), parent)
{
    setTitles(QStringLiteral("มูลค่าซื้อ/นำเข้า - มูลค่าขาย/จำหน่าย"), QStringLiteral("Report Debit-Credit"));
    const QDate today = QDate::currentDate();
    // Both ends start at today, so a first run covers a single day.
    addDateRange(today, today);
    addOfficeList(QStringLiteral("invoice"));
    setColumns({col("ITEM", "รายการ", "Item"), col("AMOUNT", "มูลค่า", "Amount").masked("###,###,##0.00"),
                col("DOCUMENTS", "จำนวนเอกสาร", "Documents").right()});
    setCsvName({QStringLiteral("มูลค่าซื้อ-ขาย.csv"), QStringLiteral("Report_Debit_Credit.csv"), QString()});
    // Each total label is parented to the window, starts at "0.00", is right-aligned and framed,
    // and carries an object name so it can be found by name.
    auto value = [this](const QString &name) {
        auto *l = new QLabel(QStringLiteral("0.00"), this);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(130);
        return l;
    };
    m_sales = value(QStringLiteral("sales"));
    m_purchases = value(QStringLiteral("purchases"));
    m_difference = value(QStringLiteral("difference"));
    QHBoxLayout *t = totalsLayout();
    t->addWidget(new QLabel(Lang::pick("รายการขายสินค้า", "Credit"), this));
    t->addWidget(m_sales);
    t->addSpacing(12);
    t->addWidget(new QLabel(Lang::pick("รายการซื้อสินค้า", "Debit"), this));
    t->addWidget(m_purchases);
    t->addSpacing(12);
    t->addWidget(new QLabel(Lang::pick("ส่วนต่าง", "Balance"), this));
    t->addWidget(m_difference);
    t->addStretch(1);
    auto *note = new QLabel(ListingPrint::openBillsNote(), this);
    note->setObjectName(QStringLiteral("openBillsNote"));
    t->addWidget(note);
}

QStringList ValueSummaryWindow::totalTexts() const
{
    return {m_sales->text(), m_purchases->text(), m_difference->text()};
}

ReportRows ValueSummaryWindow::runProcess()
{
    ValueSummary summary(database());
    // The result is kept in m_result so afterResult, result() and totalTexts can use it after the
    // rows have been handed back.
    m_result = summary.run({fromDate()->date(), toDate()->date(), officeNo()});
    ReportRows rows;
    rows.fields = {QStringLiteral("ITEM"), QStringLiteral("AMOUNT"), QStringLiteral("DOCUMENTS")};
    // Amounts go to the grid as doubles converted from Money. The balance row gets a null QVariant
    // for DOCUMENTS, so its count cell stays empty.
    rows.rows << QVariantList{Lang::pick("รายการขายสินค้า", "Credit"), m_result.sales.toDouble(), m_result.salesDocuments}
              << QVariantList{Lang::pick("รายการซื้อสินค้า", "Debit"), m_result.purchases.toDouble(),
                              m_result.purchaseDocuments}
              << QVariantList{Lang::pick("ส่วนต่าง", "Balance"), m_result.difference.toDouble(), QVariant()};
    return rows;
}

void ValueSummaryWindow::afterResult()
{
    // The labels are formatted from the Money values in m_result, not read back from the grid
    // rows.
    m_sales->setText(FormatFloat(kMask, m_result.sales));
    m_purchases->setText(FormatFloat(kMask, m_result.purchases));
    m_difference->setText(FormatFloat(kMask, m_result.difference));
}

std::unique_ptr<Report> ValueSummaryWindow::buildReport()
{
    ListReportSpec def;
    def.title = Lang::pick("มูลค่าซื้อ/นำเข้า - มูลค่าขาย/จำหน่าย", "Report Debit-Credit");
    def.period = periodText();
    def.filter = ListingPrint::openBillsNote();
    // AMOUNT and DOCUMENTS get fixed print widths of 180 and 120; ITEM has no width, so
    // layoutColumns gives it the rest of the band.
    def.columns = {col("ITEM", "รายการ", "Item"), col("AMOUNT", "มูลค่า", "Amount").masked("###,###,##0.00").wide(180),
                   col("DOCUMENTS", "จำนวนเอกสาร", "Documents").right().wide(120)};
    // The printed list is built from the model's current rows, so it matches the last run shown.
    return ListReport::build(def, model()->rows());
}
