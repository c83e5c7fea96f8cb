/*
 * Builds a stock card for one product over a date range. It lists the in and out lines with a
 * running balance, the brought-forward balance and the closing balance. runProcess calls
 * StockCard::run with the typed code, the date keys and the VAT settings. It keeps the full result
 * in m_pending and returns only its rows. afterResult then copies m_pending to m_result, and the
 * totals labels, the View button and the printout read only m_result.
 */
#include "stock/ui/StockCardWindow.h"

#include "core/AppContext.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "rows/ListReport.h"
#include "rows/ReportRowsModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

StockCardWindow::StockCardWindow(QWidget *parent)
    : ReportWindow(QStringLiteral("rStock_Card_All"), parent)
{
    setTitles(" รายงานสินค้า และ วัตถุดิบ All", "Report Stock Card", "Report Stock Card");
    const QDate today = QDate::currentDate();
    // The default range runs from 1 January of the current year to today.
    addDateRange(QDate(today.year(), 1, 1), today);
    m_product = new QComboBox(this);
    m_product->setObjectName(QStringLiteral("product"));
    m_product->setEditable(true);
    // The combo is editable so any code can be typed, and NoInsert keeps typed codes out of the
    // list.
    m_product->setInsertPolicy(QComboBox::NoInsert);
    m_product->setMinimumWidth(200);
    // The list is filled once, here. Codes sold after the window opens only appear when a new
    // window is opened.
    guarded([this] {
        StockCard logic(database());
        m_product->addItems(logic.soldCodes());
    });
    // No product is selected at first, so a run never quietly takes the first code in the list.
    m_product->setCurrentIndex(-1);
    auto *label = new QLabel(Lang::pick("รหัสสินค้า", "Product No", "ລະຫັດສິນຄ້າ"), this);
    label->setBuddy(m_product);
    const int row = filterLayout()->rowCount();
    auto *line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(m_product);
    line->addStretch(1);
    // A column span of -1 stretches the product line across every column of the filter grid.
    filterLayout()->addLayout(line, row, 0, 1, -1);
    // Enter in the product field runs the report straight away.
    connect(m_product->lineEdit(), &QLineEdit::returnPressed, this, [this] { process(); });

    csvButton()->setText(Lang::pick("Export CSV", "&Export CSV", "&Export CSV"));
    addRowsButton(QStringLiteral("view"), Lang::pick("&ดู", "&View", "&ເບິ່ງ"), [this] {
        // Shows the line count of the last result copied in afterResult, not of a run that is
        // still pending.
        Prompter::instance().info(Lang::pick("มีข้อมูล  : ", "Rows : ", "ມີຂໍ້ມູນ : ") + QString::number(m_result.lines));
    });
    // The three hidden columns stay in the rows, for example for CSV or clicks, but are not shown.
    // TAX is printed but never shown in the grid.
    setColumns({col("INV_NO", "เลขใบสำคัญ", "Doc No."), col("INV_DATE", "วันที่", "Date"), col("INV_TIME", "เวลา", "Time"),
                col("CUST_NAME", "ชื่อ", "Name"), col("PRO_NO", "รหัสสินค้า", "Product No"),
                col("PRO_NAME", "ชื่อสินค้า", "Product Name"), col("QTY_IN", "เข้า", "In").masked("#,##0.00"),
                col("QTY_OUT", "ออก", "Out").masked("#,##0.00"), col("BALANCE", "คงเหลือ", "Balance").masked("#,##0.00"),
                col("PRICE", "เป็นเงิน", "Amount").masked("#,##0.00"), col("DUE_DATE", "วันครบชำระ", "Due").hide(),
                col("CUST_NO", "ลูกค้า", "Customer").hide(), col("PRO_QTY", "จำนวน", "Qty").hide()});
    setCsvName({"รายงานสินค้าและวัตถุดิบคงเหลือ แสดงมูลค่า.csv", "Report_Stock_Card.csv", ""});

    m_forward = new QLabel(this);
    m_forward->setObjectName(QStringLiteral("broughtForward"));
    m_closing = new QLabel(this);
    m_closing->setObjectName(QStringLiteral("closing"));
    totalsLayout()->addStretch(1);
    totalsLayout()->addWidget(new QLabel(Lang::pick("ยอดยกมา", "Incoming Balance", "ຍອດຍົກມາ"), this));
    totalsLayout()->addWidget(m_forward);
    totalsLayout()->addSpacing(20);
    totalsLayout()->addWidget(new QLabel(Lang::pick("ยอดคงเหลือ", "Balance", "ຍອດຄົງເຫລືອ"), this));
    totalsLayout()->addWidget(m_closing);
    for (QLabel *l : {m_forward, m_closing}) {
        l->setMinimumWidth(120);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    connect(grid(), &QTableView::clicked, this, [this](const QModelIndex &i) {
        // Clicking a row only puts its code in the product field; pressing Enter or Process runs
        // it.
        m_product->setEditText(model()->rows()->value(i.row(), QStringLiteral("PRO_NO")).toString());
    });
    m_product->setFocus();
}

ReportRows StockCardWindow::runProcess()
{
    const AppContext &ctx = AppContext::instance();
    StockCard logic(database());
    // The typed code is trimmed, so stray spaces do not miss the product. The VAT flags come from
    // the application settings at the time of the run.
    m_pending = logic.run(m_product->currentText().trimmed(), fromKey(), toKey(), {ctx.haveVat, ctx.typeVat});
    // m_pending is assigned before returning, but m_result is left alone until afterResult. If
    // StockCard::run throws, both keep their previous values.
    return m_pending.rows;
}

void StockCardWindow::afterResult()
{
    m_result = m_pending;
    m_forward->setText(FormatFloat(QStringLiteral("##,###,##0.00"), m_result.broughtForward));
    m_closing->setText(FormatFloat(QStringLiteral("##,###,##0.00"), m_result.closing));
    statusLabel()->setText(Lang::pick("มีข้อมูล  : ", "Rows : ", "ມີຂໍ້ມູນ : ") + QString::number(m_result.lines));
}

std::unique_ptr<Report> StockCardWindow::buildReport()
{
    ListReportSpec def;
    def.title = Lang::pick("รายงานสินค้า และ วัตถุดิบ (Stock Card)", "Report Stock Card", "Report Stock Card");
    def.period = periodText();
    // The product code comes from the first shown row, not from the combo, so the printout names
    // the product of these rows even if the field was edited since.
    def.filter = Lang::pick("รหัสสินค้า ", "Product No ", "ລະຫັດສິນຄ້າ ") + m_result.rows.value(0, "PRO_NO").toString();
    // Landscape fits the wider column set: PRO_NO is dropped and TAX is added compared with the
    // grid.
    def.orientation = Report::Orientation::Landscape;
    def.columns = {col("INV_NO", "เลขใบสำคัญ", "Doc No.").wide(95),
                   col("INV_DATE", "วันที่", "Date").wide(75),
                   col("INV_TIME", "เวลา", "Time").wide(60),
                   col("CUST_NAME", "ชื่อ", "Name"),
                   col("PRO_NAME", "ชื่อสินค้า", "Product Name").wide(180),
                   col("QTY_IN", "เข้า", "In").masked("#,##0.00").wide(70),
                   col("QTY_OUT", "ออก", "Out").masked("#,##0.00").wide(70),
                   col("BALANCE", "คงเหลือ", "Balance").masked("#,##0.00").wide(80),
                   col("PRICE", "เป็นเงิน", "Amount").masked("#,##0.00").wide(85),
                   col("TAX", "ภาษี", "VAT").masked("#,##0.00").wide(65)};
    def.totalsCaption = Lang::pick("ยอดคงเหลือ", "Balance", "ຍອດຄົງເຫລືອ");
    // The only total row prints the closing balance under the balance column.
    def.totals = {{QStringLiteral("BALANCE"), m_result.closing}};
    return ListReport::build(def, model()->rows());
}
