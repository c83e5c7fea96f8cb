#include "StockInWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "print/DocumentPrinter.h"
#include "stock/StockGuard.h"
#include "widgets/ScreenFit.h"
#include "widgets/SearchPanel.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString pick(const char *th, const char *en, const char *lo = "")
{
    return Lang::pick(s(th), s(en), s(lo));
}

StockInWindow::Chooser &chooserSlot()
{
    static StockInWindow::Chooser chooser;
    return chooser;
}

// "##,###,##0.00"
QString grouped(Money m)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(m.round2().toDouble(), 'f', 2);
}

QString plain(Money m)
{
    return StockGuard::plainNumber(m);
}

QString valueOf(const QVariantMap &row, const char *key)
{
    const QString k = QString::fromLatin1(key);
    if (row.contains(k))
        return row.value(k).toString();
    if (row.contains(k.toUpper()))
        return row.value(k.toUpper()).toString();
    return row.value(k.toLower()).toString();
}

QLineEdit *makeEdit(const char *name, int maxLength = 0, bool readOnly = false)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

void StockInWindow::setChooser(Chooser chooser)
{
    chooserSlot() = std::move(chooser);
}

StockInWindow::StockInWindow(QWidget *parent, int kind)
    : DocumentWindowFrame(QStringLiteral("instock"), parent)
{
    const AppContext &ctx = AppContext::instance();
    if (kind == 0) {
        const QString haveVat =
            database().scalar(QStringLiteral("SELECT have_vat FROM tanisys ORDER BY of_id LIMIT 1")).toString();
        kind = ReceiptSession::kindFor(ctx.documentMode, haveVat);
    }
    m_session = std::make_unique<ReceiptSession>(database(), kind);
    setWindowTitle(m_session->title());
    buildHeader();
    buildLinePanel();
    buildTotals();
    buildSupplierPages();
    // Re-captions of the frame's buttons for receipts.
    button(SaveDocument)->setText(pick("บัน&ทึก", "&Post", "ບັນ&ທຶກ"));
    button(AddLine)->setText(pick("เพิ่มสินค้า", "&1.Add Product", "ເພີ່ມສິນຄ້າ"));
    button(EditLine)->setText(pick("แก้ไข", "&2.Edit", "ແກ້ໄຂ"));
    button(DeleteLine)->setText(pick("ลบ", "&3.Delete", "ລຶບ"));
    addPrintButton(m_session->printCaption(), QStringLiteral("btnPrintStockIn"), [this] { print(); });
    offerDocumentDelete(true);
    linesModel()->setColumns({
        {QStringLiteral("pro_no"), pick("รหัสสินค้า", "Product Id.", "ລະຫັດສິນຄ້າ"), DocumentLinesModel::Format::Text},
        {QStringLiteral("pro_name"), pick("ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ"), DocumentLinesModel::Format::Text},
        {QStringLiteral("attrib"), pick("รายละเอียด / SN", "Lot / SN", "ລາຍລະອຽດ / SN"),
         DocumentLinesModel::Format::Text},
        {QStringLiteral("exp_date"), pick("วันสิ้นอายุ", "Expire Date", "ວັນໝົດອາຍຸ"), DocumentLinesModel::Format::Text},
        {QStringLiteral("pro_qty"), pick("จำนวน", "Qty", "ຈຳນວນ"), DocumentLinesModel::Format::Quantity},
        {QStringLiteral("pro_unit"), pick("หน่วยนับ", "Unit", "ຫົວໜ່ວຍ"), DocumentLinesModel::Format::Text},
        {QStringLiteral("unit_price"), pick("ราคา/หน่วย", "Unit Price", "ລາຄາ/ຫົວໜ່ວຍ"),
         DocumentLinesModel::Format::Amount},
        {QStringLiteral("discount"), pick("ลด%", "Disc.%", "ຫຼຸດ%"), DocumentLinesModel::Format::Quantity},
        {QStringLiteral("price"), pick("เป็นเงิน", "Amount", "ເປັນເງິນ"), DocumentLinesModel::Format::Amount},
        {QStringLiteral("warn_date"), pick("ระยะประกัน", "Warn Date", "ໄລຍະຮັບປະກັນ"), DocumentLinesModel::Format::Text,
         true},
        {QStringLiteral("attrib2"), pick("รายละเอียด 2", "Descript", "ລາຍລະອຽດ 2"), DocumentLinesModel::Format::Text,
         true},
        {QStringLiteral("ctrl_stk"), QStringLiteral("CT"), DocumentLinesModel::Format::Text, true},
    });
    resize(ScreenFit::largestClient());
    start();
}

StockInWindow::~StockInWindow()
{
    AppContext::instance().stockInOpen = false;
}

QLineEdit *StockInWindow::field(const QString &objectName) const
{
    return findChild<QLineEdit *>(objectName);
}

// --- building -------------------------------------------------------------------------------

void StockInWindow::buildHeader()
{
    auto *g = new QGridLayout(headerArea());
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);

    m_supplier = makeEdit("edSupplier", 13);
    m_supplier->setFixedWidth(120);
    m_supplierSearch = new QPushButton(pick("ค้น/เพิ่ม", "Find/Add", "ຄົ້ນ/ເພີ່ມ"));
    m_supplierSearch->setObjectName(QStringLiteral("btnSupplierSearch"));
    m_supplierSearch->setAutoDefault(false);
    m_supplierName = makeEdit("edSupplierName", 0, true);
    m_add1 = makeEdit("edAdd1", 0, true);
    m_add2 = makeEdit("edAdd2", 0, true);
    m_zip = makeEdit("edZip", 0, true);
    m_zip->setFixedWidth(70);
    m_tel = makeEdit("edTel", 0, true);
    m_fax = makeEdit("edFax", 0, true);
    m_attn = makeEdit("edAttn", 0, true);
    m_card = makeEdit("edCard", 0, true);
    m_numberEdit = makeEdit("edNumber", 0, true);
    m_numberEdit->setFixedWidth(130);
    m_date = makeEdit("edDate", 10);
    m_date->setFixedWidth(130);
    m_term = new QComboBox;
    m_term->setObjectName(QStringLiteral("cbTerm"));
    m_term->addItems(ReceiptSession::termLabels());
    m_term->setFixedWidth(130);
    m_due = makeEdit("edDueDate", 0, true);
    m_due->setFixedWidth(130);
    m_reference = makeEdit("edReference", 20);
    m_sales = makeEdit("edSales", 80);
    m_salesSearch = new QPushButton(pick("ค้น", "Find", "ຄົ້ນ"));
    m_salesSearch->setObjectName(QStringLiteral("btnSalesSearch"));
    m_salesSearch->setAutoDefault(false);
    m_billDiscount = makeEdit("edBillDiscount", 14);
    m_billDiscount->setFixedWidth(110);
    m_billDiscount->setAlignment(Qt::AlignRight);

    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(m_supplier);
    supplierRow->addWidget(m_supplierSearch);
    supplierRow->addWidget(caption(pick("ชื่อผู้ขาย", "Supplier Name", "ຊື່ຜູ້ຂາຍ")));
    supplierRow->addWidget(m_supplierName, 1);
    g->addWidget(caption(pick("รหัสผู้ขาย", "Supplier Id.", "ລະຫັດຜູ້ຂາຍ")), 0, 0);
    g->addLayout(supplierRow, 0, 1, 1, 5);
    g->addWidget(caption(pick("ใบสำคัญเลขที่", "Bill No.", "ເລກທີ່ໃບສຳຄັນ")), 0, 6);
    g->addWidget(m_numberEdit, 0, 7);

    g->addWidget(caption(pick("       ที่อยู่", "Address", "ທີ່ຢູ່")), 1, 0);
    g->addWidget(m_add1, 1, 1, 1, 3);
    g->addWidget(caption(pick("   จังหวัด", "Province", "ແຂວງ")), 1, 4);
    g->addWidget(m_add2, 1, 5);
    g->addWidget(caption(pick("วันที่", "Bill Date", "ວັນທີ")), 1, 6);
    g->addWidget(m_date, 1, 7);

    auto *telRow = new QHBoxLayout;
    telRow->addWidget(m_zip);
    telRow->addWidget(caption(pick("       โทร.", "Tel.", "ໂທ.")));
    telRow->addWidget(m_tel, 1);
    telRow->addWidget(caption(pick("โทร. / Fax", "Fax", "Fax")));
    telRow->addWidget(m_fax, 1);
    g->addWidget(caption(pick("รหัสไปรษณีย์", "Post Code", "ລະຫັດໄປສະນີ")), 2, 0);
    g->addLayout(telRow, 2, 1, 1, 3);
    g->addWidget(caption(pick("สนง. / สาขา", "Branch", "ສຳນັກງານ / ສາຂາ")), 2, 4);
    g->addWidget(m_attn, 2, 5);
    g->addWidget(caption(pick("การชำระเงิน", "Credit", "ການຊຳລະເງິນ")), 2, 6);
    g->addWidget(m_term, 2, 7);

    auto *salesRow = new QHBoxLayout;
    salesRow->addWidget(m_sales, 1);
    salesRow->addWidget(m_salesSearch);
    g->addWidget(caption(pick("เลขประจำตัวผู้เสียภาษี", "Tax ID.", "ເລກປະຈຳຕົວຜູ້ເສຍພາສີ")), 3, 0);
    g->addWidget(m_card, 3, 1);
    g->addWidget(caption(pick("อ้างถึงใบสั่งซื้อเลขที่", "Referenace", "ອ້າງເຖິງໃບສັ່ງຊື້ເລກທີ່")), 3, 2);
    g->addWidget(m_reference, 3, 3);
    g->addWidget(caption(pick("พนักงานขาย", "Sales", "ພະນັກງານຂາຍ")), 3, 4);
    g->addLayout(salesRow, 3, 5);
    g->addWidget(caption(pick("วันครบชำระ", "Due Date", "ວັນຄົບກຳນົດຊຳລະ")), 3, 6);
    g->addWidget(m_due, 3, 7);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 3);

    m_hint = new QLabel;
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setStyleSheet(QStringLiteral("color: #1a4d8f;"));
    g->addWidget(m_hint, 4, 0, 1, 8);

    for (QLineEdit *e : {m_supplier, m_date, m_reference, m_sales, m_billDiscount})
        e->installEventFilter(this);
    connect(m_supplierSearch, &QPushButton::clicked, this, [this] {
        guarded([this] {
            m_searchPanel->reload();
            showPage(m_searchPage);
            m_searchPanel->searchText()->setFocus();
        });
    });
    connect(m_salesSearch, &QPushButton::clicked, this, [this] { chooseSalesperson(); });
    connect(m_term, &QComboBox::currentIndexChanged, this, [this] { recomputeDue(); });
    connect(m_date, &QLineEdit::editingFinished, this, [this] { recomputeDue(); });
}

void StockInWindow::buildLinePanel()
{
    auto *outer = new QHBoxLayout(linePanelArea());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    outer->addLayout(g, 3);

    m_lookupBy = new QComboBox;
    m_lookupBy->setObjectName(QStringLiteral("cbLookupBy"));
    m_lookupBy->addItems({pick("รหัสสินค้า", "Product Id.", "ລະຫັດສິນຄ້າ"), pick("ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ"),
                          pick("กลุ่มสินค้า", "Group", "ກຸ່ມສິນຄ້າ")});
    m_lookup = makeEdit("edLookup", 50);
    m_productRefresh = new QPushButton(QStringLiteral("Refresh"));
    m_productRefresh->setObjectName(QStringLiteral("btnProductRefresh"));
    m_freeName = makeEdit("edFreeName", 50);
    m_qty = makeEdit("edQty", 14);
    m_unit = makeEdit("edUnit", 10);
    m_price = makeEdit("edPrice", 14);
    m_price->setMinimumWidth(90);
    m_oldPrice = new QPushButton(pick("ราคาเดิม", "Old Price", "ລາຄາເດີມ"));
    m_oldPrice->setObjectName(QStringLiteral("btnOldPrice"));
    m_discount = makeEdit("edLineDiscount", 6);
    m_lot = makeEdit("edLot", 20);
    m_lotButton = new QPushButton(pick("เปิด Lot-S/N", "Open Lot-S/N"));
    m_lotButton->setObjectName(QStringLiteral("btnLots"));
    m_attrib2 = makeEdit("edAttrib2", 40);
    m_warnTerm = new QLabel;
    m_warnTerm->setObjectName(QStringLiteral("lblWarnTerm"));
    m_productName = new QLabel;
    m_productName->setObjectName(QStringLiteral("lblProductName"));
    m_productName->setStyleSheet(QStringLiteral("font-weight: bold; color: #1a4d8f;"));
    m_productName->setMinimumWidth(120);
    m_warnDate = makeEdit("edWarnDate", 10);
    m_expDate = makeEdit("edExpDate", 10);
    m_balance = new QLabel;
    m_balance->setObjectName(QStringLiteral("lblBalance"));
    m_marker = new QLabel;
    m_marker->setObjectName(QStringLiteral("lblStockMarker"));
    for (QPushButton *b : {m_productRefresh, m_oldPrice, m_lotButton})
        b->setAutoDefault(false);
    for (QLineEdit *e : {m_qty, m_price, m_discount})
        e->setAlignment(Qt::AlignRight);

    auto *lookRow = new QHBoxLayout;
    lookRow->addWidget(m_lookupBy);
    // A 13-digit code shows whole; the chosen product's name takes the rest of the row.
    m_lookup->setMinimumWidth(m_lookup->fontMetrics().horizontalAdvance(QStringLiteral("8888888888888")) + 16);
    lookRow->addWidget(m_lookup, 1);
    lookRow->addWidget(m_productRefresh);
    lookRow->addWidget(m_productName, 1);
    g->addWidget(caption(pick("รหัสสินค้า ", "Product Id. ", "ລະຫັດສິນຄ້າ ")), 0, 0);
    g->addLayout(lookRow, 0, 1, 1, 3);
    g->addWidget(m_marker, 0, 4, 1, 2);

    g->addWidget(caption(pick("ชื่อสินค้าที่ไม่มีใน Stock", "Name not in Stock", "ຊື່ສິນຄ້າທີ່ບໍ່ມີໃນ Stock")), 1, 0);
    g->addWidget(m_freeName, 1, 1, 1, 3);
    g->addWidget(m_balance, 1, 4, 1, 2);

    g->addWidget(caption(pick("จำนวน", "Qty", "ຈຳນວນ")), 2, 0);
    g->addWidget(m_qty, 2, 1);
    g->addWidget(caption(pick("หน่วยนับ", "Unit", "ຫົວໜ່ວຍ")), 2, 2);
    g->addWidget(m_unit, 2, 3);
    g->addWidget(caption(pick("ลด %", "Disc. %", "ຫຼຸດ %")), 2, 4);
    g->addWidget(m_discount, 2, 5);

    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(m_price, 1);
    priceRow->addWidget(m_oldPrice);
    g->addWidget(caption(pick("ราคาซื้อ/หน่วย", "Purchase Price", "ລາຄາຊື້/ຫົວໜ່ວຍ")), 3, 0);
    g->addLayout(priceRow, 3, 1);
    auto *lotRow = new QHBoxLayout;
    lotRow->addWidget(m_lot, 1);
    lotRow->addWidget(m_lotButton);
    g->addWidget(caption(QStringLiteral("Lot No. / SN : ")), 3, 2);
    g->addLayout(lotRow, 3, 3, 1, 3);

    g->addWidget(caption(pick("วันสิ้นอายุ", "Expire Date", "ວັນໝົດອາຍຸ")), 4, 0);
    g->addWidget(m_expDate, 4, 1);
    g->addWidget(caption(pick("รับประกัน", "Warn Date", "ຮັບປະກັນ")), 4, 2);
    auto *warnRow = new QHBoxLayout;
    warnRow->addWidget(m_warnTerm);
    warnRow->addWidget(m_warnDate, 1);
    g->addLayout(warnRow, 4, 3);
    g->addWidget(caption(pick("รายละเอียด 2", "Descript", "ລາຍລະອຽດ 2")), 4, 4);
    g->addWidget(m_attrib2, 4, 5);

    auto *sellRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        m_sellLabel[i] = new QLabel;
        m_sellLabel[i]->setObjectName(QStringLiteral("lblSell%1").arg(i + 1));
        m_sell[i] = makeEdit("", 14);
        m_sell[i]->setObjectName(QStringLiteral("edSell%1").arg(i + 1));
        m_sell[i]->setAlignment(Qt::AlignRight);
        m_sell[i]->setMinimumWidth(70);
        sellRow->addWidget(m_sellLabel[i]);
        sellRow->addWidget(m_sell[i], 1);
    }
    g->addWidget(caption(pick("ราคาขาย", "Sale Price", "ລາຄາຂາຍ")), 5, 0);
    g->addLayout(sellRow, 5, 1, 1, 5);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 2);

    auto *right = new QVBoxLayout;
    m_pickTitle = new QLabel;
    m_pickTitle->setObjectName(QStringLiteral("lblPickTitle"));
    m_pickList = new QListWidget;
    m_pickList->setObjectName(QStringLiteral("lstPick"));
    m_pickList->setFixedHeight(130);
    right->addWidget(m_pickTitle);
    right->addWidget(m_pickList);
    outer->addLayout(right, 1);

    m_lineOrder = {m_lookup,   m_freeName, m_lot,     m_qty,     m_unit,    m_price,   m_discount, m_expDate,
                   m_warnDate, m_attrib2,  m_sell[0], m_sell[1], m_sell[2], m_sell[3], m_sell[4]};
    for (QLineEdit *e : m_lineOrder)
        e->installEventFilter(this);
    m_pickList->installEventFilter(this);
    connect(m_productRefresh, &QPushButton::clicked, this, [this] { guarded([this] { fillProductList(); }); });
    connect(m_oldPrice, &QPushButton::clicked, this, [this] { guarded([this] { showOldPrices(); }); });
    connect(m_lotButton, &QPushButton::clicked, this, [this] { guarded([this] { toggleLots(); }); });
    connect(m_lookupBy, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { fillProductList(); }); });
    connect(m_pickList, &QListWidget::itemActivated, this, [this] { guarded([this] { pickListItem(); }); });
    // Leaving the first selling price of a new line copies it to the other four.
    connect(m_sell[0], &QLineEdit::editingFinished, this, [this] {
        const std::optional<Money> v = Money::fromText(m_sell[0]->text());
        if (m_sell[0]->text().trimmed().isEmpty()) {
            Prompter::instance().info(pick("ขาดข้อมูลราคาขาย", "No data for sell", "ຊາດຊ້ອມຼລ ຮາຕາຊາຍ"));
            m_sell[0]->setText(QStringLiteral("0"));
        } else if (!v || *v < Money()) {
            m_sell[0]->setText(QStringLiteral("0"));
        }
        if (lineMode() == LineMode::Add)
            for (int i = 1; i < 5; ++i)
                m_sell[i]->setText(m_sell[0]->text());
    });
}

void StockInWindow::buildTotals()
{
    auto *h = new QHBoxLayout(totalsArea());
    h->setContentsMargins(0, 0, 0, 0);
    auto value = [](const char *name) {
        auto *l = new QLabel;
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(120);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    m_total = value("lblTotal");
    m_tax = value("lblTax");
    m_sumTotal = value("lblSumTotal");
    m_bigTotal = value("lblBigTotal");
    QFont big = m_bigTotal->font();
    big.setPointSize(big.pointSize() + 10);
    big.setBold(true);
    m_bigTotal->setFont(big);
    m_bigTotal->setMinimumWidth(260);
    m_taxCaption = new QLabel(pick("ภาษี", "VAT", "ພາສີ"));
    h->addWidget(caption(pick("ส่วนลดรวม", "Discount", "ສ່ວນຫຼຸດລວມ")));
    h->addWidget(m_billDiscount);
    h->addStretch();
    h->addWidget(caption(pick("รวม", "Total", "ລວມ")));
    h->addWidget(m_total);
    h->addWidget(m_taxCaption);
    h->addWidget(m_tax);
    auto *baht = new QLabel(pick("บาท", "Baht", "ບາດ"));
    baht->setObjectName(QStringLiteral("lblBaht"));
    h->addWidget(baht);
    h->addWidget(caption(pick("รวมสุทธิ", "Net Total", "ລວມສຸດທິ")));
    h->addWidget(m_sumTotal);
    h->addWidget(m_bigTotal);
    const bool vat = m_session->kind() == 4;
    m_taxCaption->setVisible(vat);
    m_tax->setVisible(vat);
    baht->setVisible(vat);
}

void StockInWindow::buildSupplierPages()
{
    // Supplier search: code equal or name pattern, "use this" takes the row.
    m_searchPage = new QWidget;
    m_searchPage->setObjectName(QStringLiteral("supplierSearchPage"));
    auto *v = new QVBoxLayout(m_searchPage);
    m_searchPanel = new SearchPanel;
    m_searchPanel->setObjectName(QStringLiteral("supplierSearch"));
    m_searchPanel->configure(&database(), QStringLiteral("supply"), QStringLiteral("CUST_NO"),
                             {{QStringLiteral("CUST_NO"), pick("รหัส", "Code", "ລະຫັດ")},
                              {QStringLiteral("CUST_NAME"), pick("ชื่อ", "Name", "ຊື່")}},
                             {{pick("รหัส", "Code", "ລະຫັດ"), QStringLiteral("CUST_NO"), QString()},
                              {pick("ชื่อ", "Name", "ຊື່"), QStringLiteral("CUST_NAME"), QString()}},
                             1);
    m_searchPanel->setBackCaption(pick("ใช้ข้อมูลนี้", "Use this", "ໃຊ້ຂໍ້ມູນນີ້"));
    v->addWidget(m_searchPanel, 1);
    auto *cancel = new QPushButton(pick("ยกเลิก", "Cancel", "ຍົກເລີກ"));
    cancel->setObjectName(QStringLiteral("btnSupplierSearchCancel"));
    cancel->setAutoDefault(false);
    v->addWidget(cancel, 0, Qt::AlignRight);
    addPage(m_searchPage);
    connect(m_searchPanel, &SearchPanel::backRequested, this, [this](const QString &code) {
        showMainPage();
        if (code.isEmpty())
            return;
        m_supplier->setText(code);
        supplierEntered();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        showMainPage();
        m_supplier->setFocus();
    });

    // Quick-add of a supplier.
    m_addPage = new QWidget;
    m_addPage->setObjectName(QStringLiteral("supplierAddPage"));
    auto *g = new QGridLayout(m_addPage);
    const QList<std::pair<const char *, QString>> fields{
        {"edAddCode", pick("รหัส", "Code", "ລະຫັດ")},
        {"edAddName", pick("ชื่อ", "Name", "ຊື່")},
        {"edAddCard", pick("เลขบัตรประชาชน", "ID Card", "ເລກບັດ")},
        {"edAddAttn", pick("สนง. / สาขา", "Branch", "ສຳນັກງານ / ສາຂາ")},
        {"edAddAdd1", pick("ที่อยู่", "Address", "ທີ່ຢູ່")},
        {"edAddAdd2", pick("จังหวัด", "Province", "ແຂວງ")},
        {"edAddZip", pick("รหัสไปรษณีย์", "Post Code", "ລະຫັດໄປສະນີ")},
        {"edAddTel", pick("โทร.", "Tel.", "ໂທ.")},
        {"edAddFax", QStringLiteral("Fax")},
    };
    const int lengths[] = {10, 100, 13, 50, 80, 80, 5, 25, 25};
    int row = 0;
    for (const auto &[name, text] : fields) {
        QLineEdit *e = makeEdit(name, lengths[row]);
        m_addFields << e;
        g->addWidget(caption(text), row, 0);
        g->addWidget(e, row, 1);
        ++row;
    }
    m_addTerm = new QComboBox;
    m_addTerm->setObjectName(QStringLiteral("cbAddTerm"));
    m_addTerm->addItems(ReceiptSession::termLabels());
    g->addWidget(caption(pick("การชำระเงิน", "Credit", "ການຊຳລະເງິນ")), row, 0);
    g->addWidget(m_addTerm, row, 1);
    ++row;
    auto *save = new QPushButton(pick("กลับ / บันทึกเข้าระบบ", "Back / Save", "ກັບ / ບັນທຶກ"));
    save->setObjectName(QStringLiteral("btnAddSave"));
    auto *back = new QPushButton(pick("กลับ/ไม่บันทึก", "Back / No Save", "ກັບ/ບໍ່ບັນທຶກ"));
    back->setObjectName(QStringLiteral("btnAddBack"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(back);
    g->addLayout(buttons, row, 0, 1, 2);
    g->setRowStretch(row + 1, 1);
    g->setColumnStretch(1, 1);
    addPage(m_addPage);
    connect(save, &QPushButton::clicked, this, [this] { guarded([this] { quickAddSave(); }); });
    connect(back, &QPushButton::clicked, this, [this] {
        showMainPage();
        m_supplier->setFocus();
    });
}

// --- header ---------------------------------------------------------------------------------

void StockInWindow::clearSupplier()
{
    for (QLineEdit *e : {m_supplierName, m_add1, m_add2, m_zip, m_tel, m_fax, m_attn, m_card})
        e->clear();
}

void StockInWindow::clearHeader()
{
    m_supplier->clear();
    clearSupplier();
    m_numberEdit->clear();
    m_date->clear();
    m_due->clear();
    m_reference->clear();
    m_sales->clear();
    m_billDiscount->setText(QStringLiteral("0.00"));
    m_term->setCurrentIndex(-1);
    m_hint->clear();
}

void StockInWindow::fillSupplier(const ReceiptSupplier &sp, bool clearReference)
{
    m_supplier->setText(sp.code);
    m_supplierName->setText(sp.name);
    m_add1->setText(sp.add1);
    m_add2->setText(sp.add2);
    m_zip->setText(sp.zip);
    m_tel->setText(sp.tel);
    m_fax->setText(sp.fax);
    m_attn->setText(sp.attn);
    m_card->setText(sp.card);
    if (sp.termIndex >= 0)
        m_term->setCurrentIndex(sp.termIndex);
    if (m_session->kind() == 3 && mode() == RegisterMode::Add)
        m_billDiscount->setText(grouped(sp.discount).remove(u','));
    if (clearReference)
        m_reference->clear();
    recomputeDue();
}

void StockInWindow::supplierEntered()
{
    if (mode() == RegisterMode::Normal)
        return;
    const QString code = m_supplier->text().trimmed();
    if (code == QLatin1String("+")) {
        for (QLineEdit *e : m_addFields)
            e->clear();
        m_addTerm->setCurrentIndex(0);
        showPage(m_addPage);
        m_addFields.first()->setFocus();
        return;
    }
    if (code.isEmpty()) {
        m_searchPanel->reload();
        showPage(m_searchPage);
        m_searchPanel->searchText()->setFocus();
        return;
    }
    const std::optional<ReceiptSupplier> sp = m_session->supplier(code);
    if (!sp) {
        Prompter::instance().info(pick("ไม่พบ รหัสลูกค้านี้..", "Cannot find Data..", "ບໍ່ພົບ ລະຫັດນີ້.."));
        m_supplier->clear();
        clearSupplier();
        m_supplier->setFocus();
        return;
    }
    fillSupplier(*sp, mode() == RegisterMode::Add);
    m_date->setFocus();
}

void StockInWindow::quickAddSave()
{
    ReceiptSupplier sp;
    sp.code = m_addFields.at(0)->text();
    sp.name = m_addFields.at(1)->text();
    sp.card = m_addFields.at(2)->text();
    sp.attn = m_addFields.at(3)->text();
    sp.add1 = m_addFields.at(4)->text();
    sp.add2 = m_addFields.at(5)->text();
    sp.zip = m_addFields.at(6)->text();
    sp.tel = m_addFields.at(7)->text();
    sp.fax = m_addFields.at(8)->text();
    sp.termIndex = m_addTerm->currentIndex();
    if (!m_session->addSupplier(sp))
        return;
    showMainPage();
    m_supplier->setText(sp.code.trimmed());
    supplierEntered();
}

void StockInWindow::chooseSalesperson()
{
    if (mode() == RegisterMode::Normal)
        return;
    if (!chooserSlot())
        return;
    const std::optional<QVariantMap> row = chooserSlot()(this, QStringLiteral("salesperson"));
    if (row && !valueOf(*row, "sale_name").isEmpty())
        m_sales->setText(valueOf(*row, "sale_name"));
    m_sales->setFocus();
}

void StockInWindow::recomputeDue()
{
    m_due->setText(ReceiptSession::dueDate(m_date->text().trimmed(), m_term->currentIndex()));
}

QStringList StockInWindow::documentNumbers()
{
    return m_session->documentNumbers();
}

void StockInWindow::showDocument(const QString &number)
{
    const std::optional<ReceiptHeader> h = number.isEmpty() ? std::nullopt : m_session->header(number);
    clearHeader();
    m_number.clear();
    if (!h) {
        linesModel()->clear();
        showTotals({});
        return;
    }
    m_number = h->invNo;
    m_time = h->invTime;
    m_numberEdit->setText(h->invNo);
    m_date->setText(h->invDate);
    m_supplier->setText(h->custNo);
    if (const std::optional<ReceiptSupplier> sp = m_session->supplier(h->custNo)) {
        fillSupplier(*sp, false);
    } else {
        m_supplierName->setText(h->custName);
        m_card->setText(h->custCard);
    }
    m_supplierName->setText(h->custName);
    bool ok = false;
    const int term = h->custCre.toInt(&ok);
    m_term->setCurrentIndex(ok && term >= 0 && term < m_term->count() ? term : 0);
    m_due->setText(h->dueDate);
    m_reference->setText(h->refOrder);
    m_sales->setText(h->saleName);
    m_billDiscount->setText(grouped(h->totals.discount).remove(u','));
    reloadLines();
    showTotals(h->totals);
    // After a new document's first save the hint stays until another document is shown.
    if (m_hintAfterSave)
        m_hint->setText(ReceiptSession::addProductHint());
    m_hintAfterSave = false;
}

void StockInWindow::showTotals(const ReceiptDocumentTotals &t)
{
    m_total->setText(grouped(t.total));
    m_tax->setText(grouped(t.tax));
    m_sumTotal->setText(grouped(t.sumTotal));
    m_bigTotal->setText(grouped(t.sumTotal));
}

void StockInWindow::reloadLines(int select)
{
    QList<QVariantMap> rows;
    for (const ReceiptLine &l : m_session->lines(m_number)) {
        QVariantMap r;
        r.insert(QStringLiteral("auto"), l.lineAuto);
        r.insert(QStringLiteral("pro_no"), l.proNo);
        r.insert(QStringLiteral("pro_name"), l.proName);
        r.insert(QStringLiteral("attrib"), l.attrib);
        r.insert(QStringLiteral("exp_date"), ReceiptSession::dateOnScreen(l.expDate));
        r.insert(QStringLiteral("pro_qty"), l.quantity.toDouble());
        r.insert(QStringLiteral("pro_unit"), l.proUnit);
        r.insert(QStringLiteral("unit_price"), l.unitPrice.toDouble());
        r.insert(QStringLiteral("discount"), l.discount.toDouble());
        r.insert(QStringLiteral("price"), l.price.toDouble());
        r.insert(QStringLiteral("warn_date"), ReceiptSession::dateOnScreen(l.warnDate));
        r.insert(QStringLiteral("attrib2"), l.attrib2);
        r.insert(QStringLiteral("ctrl_stk"), l.cutStock);
        rows << r;
    }
    setLineRows(rows, select);
}

bool StockInWindow::newDocument()
{
    const AppContext &ctx = AppContext::instance();
    clearHeader();
    m_number = QStringLiteral("TEMP") + QString::number(QRandomGenerator::global()->bounded(999999));
    m_numberEdit->setText(m_number);
    m_date->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    m_time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    m_sales->setText(ctx.staffName);
    m_billDiscount->setText(QStringLiteral("0"));
    linesModel()->clear();
    showTotals({});
    // The supplier and then the salesperson are chosen from their registers.
    if (chooserSlot()) {
        if (const std::optional<QVariantMap> row = chooserSlot()(this, QStringLiteral("supplier"))) {
            const QString code = valueOf(*row, "cust_no");
            if (const std::optional<ReceiptSupplier> sp = code.isEmpty() ? std::nullopt : m_session->supplier(code))
                fillSupplier(*sp, true);
        }
        if (const std::optional<QVariantMap> row = chooserSlot()(this, QStringLiteral("salesperson"))) {
            if (!valueOf(*row, "sale_name").isEmpty())
                m_sales->setText(valueOf(*row, "sale_name"));
        }
    }
    QMetaObject::invokeMethod(
        m_supplier, [this] { m_supplier->setFocus(); }, Qt::QueuedConnection);
    return true;
}

bool StockInWindow::editDocument()
{
    if (m_number.isEmpty())
        return false;
    QMetaObject::invokeMethod(
        m_supplier, [this] { m_supplier->setFocus(); }, Qt::QueuedConnection);
    return true;
}

bool StockInWindow::saveDocument()
{
    const bool isNew = mode() == RegisterMode::Add;
    ReceiptHeaderDraft d;
    d.invNo = isNew ? QString() : m_number;
    d.invDate = m_date->text();
    d.invTime = m_time;
    d.custNo = m_supplier->text();
    d.saleName = m_sales->text();
    d.refOrder = m_reference->text();
    d.termIndex = m_term->currentIndex();
    d.billDiscount = m_billDiscount->text();
    const ReceiptSession::HeaderOutcome o = m_session->saveHeader(d);
    if (o.status != ReceiptSession::HeaderOutcome::Status::Saved)
        return false;
    m_number = o.number;
    if (isNew) {
        m_hintAfterSave = true;
        Prompter::instance().info(ReceiptSession::addProductHint());
    }
    return true;
}

void StockInWindow::cancelDocument()
{
    m_hint->clear();
}

bool StockInWindow::deleteDocument()
{
    const bool deleted = m_session->deleteDocument(m_number) == ReceiptSession::DeleteOutcome::Deleted;
    if (deleted)
        m_number.clear();
    return deleted;
}

// --- line panel -----------------------------------------------------------------------------

void StockInWindow::clearLinePanel()
{
    for (QLineEdit *e : m_lineOrder)
        e->clear();
    m_qty->setText(QStringLiteral("1"));
    m_discount->setText(QStringLiteral("0"));
    for (QLineEdit *e : m_sell)
        e->setText(QStringLiteral("0"));
    m_lineProduct.clear();
    m_freeLine = false;
    m_freeName->setEnabled(false);
    m_warnTerm->clear();
    m_productName->clear();
    m_balance->clear();
    m_marker->clear();
    m_editAuto = 0;
    setPriceLabels(QStringLiteral("0"));
    m_lotButton->setText(pick("เปิด Lot-S/N", "Open Lot-S/N"));
    fillProductList();
}

void StockInWindow::setPriceLabels(const QString &typePrice)
{
    static const char *grades[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        if (typePrice.trimmed() == QLatin1String("1"))
            m_sellLabel[i]->setText(s("เกรด ") + QLatin1String(grades[i]));
        else
            m_sellLabel[i]->setText(QStringLiteral("x ") + plain(m_session->thresholds()[i]));
    }
}

void StockInWindow::setStockMarker(bool counts)
{
    m_marker->setText(counts ? QStringLiteral("<Update Stock>") : QStringLiteral("<Not Update Stock>"));
    m_marker->setStyleSheet(counts ? QStringLiteral("color: blue;") : QStringLiteral("color: red;"));
}

void StockInWindow::showBalance()
{
    if (m_lineProduct.isEmpty()) {
        m_balance->setText(pick("คงเหลือ : ", "Balance : ", "ຄົງເຫຼືອ : ") + QStringLiteral("0"));
        return;
    }
    m_balance->setText(pick("คงเหลือ : ", "Balance : ", "ຄົງເຫຼືອ : ")
                       + plain(m_session->onHand(m_lineProduct, m_lot->text().trimmed())));
}

void StockInWindow::fillProductList()
{
    m_pick = PickList::Products;
    m_pickTitle->setText(pick("ค้นหาโดย", "Search by", "ຄົ້ນຫາໂດຍ") + QStringLiteral(" : ") + m_lookupBy->currentText());
    m_pickList->clear();
    static const char *orders[] = {"pro_no", "pro_name", "pro_group"};
    const int by = qBound(0, m_lookupBy->currentIndex(), 2);
    QSqlQuery q = database().exec(QStringLiteral("SELECT pro_no, pro_name, pro_group FROM product ORDER BY ")
                                  + QLatin1String(orders[by]) + QStringLiteral(", pro_no"));
    while (q.next()) {
        auto *item = new QListWidgetItem(q.value(0).toString() + QStringLiteral("  ") + q.value(1).toString());
        item->setData(Qt::UserRole, q.value(0).toString());
        m_pickList->addItem(item);
    }
}

void StockInWindow::loadProduct(const QString &code, const QString &lot)
{
    const std::optional<ReceiptProduct> p = m_session->product(code);
    if (!p) {
        Prompter::instance().info(pick(" ไม่พบรายการนี้ ..", " Not Found .."));
        return;
    }
    m_lineProduct = p->proNo;
    m_freeLine = false;
    m_freeName->clear();
    m_freeName->setEnabled(false);
    m_lookup->setText(p->proNo);
    m_productName->setText(p->proName);
    m_productName->setToolTip(p->proName);
    m_unit->setText(p->proUnit);
    m_price->setText(plain(p->buyPrice));
    m_warnTerm->setText(p->warnTerm);
    m_warnDate->setText(ReceiptSession::dateOnScreen(ReceiptSession::warrantyEnd(p->warnTerm)));
    for (int i = 0; i < 5; ++i)
        m_sell[i]->setText(plain(p->sell[i]));
    setPriceLabels(p->typePrice);
    setStockMarker(p->cutStock.trimmed() != QLatin1String("0"));
    m_lot->setText(lot);
    showBalance();
}

void StockInWindow::startFreeLine()
{
    m_lineProduct.clear();
    m_freeLine = true;
    m_freeName->setEnabled(true);
    m_qty->setText(QStringLiteral("1"));
    m_price->setText(QStringLiteral("0"));
    for (QLineEdit *e : m_sell)
        e->setText(QStringLiteral("0"));
    m_unit->clear();
    m_warnTerm->clear();
    m_productName->clear();
    m_warnDate->clear();
    setStockMarker(false);
    showBalance();
    m_freeName->setFocus();
}

void StockInWindow::lookupEntered()
{
    const QString text = m_lookup->text().trimmed();
    if (text.isEmpty()) {
        startFreeLine();
        return;
    }
    const auto column = static_cast<ReceiptSession::ProductColumn>(qBound(0, m_lookupBy->currentIndex(), 2));
    const std::optional<QString> code = m_session->findProduct(column, text);
    if (!code) {
        Prompter::instance().info(pick(" ไม่พบรายการนี้ ..", " Not Found .."));
        return;
    }
    loadProduct(*code, lineMode() == LineMode::Edit ? m_lot->text() : QString());
    m_lot->setFocus();
}

void StockInWindow::toggleLots()
{
    if (m_pick == PickList::Lots) {
        m_lotButton->setText(pick("เปิด Lot-S/N", "Open Lot-S/N"));
        fillProductList();
        return;
    }
    m_pick = PickList::Lots;
    m_lotButton->setText(pick("ปิด Lot-S/N", "Close Lot-S/N"));
    m_pickTitle->setText(QStringLiteral("Serial Number (S/N)"));
    m_pickList->clear();
    if (m_lineProduct.isEmpty())
        return;
    const QStringList lots = m_session->lots(m_lineProduct);
    m_pickList->addItems(lots);
    const int at = lots.indexOf(m_lot->text().trimmed());
    if (at >= 0)
        m_pickList->setCurrentRow(at);
}

void StockInWindow::showOldPrices()
{
    if (m_lineProduct.isEmpty())
        return;
    m_pick = PickList::OldPrices;
    m_pickTitle->setText(pick("ราคาเดิม  (Enter = ใช้ราคานี้)", "Old Price (Enter = use)", "ລາຄາເດີມ"));
    m_pickList->clear();
    for (Money m : m_session->oldPrices(m_lineProduct, m_supplier->text().trimmed())) {
        auto *item = new QListWidgetItem(grouped(m));
        item->setData(Qt::UserRole, plain(m));
        m_pickList->addItem(item);
    }
    m_pickList->setFocus();
    if (m_pickList->count())
        m_pickList->setCurrentRow(0);
}

void StockInWindow::pickListItem()
{
    QListWidgetItem *item = m_pickList->currentItem();
    if (!item)
        return;
    switch (m_pick) {
    case PickList::Products:
        m_lookupBy->setCurrentIndex(0);
        loadProduct(item->data(Qt::UserRole).toString(), lineMode() == LineMode::Edit ? m_lot->text() : QString());
        m_lot->setFocus();
        break;
    case PickList::OldPrices:
        m_price->setText(item->data(Qt::UserRole).toString());
        fillProductList();
        m_price->setFocus();
        break;
    case PickList::Lots:
        break; // the lot list is for viewing; the lot is typed
    }
}

bool StockInWindow::newLine()
{
    if (m_number.isEmpty() || mode() == RegisterMode::Add)
        return false;
    clearLinePanel();
    QMetaObject::invokeMethod(
        m_lookup, [this] { m_lookup->setFocus(); }, Qt::QueuedConnection);
    return true;
}

bool StockInWindow::editLine(int row)
{
    const QVariantMap r = linesModel()->row(row);
    if (r.isEmpty()) {
        Prompter::instance().info(pick("ไม่มีรายการแก้ไข...", "No data..."));
        return false;
    }
    const qint64 lineAuto = r.value(QStringLiteral("auto")).toLongLong();
    std::optional<ReceiptLine> line;
    for (const ReceiptLine &l : m_session->lines(m_number))
        if (l.lineAuto == lineAuto)
            line = l;
    if (!line)
        return false;
    clearLinePanel();
    m_editAuto = lineAuto;
    if (line->proNo.isEmpty()) {
        m_freeLine = true;
        m_freeName->setEnabled(true);
        m_freeName->setText(line->proName);
        m_unit->setText(line->proUnit);
        setStockMarker(false);
    } else {
        loadProduct(line->proNo, line->attrib);
        setStockMarker(line->stkPost == 2.0);
    }
    m_lot->setText(line->attrib);
    m_attrib2->setText(line->attrib2);
    m_qty->setText(plain(line->quantity));
    m_price->setText(plain(line->unitPrice));
    m_discount->setText(plain(line->discount));
    m_expDate->setText(ReceiptSession::dateOnScreen(line->expDate));
    m_warnDate->setText(ReceiptSession::dateOnScreen(line->warnDate));
    for (int i = 0; i < 5; ++i)
        m_sell[i]->setText(plain(line->sell[i]));
    m_editAuto = lineAuto;
    showBalance();
    QMetaObject::invokeMethod(
        m_qty, [this] { m_qty->setFocus(); }, Qt::QueuedConnection);
    return true;
}

void StockInWindow::deleteLine(int row)
{
    const QVariantMap r = linesModel()->row(row);
    if (r.isEmpty()) {
        Prompter::instance().info(pick("ไม่มีรายการลบ...", "No Data..."));
        return;
    }
    if (m_session->deleteLine(m_number, r.value(QStringLiteral("auto")).toLongLong())
        != ReceiptSession::DeleteOutcome::Deleted)
        return;
    reloadLines(qMax(0, row - 1));
    if (const std::optional<ReceiptHeader> h = m_session->header(m_number))
        showTotals(h->totals);
}

bool StockInWindow::acceptLine()
{
    ReceiptLineDraft d;
    d.editAuto = lineMode() == LineMode::Edit ? m_editAuto : 0;
    d.proNo = m_freeLine ? QString() : m_lineProduct;
    d.freeName = m_freeName->text();
    d.freeUnit = m_unit->text();
    d.lot = m_lot->text();
    d.attrib2 = m_attrib2->text();
    d.quantity = m_qty->text();
    d.unitPrice = m_price->text();
    d.discount = m_discount->text();
    d.expDate = m_expDate->text();
    d.warnDate = m_warnDate->text();
    for (int i = 0; i < 5; ++i)
        d.sell[i] = m_sell[i]->text();
    if (!m_freeLine && m_lineProduct.isEmpty() && !m_lookup->text().trimmed().isEmpty()) {
        // A code typed without Enter: look it up first.
        lookupEntered();
        d.proNo = m_lineProduct;
        if (d.proNo.isEmpty())
            return false;
    }
    const ReceiptSession::LineOutcome o = m_session->acceptLine(m_number, d);
    if (o.status != ReceiptSession::LineOutcome::Status::Written)
        return false;
    reloadLines();
    if (d.editAuto) {
        for (int r = 0; r < linesModel()->rowCount(); ++r)
            if (linesModel()->row(r).value(QStringLiteral("auto")).toLongLong() == o.lineAuto)
                selectLine(r);
    }
    if (const std::optional<ReceiptHeader> h = m_session->header(m_number))
        showTotals(h->totals);
    if (lineMode() == LineMode::Add) {
        clearLinePanel();
        m_lookup->setFocus();
    }
    return true;
}

void StockInWindow::lineClosed()
{
    m_editAuto = 0;
    lineGrid()->setFocus();
}

// --- search, print --------------------------------------------------------------------------

QStringList StockInWindow::searchChoices() const
{
    return {pick("เลขใบสำคัญ", "Bill No.", "ເລກໃບສຳຄັນ"), pick("วันที่", "Date", "ວັນທີ"),
            pick("ชื่อผู้ขาย", "Supplier Name", "ຊື່ຜູ້ຂາຍ")};
}

QList<DocumentLinesModel::Column> StockInWindow::searchColumns() const
{
    return {{QStringLiteral("inv_no"), pick("เลขใบสำคัญ", "Bill No.", "ເລກໃບສຳຄັນ"), DocumentLinesModel::Format::Text},
            {QStringLiteral("inv_date"), pick("วันที่", "Date", "ວັນທີ"), DocumentLinesModel::Format::Text},
            {QStringLiteral("cust_name"), pick("ชื่อผู้ขาย", "Supplier Name", "ຊື່ຜູ້ຂາຍ"), DocumentLinesModel::Format::Text}};
}

QList<QVariantMap> StockInWindow::searchDocuments(int choice, const QString &text, bool all)
{
    const auto by = static_cast<ReceiptSession::SearchBy>(qBound(0, choice, 2));
    QList<QVariantMap> out;
    for (const ReceiptSearchRow &r : m_session->search(by, all ? QString() : text))
        out << QVariantMap{{QStringLiteral("inv_no"), r.invNo},
                           {QStringLiteral("inv_date"), r.invDate},
                           {QStringLiteral("cust_name"), r.custName}};
    return out;
}

void StockInWindow::print()
{
    if (m_number.isEmpty())
        return;
    DocumentPrinter printer(database());
    printer.printStockIn(m_number);
}

void StockInWindow::updateWidgets()
{
    const bool editing = mode() != RegisterMode::Normal;
    for (QLineEdit *e : {m_supplier, m_date, m_reference, m_sales})
        e->setReadOnly(!editing);
    m_billDiscount->setReadOnly(!editing || m_session->kind() == 4);
    m_term->setEnabled(editing);
    m_supplierSearch->setEnabled(editing);
    m_salesSearch->setEnabled(editing);
}

bool StockInWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return DocumentWindowFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return DocumentWindowFrame::eventFilter(watched, event);
    bool handled = true;
    guarded([&] {
        if (watched == m_supplier) {
            supplierEntered();
        } else if (watched == m_date) {
            recomputeDue();
            m_reference->setFocus();
        } else if (watched == m_reference) {
            m_sales->setFocus();
        } else if (watched == m_sales) {
            m_billDiscount->isReadOnly() ? button(SaveDocument)->setFocus() : m_billDiscount->setFocus();
        } else if (watched == m_billDiscount) {
            const std::optional<Money> v = Money::fromText(m_billDiscount->text());
            if (!v) {
                Prompter::instance().info(QStringLiteral("Data Error..."));
                m_billDiscount->setText(QStringLiteral("0.00"));
            } else if (*v < Money()) {
                m_billDiscount->setText(QStringLiteral("0.00"));
            } else {
                button(SaveDocument)->setFocus();
            }
        } else if (watched == m_lookup) {
            lookupEntered();
        } else if (watched == m_pickList) {
            pickListItem();
        } else if (watched == m_lot) {
            showBalance();
            m_qty->setFocus();
        } else if (watched == m_sell[4]) {
            button(AcceptLine)->click();
        } else if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && m_lineOrder.contains(edit)) {
            int at = m_lineOrder.indexOf(edit) + 1;
            while (at < m_lineOrder.size() && !m_lineOrder.at(at)->isEnabled())
                ++at;
            if (at < m_lineOrder.size())
                m_lineOrder.at(at)->setFocus();
        } else {
            handled = false;
        }
    });
    return handled || DocumentWindowFrame::eventFilter(watched, event);
}
