#include "sales/ui/SalesDocumentWindow.h"

#include "core/AmountWords.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "print/DocumentPrinter.h"
#include "registers/CustomerRegister.h"
#include "registers/ui/CustomerRegisterWindow.h"
#include "registers/ui/SalesPersonRegisterWindow.h"
#include "rows/DocumentLinesModel.h"
#include "widgets/ScreenFit.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

SalesDocumentWindow::Chooser &chooserSlot()
{
    static SalesDocumentWindow::Chooser chooser;
    return chooser;
}

SalesDocumentWindow::SetPicker &setPickerSlot()
{
    static SalesDocumentWindow::SetPicker picker;
    return picker;
}

QString L(const char *th, const char *en, const char *lo = "")
{
    return Lang::pick(QString::fromUtf8(th), QString::fromUtf8(en), QString::fromUtf8(lo));
}

QLineEdit *makeEdit(const QString &name, bool readOnly, int maxLength = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (readOnly)
        e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel *amountLabel(const QString &name)
{
    auto *l = new QLabel(QStringLiteral("0.00"));
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(130);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The two-place text a Money is typed and shown with.
QString plain2(Money m)
{
    return FormatFloat(QStringLiteral("########0.00"), m);
}

QString quantityText(Money m)
{
    return DocumentLinesModel::display(m.toDouble(), DocumentLinesModel::Format::Quantity);
}

} // namespace

void SalesDocumentWindow::setChooser(Chooser chooser)
{
    chooserSlot() = std::move(chooser);
}

void SalesDocumentWindow::setSetPicker(SetPicker picker)
{
    setPickerSlot() = std::move(picker);
}

SalesDocumentWindow::SalesDocumentWindow(QWidget *parent, int kind)
    : DocumentWindowFrame(QStringLiteral("mobile"), parent)
    , m_kind(kind == 1 || kind == 2 ? kind : (AppContext::instance().documentMode == 2 ? 2 : 1))
{
    m_session = std::make_unique<SalesDocumentSession>(database(), m_kind);
    m_session->setOpenDocument(&m_header);
    setWindowTitle(m_kind == 2
                       ? L("ขายสินค้าโดย ใบกำกับภาษี  TAX INVOICE ", "TAX INVOICE ", "ຂາຍສິນຄ້າໂດຍ ໃບກຳກັບພາສີ  TAX INVOICE ")
                       : L("ขายสินค้าโดย ใบส่งของ ชั่วคราว  DELIVERY  ORDER", "Temp  DELIVERY  ORDER",
                           "ຂາຍສິນຄ້າໂດຍ ໃບສົ່ງເຄື່ອງ ຊົ່ວຄາວ  DELIVERY  ORDER"));
    resize(ScreenFit::largestClient());
    buildHeader();
    buildLinePanel();
    buildTotals();
    buildCustomerPages();
    buildPrintButtons();
    offerDocumentDelete(true);
    addLineButton(L("เพิ่มสินค้าจัดชุด", "Add_Suit", "ເພີ່ມສິນຄ້າຈັດຊຸດ"), QStringLiteral("btnAddSuit"), [this] {
        if (SetPicker &picker = setPickerSlot()) {
            picker(this, *m_session);
        } else {
            tell(L("ชุดสินค้ายังไม่พร้อมใช้งาน...", "Product sets are not available yet...", "ຊຸດສິນຄ້າຍັງບໍ່ພ້ອມໃຊ້ງານ..."));
        }
        reloadLines();
    });

    linesModel()->setColumns({
        {QStringLiteral("PRO_NO"), L("รหัสสินค้า", "Code", "ລະຫັດສິນຄ້າ")},
        {QStringLiteral("PRO_NAME"), L("ชื่อสินค้า", "Name", "ຊື່ສິນຄ້າ")},
        {QStringLiteral("ATTRIB"), L("รายละเอียด / SN", "Detail / SN", "ລາຍລະອຽດ / SN")},
        {QStringLiteral("PRO_QTY"), L("จำนวน", "Qty", "ຈຳນວນ"), DocumentLinesModel::Format::Quantity},
        {QStringLiteral("PRO_UNIT"), L("หน่วยนับ", "Unit", "ຫົວໜ່ວຍ")},
        {QStringLiteral("UNIT_PRICE"), L("ราคา/หน่วย", "Unit price", "ລາຄາ/ໜ່ວຍ"), DocumentLinesModel::Format::Amount},
        {QStringLiteral("DISCOUNT"), L("ลด%", "Disc%", "ຫຼຸດ%"), DocumentLinesModel::Format::Quantity},
        {QStringLiteral("PRICE"), L("เป็นเงิน", "Amount", "ເປັນເງິນ"), DocumentLinesModel::Format::Amount},
        {QStringLiteral("WARN_DATE"), L("ระยะประกัน", "Warranty", "ໄລຍະປະກັນ"), DocumentLinesModel::Format::Text, true},
        {QStringLiteral("ATTRIB2"), L("รายละเอียด 2", "Detail 2", "ລາຍລະອຽດ 2"), DocumentLinesModel::Format::Text, true},
    });
    lineGrid()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    start();
}

SalesDocumentWindow::~SalesDocumentWindow()
{
    m_session->setOpenDocument(nullptr);
}

QLineEdit *SalesDocumentWindow::field(const QString &objectName) const
{
    return findChild<QLineEdit *>(objectName);
}

void SalesDocumentWindow::tell(const QString &text) const
{
    if (!text.isEmpty())
        Prompter::instance().info(text);
}

void SalesDocumentWindow::tellAll(const QStringList &texts) const
{
    for (const QString &t : texts)
        tell(t);
}

// --- building --------------------------------------------------------------------------------

void SalesDocumentWindow::buildHeader()
{
    auto *g = new QGridLayout(headerArea());
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    m_number = makeEdit(QStringLiteral("invNo"), true);
    m_date = makeEdit(QStringLiteral("invDate"), false, 10);
    m_time = makeEdit(QStringLiteral("invTime"), true);
    m_custCode = makeEdit(QStringLiteral("custCode"), false, 13);
    m_custName = makeEdit(QStringLiteral("custName"), true);
    m_address = makeEdit(QStringLiteral("custAddress"), true);
    m_province = makeEdit(QStringLiteral("custProvince"), true);
    m_zip = makeEdit(QStringLiteral("custZip"), true);
    m_tel = makeEdit(QStringLiteral("custTel"), false, 25);
    m_fax = makeEdit(QStringLiteral("custFax"), true);
    m_attn = makeEdit(QStringLiteral("custAttn"), true);
    m_card = makeEdit(QStringLiteral("custCard"), true);
    m_grade = makeEdit(QStringLiteral("custGrade"), true);
    m_due = makeEdit(QStringLiteral("dueDate"), true);
    m_ref = makeEdit(QStringLiteral("refOrder"), false, 50);
    m_term = new QComboBox;
    m_term->setObjectName(QStringLiteral("paymentTerm"));
    m_term->addItems(SalesDocumentSession::termList(AppContext::instance().screenLanguage));
    m_sales = new QComboBox;
    m_sales->setObjectName(QStringLiteral("salesperson"));
    m_sales->setEditable(true);
    m_sales->setInsertPolicy(QComboBox::NoInsert);
    m_grade->setMaximumWidth(40);
    m_zip->setMaximumWidth(70);
    m_date->setMaximumWidth(100);
    m_time->setMaximumWidth(80);

    int r = 0;
    g->addWidget(caption(L("ใบสำคัญเลขที่", "Number", "ເລກທີ")), r, 0);
    g->addWidget(m_number, r, 1);
    g->addWidget(caption(L("วันที่", "Date", "ວັນທີ")), r, 2);
    g->addWidget(m_date, r, 3);
    g->addWidget(caption(L("เวลา", "Time", "ເວລາ")), r, 4);
    g->addWidget(m_time, r, 5);
    g->addWidget(caption(L("การชำระเงิน", "Credit", "ການຊຳລະເງິນ")), r, 6);
    g->addWidget(m_term, r, 7);
    g->addWidget(caption(L("วันครบชำระ", "Due date", "ວັນຄົບກຳນົດ")), r, 8);
    g->addWidget(m_due, r, 9);
    ++r;
    g->addWidget(caption(L("รหัสลูกค้า", "Customer", "ລະຫັດລູກຄ້າ")), r, 0);
    g->addWidget(m_custCode, r, 1);
    g->addWidget(caption(L("ชื่อลูกค้า ", "Name", "ຊື່ລູກຄ້າ")), r, 2);
    g->addWidget(m_custName, r, 3, 1, 5);
    g->addWidget(caption(L("เกรด ", "Grade", "ເກຣດ")), r, 8);
    g->addWidget(m_grade, r, 9);
    ++r;
    g->addWidget(caption(L("       ที่อยู่", "Address", "ທີ່ຢູ່")), r, 0);
    g->addWidget(m_address, r, 1, 1, 5);
    g->addWidget(caption(L("   จังหวัด", "Province", "ແຂວງ")), r, 6);
    g->addWidget(m_province, r, 7);
    g->addWidget(caption(L("รหัสไปรษณีย์", "Post code", "ລະຫັດໄປສະນີ")), r, 8);
    g->addWidget(m_zip, r, 9);
    ++r;
    g->addWidget(caption(L("       โทร.", "Tel.", "ໂທ.")), r, 0);
    g->addWidget(m_tel, r, 1);
    g->addWidget(caption(QStringLiteral("Fax")), r, 2);
    g->addWidget(m_fax, r, 3);
    g->addWidget(caption(L("สนง. / สาขา", "Office / branch", "ສຳນັກງານ / ສາຂາ")), r, 4);
    g->addWidget(m_attn, r, 5);
    g->addWidget(caption(L("เลขประจำตัวผู้เสียภาษี", "Tax id", "ເລກປະຈຳຕົວຜູ້ເສຍພາສີ")), r, 6);
    g->addWidget(m_card, r, 7, 1, 3);
    ++r;
    g->addWidget(caption(L("พนักงานขาย", "Salesperson", "ພະນັກງານຂາຍ")), r, 0);
    g->addWidget(m_sales, r, 1, 1, 3);
    g->addWidget(caption(L("อ้างถึงใบสั่งซื้อเลขที่", "Order ref.", "ອ້າງເຖິງໃບສັ່ງຊື້ເລກທີ")), r, 4, 1, 2);
    g->addWidget(m_ref, r, 6, 1, 4);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(7, 2);

    connect(m_date, &QLineEdit::returnPressed, this, [this] { m_custCode->setFocus(); });
    connect(m_date, &QLineEdit::editingFinished, this, [this] {
        if (mode() != RegisterMode::Normal)
            m_due->setText(SalesDocumentSession::dueDate(m_date->text(), m_term->currentIndex()));
    });
    connect(m_custCode, &QLineEdit::returnPressed, this, [this] { guarded([this] { customerEntered(); }); });
    connect(m_tel, &QLineEdit::returnPressed, this, [this] { guarded([this] { phoneEntered(); }); });
    connect(m_term, &QComboBox::currentIndexChanged, this, [this] { termChanged(); });
    connect(m_ref, &QLineEdit::returnPressed, this, [this] {
        if (m_kind == 1)
            m_discount->setFocus();
        else
            m_deposit->setFocus();
    });
    m_sales->installEventFilter(this);
    m_sales->lineEdit()->installEventFilter(this);
    m_term->installEventFilter(this);
}

void SalesDocumentWindow::buildTotals()
{
    auto *h = new QHBoxLayout(totalsArea());
    h->setContentsMargins(0, 0, 0, 0);
    m_discount = makeEdit(QStringLiteral("billDiscount"), true, 14);
    m_deposit = makeEdit(QStringLiteral("deposit"), true, 14);
    m_discount->setAlignment(Qt::AlignRight);
    m_deposit->setAlignment(Qt::AlignRight);
    m_discount->setMaximumWidth(110);
    m_deposit->setMaximumWidth(110);
    m_total = amountLabel(QStringLiteral("total"));
    m_vat = amountLabel(QStringLiteral("vat"));
    m_grand = amountLabel(QStringLiteral("grandTotal"));
    m_owing = amountLabel(QStringLiteral("owing"));
    m_words = new QLabel;
    m_words->setObjectName(QStringLiteral("amountWords"));
    m_words->setWordWrap(true);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    grid->addWidget(caption(L("รวม", "Total", "ລວມ")), 0, 0);
    grid->addWidget(m_total, 0, 1);
    grid->addWidget(caption(L("ส่วนลดรวม(บาท)", "Discount", "ສ່ວນຫຼຸດລວມ")), 0, 2);
    grid->addWidget(m_discount, 0, 3);
    m_vatCaption = caption(L("ภาษี", "VAT", "ພາສີ"));
    grid->addWidget(m_vatCaption, 0, 4);
    grid->addWidget(m_vat, 0, 5);
    grid->addWidget(caption(L("รวมสุทธิ", "Grand total", "ລວມສຸດທິ")), 0, 6);
    grid->addWidget(m_grand, 0, 7);
    grid->addWidget(caption(L("มัดจำ (บาท)", "Deposit", "ມັດຈຳ")), 1, 2);
    grid->addWidget(m_deposit, 1, 3);
    grid->addWidget(caption(L("คงค้างชำระ", "Amount due", "ຍອດຄ້າງຊຳລະ")), 1, 6);
    grid->addWidget(m_owing, 1, 7);
    grid->addWidget(m_words, 1, 0, 1, 2);
    h->addLayout(grid, 1);
    m_vatCaption->setVisible(m_kind == 2);
    m_vat->setVisible(m_kind == 2);
    if (m_kind == 2) {
        m_discount->setText(QStringLiteral("0.00"));
        m_discount->setEnabled(false);
    }
    connect(m_discount, &QLineEdit::returnPressed, this, [this] {
        guarded([this] {
            if (moneyFieldLeft(m_discount))
                m_deposit->setFocus();
        });
    });
    connect(m_deposit, &QLineEdit::returnPressed, this, [this] {
        guarded([this] {
            if (moneyFieldLeft(m_deposit))
                button(SaveDocument)->setFocus();
        });
    });
}

void SalesDocumentWindow::buildLinePanel()
{
    auto *outer = new QHBoxLayout(linePanelArea());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    g->setVerticalSpacing(2);
    g->setHorizontalSpacing(4);
    m_lookUp = makeEdit(QStringLiteral("lookUp"), false, 50);
    m_lookUpBy = new QComboBox;
    m_lookUpBy->setObjectName(QStringLiteral("lookUpBy"));
    m_lookUpBy->addItems(
        {L("รหัสสินค้า", "Code", "ລະຫັດສິນຄ້າ"), L("ชื่อสินค้า", "Name", "ຊື່ສິນຄ້າ"), L("กลุ่มสินค้า", "Group", "ກຸ່ມສິນຄ້າ")});
    m_lookUpBy->setFocusPolicy(Qt::ClickFocus);
    m_proNo = makeEdit(QStringLiteral("lineCode"), true);
    m_proName = makeEdit(QStringLiteral("lineName"), true);
    m_freeName = makeEdit(QStringLiteral("freeName"), false, 50);
    m_qty = makeEdit(QStringLiteral("lineQty"), false, 14);
    m_unit = makeEdit(QStringLiteral("lineUnit"), false, 10);
    m_price = makeEdit(QStringLiteral("linePrice"), false, 14);
    m_lineDiscount = makeEdit(QStringLiteral("lineDiscount"), false, 6);
    m_lot = makeEdit(QStringLiteral("lineLot"), true);
    m_attrib2 = makeEdit(QStringLiteral("lineDetail2"), false, 40);
    m_cost = makeEdit(QStringLiteral("lineCost"), true);
    m_balance = makeEdit(QStringLiteral("lineBalance"), true);
    for (QLineEdit *e : {m_qty, m_price, m_lineDiscount, m_cost, m_balance})
        e->setAlignment(Qt::AlignRight);
    m_stockMarker = new QLabel;
    m_stockMarker->setObjectName(QStringLiteral("stockMarker"));
    m_lotButton = new QPushButton(L("เปิด Lot-S/N", "Open Lot-S/N", "ເປີດ Lot-S/N"));
    m_lotButton->setObjectName(QStringLiteral("btnLots"));
    m_oldPriceButton = new QPushButton(L("ราคาเดิม", "Old Price", "ລາຄາເດີມ"));
    m_oldPriceButton->setObjectName(QStringLiteral("btnOldPrice"));
    for (QPushButton *b : {m_lotButton, m_oldPriceButton})
        b->setAutoDefault(false);

    g->addWidget(caption(L("ข้อมูลที่ต้องการค้นหา", "Look up", "ຂໍ້ມູນທີ່ຕ້ອງການຄົ້ນຫາ")), 0, 0);
    g->addWidget(m_lookUp, 0, 1, 1, 3);
    g->addWidget(caption(L("ค้นหาโดย", "By", "ຄົ້ນຫາໂດຍ")), 0, 4);
    g->addWidget(m_lookUpBy, 0, 5);
    g->addWidget(m_stockMarker, 0, 6, 1, 2);
    g->addWidget(caption(L("รหัสสินค้า", "Code", "ລະຫັດສິນຄ້າ")), 1, 0);
    g->addWidget(m_proNo, 1, 1);
    g->addWidget(m_proName, 1, 2, 1, 2);
    g->addWidget(caption(L("ชื่อสินค้าที่ไม่มีใน Stock", "Name (not in stock)", "ຊື່ສິນຄ້າທີ່ບໍ່ມີໃນ Stock")), 1, 4, 1, 2);
    g->addWidget(m_freeName, 1, 6, 1, 2);
    g->addWidget(caption(L("จำนวน", "Qty", "ຈຳນວນ")), 2, 0);
    g->addWidget(m_qty, 2, 1);
    g->addWidget(caption(L("หน่วยนับ", "Unit", "ຫົວໜ່ວຍ")), 2, 2);
    g->addWidget(m_unit, 2, 3);
    g->addWidget(caption(L("ราคา/หน่วย", "Unit price", "ລາຄາ/ໜ່ວຍ")), 2, 4);
    g->addWidget(m_price, 2, 5);
    g->addWidget(caption(L("ลด %", "Disc %", "ຫຼຸດ %")), 2, 6);
    g->addWidget(m_lineDiscount, 2, 7);
    g->addWidget(caption(QStringLiteral("Lot No. / SN : ")), 3, 0);
    g->addWidget(m_lot, 3, 1);
    g->addWidget(caption(L("รายละเอียด 2", "Detail 2", "ລາຍລະອຽດ 2")), 3, 2);
    g->addWidget(m_attrib2, 3, 3);
    g->addWidget(caption(L("ราคาซื้อ", "Cost", "ລາຄາຊື້")), 3, 4);
    g->addWidget(m_cost, 3, 5);
    g->addWidget(caption(L("คงเหลือ", "Balance", "ຄົງເຫຼືອ")), 3, 6);
    g->addWidget(m_balance, 3, 7);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_lotButton);
    buttons->addWidget(m_oldPriceButton);
    buttons->addStretch();
    g->addLayout(buttons, 4, 0, 1, 8);
    outer->addLayout(g, 1);

    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("productPicture"));
    m_picture->setFixedSize(90, 90);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(m_picture);

    m_side = new QStackedWidget;
    m_side->setFixedWidth(230);
    m_productModel = new DocumentLinesModel(this);
    m_productModel->setColumns({{QStringLiteral("PRO_NO"), L("รหัสสินค้า", "Code", "ລະຫັດສິນຄ້າ")},
                                {QStringLiteral("PRO_NAME"), L("ชื่อสินค้า", "Name", "ຊື່ສິນຄ້າ")},
                                {QStringLiteral("PRO_GROUP"), L("กลุ่ม", "Group", "ກຸ່ມ")},
                                {QStringLiteral("PRO_BRAND"), L("ยี่ห้อ", "Brand", "ຍີ່ຫໍ້")},
                                {QStringLiteral("INVEN_NO"), L("ที่จัดเก็บ", "Location", "ບ່ອນເກັບ")}});
    m_productList = new QTableView;
    m_productList->setObjectName(QStringLiteral("productList"));
    m_productList->setModel(m_productModel);
    m_productList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_productList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_productList->verticalHeader()->hide();
    m_productList->verticalHeader()->setDefaultSectionSize(20);
    m_productList->installEventFilter(this);
    m_side->addWidget(m_productList);
    auto *lotBox = new QGroupBox(QStringLiteral("Serial Number (S/N)"));
    auto *lotLayout = new QVBoxLayout(lotBox);
    m_lotList = new QListWidget;
    m_lotList->setObjectName(QStringLiteral("lotList"));
    m_lotList->installEventFilter(this);
    lotLayout->addWidget(m_lotList);
    m_side->addWidget(lotBox);
    m_oldPricePage = new QGroupBox(L("ราคาเดิม", "Old Price", "ລາຄາເດີມ"));
    auto *opLayout = new QVBoxLayout(m_oldPricePage);
    m_oldPriceList = new QListWidget;
    m_oldPriceList->setObjectName(QStringLiteral("oldPriceList"));
    m_oldPriceList->installEventFilter(this);
    m_useOldPrice = new QPushButton(L("ใช้ราคานี้", "Use", "ໃຊ້ລາຄານີ້"));
    m_useOldPrice->setObjectName(QStringLiteral("btnUseOldPrice"));
    m_cancelOldPrice = new QPushButton(L("ยกเลิก", "Cancel", "ຍົກເລີກ"));
    m_cancelOldPrice->setObjectName(QStringLiteral("btnCancelOldPrice"));
    auto *opButtons = new QHBoxLayout;
    opButtons->addWidget(m_useOldPrice);
    opButtons->addWidget(m_cancelOldPrice);
    opLayout->addWidget(m_oldPriceList);
    opLayout->addLayout(opButtons);
    m_side->addWidget(m_oldPricePage);
    outer->addWidget(m_side);
    linePanel()->setMaximumHeight(175);

    connect(m_lookUp, &QLineEdit::returnPressed, this, [this] { guarded([this] { lookUpEntered(); }); });
    connect(m_lookUp, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int column = m_lookUpBy->currentIndex() == 1 ? 1 : (m_lookUpBy->currentIndex() == 2 ? 2 : 0);
        const auto &rows = m_productModel->rows();
        for (int i = 0; i < rows.size(); ++i) {
            const QString key = column == 0 ? QStringLiteral("PRO_NO")
                                            : (column == 1 ? QStringLiteral("PRO_NAME") : QStringLiteral("PRO_GROUP"));
            if (rows.at(i).value(key).toString().startsWith(t.trimmed(), Qt::CaseInsensitive)) {
                m_productList->selectRow(i);
                break;
            }
        }
    });
    connect(m_freeName, &QLineEdit::returnPressed, this, [this] {
        m_qty->setFocus();
        m_qty->selectAll();
    });
    connect(m_qty, &QLineEdit::returnPressed, this, [this] { guarded([this] { quantityEntered(); }); });
    connect(m_price, &QLineEdit::returnPressed, this, [this] {
        m_lineDiscount->setFocus();
        m_lineDiscount->selectAll();
    });
    connect(m_lineDiscount, &QLineEdit::returnPressed, this, [this] { button(AcceptLine)->click(); });
    connect(m_unit, &QLineEdit::returnPressed, this, [this] {
        m_price->setFocus();
        m_price->selectAll();
    });
    connect(m_attrib2, &QLineEdit::returnPressed, this, [this] { button(AcceptLine)->click(); });
    connect(m_lotButton, &QPushButton::clicked, this, [this] { guarded([this] { toggleLots(); }); });
    connect(m_lotList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *i) { guarded([&] { pickLot(i->text()); }); });
    connect(m_oldPriceButton, &QPushButton::clicked, this, [this] { guarded([this] { showOldPrices(); }); });
    connect(m_useOldPrice, &QPushButton::clicked, this, [this] { useOldPrice(); });
    connect(m_cancelOldPrice, &QPushButton::clicked, this, [this] { m_side->setCurrentWidget(m_productList); });
    connect(m_productList, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        guarded([&] {
            if (auto p =
                    m_session->findProduct(SalesDocumentSession::LookUp::Code,
                                           m_productModel->row(i.row()).value(QStringLiteral("PRO_NO")).toString()))
                loadProduct(*p);
        });
    });
}

void SalesDocumentWindow::buildCustomerPages()
{
    // Customer search page.
    m_customerPage = new QWidget;
    m_customerPage->setObjectName(QStringLiteral("customerSearch"));
    auto *v = new QVBoxLayout(m_customerPage);
    auto *row = new QHBoxLayout;
    m_custSearchBy = new QComboBox;
    m_custSearchBy->setObjectName(QStringLiteral("customerSearchBy"));
    m_custSearchBy->addItems({L("รหัส", "Code", "ລະຫັດ"), L("ชื่อ", "Name", "ຊື່")});
    m_custSearchText = makeEdit(QStringLiteral("customerSearchText"), false, 60);
    auto *use = new QPushButton(L("ใช้ข้อมูลนี้", "Use", "ໃຊ້ຂໍ້ມູນນີ້"));
    use->setObjectName(QStringLiteral("btnCustomerUse"));
    auto *back = new QPushButton(L("ยกเลิก", "Cancel", "ຍົກເລີກ"));
    back->setObjectName(QStringLiteral("btnCustomerBack"));
    row->addWidget(new QLabel(L("ค้นหาโดย", "Search by", "ຄົ້ນຫາໂດຍ")));
    row->addWidget(m_custSearchBy);
    row->addWidget(m_custSearchText, 1);
    row->addWidget(use);
    row->addWidget(back);
    v->addLayout(row);
    m_custModel = new DocumentLinesModel(this);
    m_custModel->setColumns(
        {{QStringLiteral("CUST_NO"), L("รหัส", "Code", "ລະຫັດ")}, {QStringLiteral("CUST_NAME"), L("ชื่อ", "Name", "ຊື່")}});
    m_custList = new QTableView;
    m_custList->setObjectName(QStringLiteral("customerList"));
    m_custList->setModel(m_custModel);
    m_custList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_custList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_custList->verticalHeader()->hide();
    m_custList->horizontalHeader()->setStretchLastSection(true);
    m_custList->installEventFilter(this);
    v->addWidget(m_custList, 1);
    addPage(m_customerPage);
    auto refill = [this] {
        guarded([this] {
            m_custModel->setRows(
                m_session->customerList(m_custSearchBy->currentIndex() == 1, m_custSearchText->text()));
            m_custList->resizeColumnToContents(0);
            if (m_custModel->rowCount() > 0)
                m_custList->selectRow(0);
        });
    };
    connect(m_custSearchText, &QLineEdit::textEdited, this, refill);
    connect(m_custSearchBy, &QComboBox::currentIndexChanged, this, refill);
    connect(m_custSearchText, &QLineEdit::returnPressed, this, [this] { m_custList->setFocus(); });
    connect(use, &QPushButton::clicked, this, [this] { customerSearchUse(); });
    connect(back, &QPushButton::clicked, this, [this] {
        showMainPage();
        m_custCode->setFocus();
    });
    connect(m_custList, &QTableView::doubleClicked, this, [this] { customerSearchUse(); });

    // Quick-add customer page.
    m_quickAddPage = new QWidget;
    m_quickAddPage->setObjectName(QStringLiteral("customerQuickAdd"));
    auto *form = new QFormLayout(m_quickAddPage);
    m_qaCode = makeEdit(QStringLiteral("qaCode"), false, 10);
    m_qaName = makeEdit(QStringLiteral("qaName"), false, 100);
    m_qaCard = makeEdit(QStringLiteral("qaCard"), false, 13);
    m_qaBirth = makeEdit(QStringLiteral("qaBirth"), false, 10);
    m_qaAdd1 = makeEdit(QStringLiteral("qaAdd1"), false, 80);
    m_qaAdd2 = makeEdit(QStringLiteral("qaAdd2"), false, 80);
    m_qaProvince = makeEdit(QStringLiteral("qaProvince"), false, 80);
    m_qaZip = makeEdit(QStringLiteral("qaZip"), false, 5);
    m_qaTel = makeEdit(QStringLiteral("qaTel"), false, 25);
    m_qaFax = makeEdit(QStringLiteral("qaFax"), false, 25);
    m_qaGrade = makeEdit(QStringLiteral("qaGrade"), false, 1);
    m_qaTerm = new QComboBox;
    m_qaTerm->setObjectName(QStringLiteral("qaTerm"));
    m_qaTerm->addItems(SalesDocumentSession::termList(AppContext::instance().screenLanguage));
    form->addRow(L("รหัสลูกค้า", "Code", "ລະຫັດລູກຄ້າ"), m_qaCode);
    form->addRow(L("ชื่อลูกค้า", "Name", "ຊື່ລູກຄ້າ"), m_qaName);
    form->addRow(L("เลขบัตรประชาชน", "Id card", "ເລກບັດປະຈຳຕົວ"), m_qaCard);
    form->addRow(L("วันเกิด", "Birth date", "ວັນເກີດ"), m_qaBirth);
    form->addRow(L("ที่อยู่", "Address", "ທີ່ຢູ່"), m_qaAdd1);
    form->addRow(QString(), m_qaAdd2);
    form->addRow(L("จังหวัด", "Province", "ແຂວງ"), m_qaProvince);
    form->addRow(L("รหัสไปรษณีย์", "Post code", "ລະຫັດໄປສະນີ"), m_qaZip);
    form->addRow(L("โทร.", "Tel.", "ໂທ."), m_qaTel);
    form->addRow(QStringLiteral("Fax"), m_qaFax);
    form->addRow(L("เกรด", "Grade", "ເກຣດ"), m_qaGrade);
    form->addRow(L("การชำระเงิน", "Credit", "ການຊຳລະເງິນ"), m_qaTerm);
    auto *qaButtons = new QHBoxLayout;
    auto *qaSave = new QPushButton(L("กลับ / บันทึกเข้าระบบ", "Back / Save", "ກັບ / ບັນທຶກເຂົ້າລະບົບ"));
    qaSave->setObjectName(QStringLiteral("btnQuickAddSave"));
    auto *qaBack = new QPushButton(L("กลับ/ไม่บันทึก", "Back / Don't save", "ກັບ/ບໍ່ບັນທຶກ"));
    qaBack->setObjectName(QStringLiteral("btnQuickAddBack"));
    qaButtons->addWidget(qaSave);
    qaButtons->addWidget(qaBack);
    qaButtons->addStretch();
    form->addRow(qaButtons);
    addPage(m_quickAddPage);
    const QList<QLineEdit *> chain = {m_qaCode,     m_qaName, m_qaCard, m_qaBirth, m_qaAdd1, m_qaAdd2,
                                      m_qaProvince, m_qaZip,  m_qaTel,  m_qaFax,   m_qaGrade};
    for (int i = 0; i + 1 < chain.size(); ++i)
        connect(chain.at(i), &QLineEdit::returnPressed, chain.at(i + 1),
                [next = chain.at(i + 1)] { next->setFocus(); });
    connect(m_qaGrade, &QLineEdit::returnPressed, qaSave, [qaSave] { qaSave->setFocus(); });
    connect(qaSave, &QPushButton::clicked, this, [this] { guarded([this] { quickAddSave(); }); });
    connect(qaBack, &QPushButton::clicked, this, [this] {
        showMainPage();
        m_custCode->setFocus();
    });
}

void SalesDocumentWindow::buildPrintButtons()
{
    if (m_kind == 2) {
        m_prints << addPrintButton(L("ใบส่งสิน&ค้า/ใบกำกับ", "Invoice", "ໃບສົ່ງສິນຄ້າ/ໃບກຳກັບ"),
                                   QStringLiteral("btnPrintDelivery"), [this] { print(PrintKind::DeliveryNote); });
        m_prints << addPrintButton(L("ใบเสร็&จ/ใบกำกับ", "Receipt Tax", "ໃບຮັບເງິນ/ໃບກຳກັບ"),
                                   QStringLiteral("btnPrintReceipt"), [this] { print(PrintKind::Receipt); });
        m_prints << addPrintButton(L("เอกสารชุด", "Suite", "ເອກະສານຊຸດ"), QStringLiteral("btnPrintSet"),
                                   [this] { print(PrintKind::DocumentSet); });
    } else {
        m_prints << addPrintButton(L("ใบส่งของ", "Invoice", "ໃບສົ່ງເຄື່ອງ"), QStringLiteral("btnPrintDelivery"),
                                   [this] { print(PrintKind::DeliveryNote); });
        m_prints << addPrintButton(L("ใบเสร็จ", "Receive", "ໃບຮັບເງິນ"), QStringLiteral("btnPrintReceipt"),
                                   [this] { print(PrintKind::Receipt); });
    }
    const Qt::Key keys[] = {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8};
    for (int i = 0; i < m_prints.size(); ++i) {
        QPushButton *b = m_prints.at(i);
        auto *s = new QShortcut(QKeySequence(keys[i]), this);
        connect(s, &QShortcut::activated, b, [b] {
            if (b->isEnabled() && b->isVisibleTo(b->window()))
                b->click();
        });
        b->setToolTip(QKeySequence(keys[i]).toString(QKeySequence::NativeText));
    }
    auto *del = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), this);
    connect(del, &QShortcut::activated, this, [this] {
        QPushButton *b = button(DeleteDocument);
        if (b->isEnabled() && b->isVisibleTo(this))
            b->click();
    });
}

// --- documents -------------------------------------------------------------------------------

QStringList SalesDocumentWindow::documentNumbers()
{
    return m_session->numbers();
}

void SalesDocumentWindow::showDocument(const QString &number)
{
    std::optional<SalesHeader> h;
    QList<SalesLine> lines;
    if (!number.isEmpty()) {
        h = m_session->load(number);
        if (h)
            lines = m_session->lines(number);
    }
    m_header = h.value_or(SalesHeader());
    m_lines = lines;
    fillHeader();
    reloadLines();
}

void SalesDocumentWindow::fillHeader()
{
    m_number->setText(m_header.invNo);
    m_date->setText(m_header.invDate);
    m_time->setText(m_header.invTime);
    fillCustomer();
    const QSignalBlocker block(m_term);
    m_term->setCurrentIndex(m_header.term);
    m_due->setText(m_header.stored ? m_header.row.value(QStringLiteral("DUE_DATE")).toString().trimmed()
                                   : SalesDocumentSession::dueDate(m_header.invDate, m_header.term));
    m_sales->setCurrentText(m_header.saleName);
    m_ref->setText(m_header.refOrder);
    m_discount->setText(m_kind == 2 ? QStringLiteral("0.00")
                                    : plain2(Money::fromText(m_header.discountText).value_or(Money())));
    m_deposit->setText(plain2(Money::fromText(m_header.depositText).value_or(Money())));
    showTotals();
}

void SalesDocumentWindow::fillCustomer()
{
    const SalesCustomer &c = m_header.customer;
    m_custCode->setText(c.code);
    m_custName->setText(c.name);
    m_address->setText(QStringList{c.add1, c.add2}.join(QLatin1Char(' ')).trimmed());
    m_province->setText(c.add4);
    m_zip->setText(c.zip);
    m_tel->setText(c.tel);
    m_fax->setText(c.fax);
    m_attn->setText(c.attn);
    m_card->setText(c.card);
    m_grade->setText(c.group);
}

void SalesDocumentWindow::showTotals()
{
    BillTotals t = m_header.totals;
    Money after = m_header.afterDiscount;
    if (mode() != RegisterMode::Normal) {
        // While the header is being written the totals follow the typed discount.
        const Money typedDiscount = Money::fromText(m_discount->text()).value_or(Money());
        t = m_session->compute(m_lines, typedDiscount < Money() ? Money() : typedDiscount);
        after = m_lines.isEmpty() ? Money() : t.total - t.discount;
    }
    Q_UNUSED(after);
    const QString mask = m_kind == 2 ? QStringLiteral("#,##0.00") : QStringLiteral("##,###,##0.00");
    m_total->setText(FormatFloat(mask, t.total));
    m_vat->setText(FormatFloat(mask, t.tax));
    m_grand->setText(FormatFloat(mask, t.sumTotal));
    const Money deposit = Money::fromText(m_deposit->text()).value_or(Money());
    const Money owing = t.sumTotal - deposit;
    m_owing->setText(FormatFloat(mask, owing));
    const QString lang = AppContext::instance().billLanguage;
    const double grand = t.sumTotal.round2().toDouble();
    m_words->setText(lang == QLatin1String("1")   ? AmountInWordsEnglish(grand)
                     : lang == QLatin1String("2") ? AmountInWordsLao(grand)
                                                  : AmountInWordsThai(grand));
}

void SalesDocumentWindow::reloadLines(int select)
{
    if (m_header.stored) {
        m_lines = m_session->lines(m_header.invNo);
        if (auto h = m_session->load(m_header.invNo)) {
            if (mode() == RegisterMode::Normal) {
                m_header.totals = h->totals;
                m_header.afterDiscount = h->afterDiscount;
            }
            m_header.row = h->row;
        }
    } else {
        m_lines.clear();
    }
    QList<QVariantMap> rows;
    for (const SalesLine &l : m_lines)
        rows << l.toRow();
    setLineRows(rows, select);
    showTotals();
}

bool SalesDocumentWindow::newDocument()
{
    m_header = m_session->startNew(QDateTime::currentDateTime());
    m_lines.clear();
    m_header.term = -1;
    fillHeader();
    m_sales->clear();
    m_sales->addItems(m_session->salespersonNames());
    m_sales->setCurrentText(m_header.saleName);
    m_discount->setText(QStringLiteral("0.00"));
    m_deposit->setText(QStringLiteral("0.00"));
    setLineRows({});
    // The customer and then the salesperson are chosen from their registers.
    Chooser &choose = chooserSlot();
    auto run = [&](const QString &which) -> std::optional<QVariantMap> {
        if (choose)
            return choose(this, which);
        if (which == QLatin1String("customer")) {
            CustomerRegisterWindow w(this);
            return w.runChoosing(QStringLiteral("2"));
        }
        SalesPersonRegisterWindow w(this);
        return w.runChoosing(QStringLiteral("2"));
    };
    if (const auto row = run(QStringLiteral("customer")))
        chooseCustomerRow(*row);
    if (const auto row = run(QStringLiteral("salesperson"))) {
        const QString name = row->value(QStringLiteral("SALE_NAME")).toString().trimmed();
        if (!name.isEmpty())
            m_sales->setCurrentText(name);
    }
    if (m_session->skinRent())
        tell(SalesDocumentSession::saveHintMessage());
    m_custCode->setFocus();
    return true;
}

bool SalesDocumentWindow::editDocument()
{
    if (!m_header.stored)
        return false;
    m_sales->clear();
    m_sales->addItems(m_session->salespersonNames());
    m_sales->setCurrentText(m_header.saleName);
    m_date->setFocus();
    return true;
}

void SalesDocumentWindow::readHeaderFields()
{
    m_header.invDate = m_date->text().trimmed();
    m_header.saleName = m_sales->currentText().trimmed();
    m_header.refOrder = m_ref->text();
    m_header.term = m_term->currentIndex();
    m_header.discountText = m_kind == 2 ? QStringLiteral("0") : m_discount->text();
    m_header.depositText = m_deposit->text();
}

bool SalesDocumentWindow::saveDocument()
{
    SalesHeader draft = m_header;
    const SalesHeader keep = m_header;
    m_header.invDate = m_date->text().trimmed();
    readHeaderFields();
    draft = m_header;
    m_header = keep;
    const bool wasNew = !draft.stored;
    const SalesDocumentSession::SaveResult r = m_session->save(draft, QDateTime::currentDateTime());
    if (!r.ok()) {
        tellAll(SalesDocumentSession::messages(r));
        if (r.status == SalesDocumentSession::SaveStatus::TooLarge && r.field == AmountLimit::Field::Deposit)
            m_deposit->setFocus();
        else if (r.status == SalesDocumentSession::SaveStatus::NoTerm
                 || r.status == SalesDocumentSession::SaveStatus::NoTermNoCustomer)
            m_term->setFocus();
        else if (r.status == SalesDocumentSession::SaveStatus::DateInvalid
                 || r.status == SalesDocumentSession::SaveStatus::CreditAndDateInvalid)
            m_date->setFocus();
        else if (r.status == SalesDocumentSession::SaveStatus::NotNumber
                 || r.status == SalesDocumentSession::SaveStatus::DiscountOverTotal
                 || r.status == SalesDocumentSession::SaveStatus::TooLarge)
            m_discount->setFocus();
        return false;
    }
    m_header = draft;
    if (wasNew && m_session->skinRent())
        tell(SalesDocumentSession::addProductHintMessage());
    return true;
}

void SalesDocumentWindow::cancelDocument()
{
    m_header = SalesHeader();
    m_lines.clear();
}

bool SalesDocumentWindow::deleteDocument()
{
    if (!m_header.stored)
        return false;
    if (Prompter::instance().ask(SalesDocumentSession::deleteDocumentQuestion()) != Prompter::Answer::Yes)
        return false;
    const SalesDocumentSession::LineResult r = m_session->deleteDocument(m_header.invNo);
    if (!r.ok()) {
        tell(SalesDocumentSession::message(r));
        return false;
    }
    tell(SalesDocumentSession::deletedMessage());
    return true;
}

// --- header fields ---------------------------------------------------------------------------

void SalesDocumentWindow::chooseCustomerRow(const QVariantMap &row)
{
    QVariantMap upper;
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        upper.insert(it.key().toUpper(), it.value());
    const QString code = upper.value(QStringLiteral("CUST_NO")).toString().trimmed();
    std::optional<SalesCustomer> c = m_session->customerByCode(code);
    if (!c)
        c = SalesDocumentSession::customerFromRow(upper);
    SalesDocumentSession::applyCustomer(m_header, *c);
    fillCustomer();
    const QSignalBlocker block(m_term);
    m_term->setCurrentIndex(m_header.term);
    m_due->setText(SalesDocumentSession::dueDate(m_date->text(), m_header.term));
}

void SalesDocumentWindow::customerEntered()
{
    if (mode() == RegisterMode::Normal)
        return;
    const QString code = m_custCode->text().trimmed();
    if (code.isEmpty()) {
        openCustomerSearch();
        return;
    }
    if (code == QLatin1String("+")) {
        openQuickAdd();
        return;
    }
    const std::optional<SalesCustomer> c = m_session->customerByCode(code);
    if (!c) {
        tell(SalesDocumentSession::notFoundCustomerMessage());
        m_custCode->clear();
        return;
    }
    m_header.invDate = m_date->text();
    SalesDocumentSession::applyCustomer(m_header, *c);
    fillCustomer();
    const QSignalBlocker block(m_term);
    m_term->setCurrentIndex(m_header.term);
    m_due->setText(SalesDocumentSession::dueDate(m_date->text(), m_header.term));
    m_sales->setFocus();
    m_sales->lineEdit()->selectAll();
}

void SalesDocumentWindow::phoneEntered()
{
    if (mode() == RegisterMode::Normal)
        return;
    const std::optional<SalesCustomer> c = m_session->customerByPhone(m_tel->text());
    if (!c) {
        tell(SalesDocumentSession::notFoundPhoneMessage());
        return;
    }
    SalesDocumentSession::applyCustomer(m_header, *c);
    fillCustomer();
    const QSignalBlocker block(m_term);
    m_term->setCurrentIndex(m_header.term);
    m_due->setText(SalesDocumentSession::dueDate(m_date->text(), m_header.term));
    m_sales->setFocus();
}

void SalesDocumentWindow::openCustomerSearch()
{
    m_custSearchText->clear();
    m_custModel->setRows(m_session->customerList(m_custSearchBy->currentIndex() == 1, QString()));
    m_custList->resizeColumnToContents(0);
    if (m_custModel->rowCount() > 0)
        m_custList->selectRow(0);
    showPage(m_customerPage);
    m_custSearchText->setFocus();
}

void SalesDocumentWindow::customerSearchUse()
{
    const QModelIndex i = m_custList->currentIndex();
    if (!i.isValid())
        return;
    const QString code = m_custModel->row(i.row()).value(QStringLiteral("CUST_NO")).toString();
    showMainPage();
    m_custCode->setText(code);
    guarded([this] { customerEntered(); });
}

void SalesDocumentWindow::openQuickAdd()
{
    for (QLineEdit *e : {m_qaCode, m_qaName, m_qaCard, m_qaBirth, m_qaAdd1, m_qaAdd2, m_qaProvince, m_qaZip, m_qaTel,
                         m_qaFax, m_qaGrade})
        e->clear();
    m_qaGrade->setText(QStringLiteral("A"));
    m_qaTerm->setCurrentIndex(0);
    CustomerRegister reg(database());
    m_qaCode->setText(reg.nextCode());
    showPage(m_quickAddPage);
    m_qaCode->setFocus();
    m_qaCode->selectAll();
}

void SalesDocumentWindow::quickAddSave()
{
    CustomerRegister reg(database());
    const QString language = AppContext::instance().screenLanguage;
    CustomerEntry e = CustomerRegister::newEntry(QDate::currentDate(), language);
    e.code = m_qaCode->text().trimmed();
    e.name = m_qaName->text().trimmed();
    e.card = m_qaCard->text().trimmed();
    e.add1 = m_qaAdd1->text().trimmed();
    e.add2 = m_qaAdd2->text().trimmed();
    e.add4 = m_qaProvince->text().trimmed();
    e.zip = m_qaZip->text().trimmed();
    e.tel = m_qaTel->text().trimmed();
    e.fax = m_qaFax->text().trimmed();
    e.grade = m_qaGrade->text().trimmed().isEmpty() ? QStringLiteral("A") : m_qaGrade->text().trimmed();
    // The credit is stored as the Thai label of the one payment-term table ("สด" when none).
    e.credit = PaymentTermLabelsThai().value(qMax(0, m_qaTerm->currentIndex()));
    const RegisterSaveOutcome out = reg.save(RegisterMode::Add, QString(), e, language);
    if (!out.saved()) {
        using S = RegisterSaveOutcome::Status;
        tell(out.status == S::Duplicate   ? CustomerRegister::duplicateMessage()
             : out.status == S::EmptyCode ? CustomerRegister::emptyCodeMessage()
             : out.status == S::BadCredit ? CustomerRegister::creditMessage()
             : out.status == S::BadGrade  ? CustomerRegister::gradeMessage()
                                          : Database::failureMessage(out.busy, CustomerRegister::saveFailedMessage()));
        m_qaCode->setFocus();
        return;
    }
    showMainPage();
    m_custCode->setText(e.code);
    customerEntered();
}

void SalesDocumentWindow::termChanged()
{
    m_due->setText(SalesDocumentSession::dueDate(m_date->text(), m_term->currentIndex()));
}

bool SalesDocumentWindow::moneyFieldLeft(QLineEdit *field)
{
    if (field->isReadOnly())
        return true;
    const std::optional<Money> m =
        Money::fromText(field->text().trimmed().isEmpty() ? QStringLiteral("0") : field->text());
    if (!m) {
        tell(SalesDocumentSession::dataErrorMessage());
        field->setText(QStringLiteral("0.00"));
        field->setFocus();
        field->selectAll();
        showTotals();
        return false;
    }
    field->setText(plain2(*m < Money() ? Money() : *m));
    showTotals();
    return true;
}

// --- lines -----------------------------------------------------------------------------------

void SalesDocumentWindow::showDraft()
{
    const SalesLineDraft &d = m_draft;
    m_proNo->setText(d.proNo);
    m_proName->setText(d.freeText ? QString() : d.proName);
    m_freeName->setText(d.freeText ? d.proName : QString());
    m_freeName->setEnabled(d.freeText && m_draft.editAuto == 0);
    m_qty->setText(d.quantityText.isEmpty() ? QStringLiteral("1")
                                            : quantityText(Money::fromText(d.quantityText).value_or(Money())));
    m_unit->setText(d.unit);
    m_price->setText(plain2(Money::fromText(d.priceText).value_or(Money())));
    m_lineDiscount->setText(quantityText(Money::fromText(d.discountText).value_or(Money())));
    m_lot->setText(d.attrib);
    m_attrib2->setText(d.attrib2);
    m_cost->setText(plain2(d.sPrice));
    m_balance->setText(quantityText(m_session->balanceOf(d)));
    m_stockMarker->setText(d.cutStock == QLatin1String("1") ? QStringLiteral("  <Update Stock>")
                                                            : QStringLiteral("  <Not Update Stock>"));
    showProductPicture(d.proNo);
}

void SalesDocumentWindow::readDraft()
{
    if (m_draft.freeText)
        m_draft.proName = m_freeName->text();
    m_draft.quantityText = m_qty->text();
    m_draft.unit = m_unit->text().trimmed();
    m_draft.priceText = m_price->text();
    m_draft.discountText = m_lineDiscount->text();
    m_draft.attrib2 = m_attrib2->text();
}

void SalesDocumentWindow::showProductPicture(const QString &code)
{
    m_picture->clear();
    const QString folder = Paths::programFolder() + QStringLiteral("picture/");
    QString file;
    const QString c = code.trimmed();
    if (!c.isEmpty() && !c.contains(u'/') && !c.contains(u'\\') && !c.contains(QLatin1String("..")))
        file = folder + c + QStringLiteral(".jpg");
    QPixmap pm;
    if (file.isEmpty() || !pm.load(file))
        pm.load(folder + QStringLiteral("temp.jpg"));
    if (!pm.isNull())
        m_picture->setPixmap(pm.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool SalesDocumentWindow::newLine()
{
    if (!m_header.stored)
        return false;
    m_product.reset();
    m_draft = SalesLineDraft();
    m_draft.discountText = m_header.customer.discount.toString();
    showDraft();
    m_balance->clear();
    m_stockMarker->clear();
    m_lookUp->clear();
    if (m_productModel->rowCount() == 0) {
        m_productModel->setRows(m_session->productList());
        m_productList->resizeColumnsToContents();
    }
    m_side->setCurrentWidget(m_productList);
    m_lookUp->setFocus();
    return true;
}

bool SalesDocumentWindow::editLine(int row)
{
    if (m_lines.isEmpty()) {
        tell(SalesDocumentSession::noLineToEditMessage());
        return false;
    }
    if (row < 0 || row >= m_lines.size())
        row = int(m_lines.size()) - 1;
    const SalesLine &line = m_lines.at(row);
    if (line.proNo.isEmpty()) {
        tell(SalesDocumentSession::freeLineNotEditableMessage());
        return false;
    }
    m_draft = m_session->draftOf(line);
    m_product = m_session->findProduct(SalesDocumentSession::LookUp::Code, line.proNo);
    m_lookUp->setText(line.proNo);
    showDraft();
    m_side->setCurrentWidget(m_productList);
    m_qty->setFocus();
    m_qty->selectAll();
    return true;
}

void SalesDocumentWindow::deleteLine(int row)
{
    if (m_lines.isEmpty()) {
        tell(SalesDocumentSession::noLineToDeleteMessage());
        return;
    }
    if (row < 0 || row >= m_lines.size())
        return;
    if (Prompter::instance().ask(SalesDocumentSession::deleteQuestion()) != Prompter::Answer::Yes)
        return;
    const SalesDocumentSession::LineResult r = m_session->deleteLine(m_header, m_lines.at(row).lineAuto);
    if (!r.ok()) {
        tell(r.status == SalesDocumentSession::LineStatus::Busy || r.status == SalesDocumentSession::LineStatus::Failed
                 ? Lang::pick(QStringLiteral("ไม่สามารถดำเนินการได้...กดแก้ไช แล้วทำรายการนี้ใหม่..."),
                              QStringLiteral("Not Complete ... Try again."),
                              QStringLiteral("ບໍ່ສາມາດດຳເນີນການໄດ້... ລອງໃໝ່ອີກຄັ້ງ..."))
                 : SalesDocumentSession::message(r));
        return;
    }
    tell(SalesDocumentSession::deletedMessage());
    reloadLines(qMax(0, row - 1));
}

void SalesDocumentWindow::lookUpEntered()
{
    const QString t = m_lookUp->text().trimmed();
    if (t.isEmpty()) {
        if (m_draft.editAuto > 0)
            return;
        m_product.reset();
        m_draft = SalesDocumentSession::freeDraft();
        showDraft();
        m_balance->setText(QStringLiteral("0"));
        m_freeName->setFocus();
        return;
    }
    const auto by = m_lookUpBy->currentIndex() == 1   ? SalesDocumentSession::LookUp::Name
                    : m_lookUpBy->currentIndex() == 2 ? SalesDocumentSession::LookUp::Group
                                                      : SalesDocumentSession::LookUp::Code;
    if (by == SalesDocumentSession::LookUp::Code && m_draft.editAuto == 0) {
        // A scale label gives its product with the label's quantity and price.
        SalesDocumentSession::LabelDraft label = m_session->labelDraft(t, m_header, m_header.customer.discount);
        if (label.status == ScaleLabel::Reading::Status::Read) {
            readDraft();
            const QString keepAttrib2 = m_draft.attrib2;
            m_product = label.product;
            m_draft = label.draft;
            m_draft.attrib2 = keepAttrib2;
            m_lookUp->setText(m_draft.proNo);
            showDraft();
            m_qty->setFocus();
            m_qty->selectAll();
            return;
        }
        if (label.status != ScaleLabel::Reading::Status::NotLabel) {
            tell(label.message);
            m_lookUp->selectAll();
            return;
        }
    }
    const std::optional<SalesProduct> p = m_session->findProduct(by, t);
    if (!p) {
        tell(SalesDocumentSession::productNotFoundMessage());
        m_lookUp->selectAll();
        return;
    }
    loadProduct(*p);
}

void SalesDocumentWindow::loadProduct(const SalesProduct &product)
{
    if (m_draft.editAuto > 0) {
        if (product.proNo.compare(m_draft.proNo, Qt::CaseInsensitive) != 0) {
            tell(SalesDocumentSession::changeProductMessage());
            return;
        }
        m_qty->setFocus();
        m_qty->selectAll();
        return;
    }
    readDraft();
    m_product = product;
    const QString keepAttrib2 = m_draft.attrib2;
    m_draft = m_session->draftFor(product, m_header, m_header.customer.discount);
    m_draft.attrib2 = keepAttrib2;
    m_lookUp->setText(product.proNo);
    showDraft();
    m_qty->setFocus();
    m_qty->selectAll();
}

void SalesDocumentWindow::quantityEntered()
{
    // A new line is priced again for the quantity typed (price levels by quantity).
    if (m_product && m_draft.editAuto == 0) {
        if (const std::optional<Money> q = Money::fromText(m_qty->text()); q && *q > Money()) {
            m_draft.priceText =
                m_session->unitPriceFor(*m_product, m_draft.attrib, *q, m_header.customer.group).round2().toString();
            m_price->setText(plain2(Money::fromText(m_draft.priceText).value_or(Money())));
        }
    }
    m_price->setFocus();
    m_price->selectAll();
}

bool SalesDocumentWindow::acceptLine()
{
    readDraft();
    const bool adding = m_draft.editAuto == 0;
    const SalesDocumentSession::LineResult r = m_session->acceptLine(m_header, m_draft, QDate::currentDate());
    if (!r.ok()) {
        tell(SalesDocumentSession::message(r));
        if (r.status == SalesDocumentSession::LineStatus::NoProduct)
            m_lookUp->setFocus();
        else if (r.status == SalesDocumentSession::LineStatus::TooLarge && r.field == AmountLimit::Field::UnitPrice)
            m_price->setFocus();
        else
            m_qty->setFocus();
        return false;
    }
    int select = -1;
    if (!adding) {
        for (int i = 0; i < m_lines.size(); ++i)
            if (m_lines.at(i).lineAuto == m_draft.editAuto)
                select = i;
    }
    reloadLines(select);
    if (adding) {
        // The panel stays open for the next line.
        m_product.reset();
        m_draft = SalesLineDraft();
        m_draft.discountText = m_header.customer.discount.toString();
        showDraft();
        m_balance->clear();
        m_stockMarker->clear();
        m_lot->clear();
        m_lookUp->clear();
        m_lookUp->setFocus();
    }
    return true;
}

void SalesDocumentWindow::lineClosed()
{
    m_draft = SalesLineDraft();
    m_product.reset();
    m_side->setCurrentWidget(m_productList);
    m_lotButton->setText(L("เปิด Lot-S/N", "Open Lot-S/N", "ເປີດ Lot-S/N"));
}

void SalesDocumentWindow::toggleLots()
{
    if (m_side->currentWidget() != m_productList && m_side->currentWidget() != m_oldPricePage) {
        m_side->setCurrentWidget(m_productList);
        m_lotButton->setText(L("เปิด Lot-S/N", "Open Lot-S/N", "ເປີດ Lot-S/N"));
        return;
    }
    if (m_draft.proNo.isEmpty())
        return;
    m_lotList->clear();
    const QStringList lots = m_session->lots(m_draft.proNo);
    m_lotList->addItems(lots);
    const int at = int(lots.indexOf(m_draft.attrib));
    m_lotList->setCurrentRow(at >= 0 ? at : 0);
    m_side->setCurrentIndex(1);
    m_lotButton->setText(L("ปิด Lot-S/N", "Close Lot-S/N", "ປິດ Lot-S/N"));
    m_lotList->setFocus();
}

void SalesDocumentWindow::pickLot(const QString &lot)
{
    m_session->pickLot(m_draft, lot, m_product ? m_product->buyPrice : Money());
    if (m_product && m_draft.editAuto == 0) {
        const Money q = Money::fromText(m_qty->text()).value_or(Money::fromUnits(Money::Scale));
        m_draft.priceText =
            m_session->unitPriceFor(*m_product, m_draft.attrib, q, m_header.customer.group).round2().toString();
    } else {
        m_draft.priceText = m_price->text();
    }
    m_draft.quantityText = m_qty->text();
    m_draft.discountText = m_lineDiscount->text();
    showDraft();
    m_side->setCurrentWidget(m_productList);
    m_lotButton->setText(L("เปิด Lot-S/N", "Lot No-S/N", "ເປີດ Lot-S/N"));
    m_qty->setFocus();
    m_qty->selectAll();
}

void SalesDocumentWindow::showOldPrices()
{
    if (m_draft.proNo.isEmpty())
        return;
    m_oldPriceList->clear();
    for (const Money &m : m_session->oldPrices(m_draft.proNo, m_header.customer.code))
        m_oldPriceList->addItem(plain2(m));
    m_oldPriceList->setCurrentRow(0);
    m_side->setCurrentWidget(m_oldPricePage);
    m_oldPriceList->setFocus();
}

void SalesDocumentWindow::useOldPrice()
{
    if (QListWidgetItem *i = m_oldPriceList->currentItem())
        m_price->setText(i->text());
    m_side->setCurrentWidget(m_productList);
    m_price->setFocus();
    m_price->selectAll();
}

// --- search, print, state --------------------------------------------------------------------

QStringList SalesDocumentWindow::searchChoices() const
{
    return {L("เลขใบสำคัญ", "Number", "ເລກທີ"), L("ชื่อ", "Name", "ຊື່"), L("วันที่", "Date", "ວັນທີ"), L("เวลา ", "Time", "ເວລາ"),
            L("จำนวนเงิน", "Amount", "ຈຳນວນເງິນ")};
}

QList<DocumentLinesModel::Column> SalesDocumentWindow::searchColumns() const
{
    return {{QStringLiteral("INV_NO"), L("เลขใบสำคัญ", "Number", "ເລກທີ")},
            {QStringLiteral("CUST_NAME"), L("ชื่อ", "Name", "ຊື່")},
            {QStringLiteral("INV_DATE"), L("วันที่", "Date", "ວັນທີ")},
            {QStringLiteral("INV_TIME"), L("เวลา", "Time", "ເວລາ")},
            {QStringLiteral("SUM_TOTAL"), L("จำนวนเงิน", "Amount", "ຈຳນວນເງິນ"), DocumentLinesModel::Format::Amount}};
}

QList<QVariantMap> SalesDocumentWindow::searchDocuments(int choice, const QString &text, bool all)
{
    return m_session->search(choice, text, all);
}

void SalesDocumentWindow::print(int printKind)
{
    if (!m_header.stored)
        return;
    DocumentPrinter printer(database());
    printer.printSale(m_header.invNo, printKind);
}

void SalesDocumentWindow::updateWidgets()
{
    if (!m_number)
        return;
    const bool writing = mode() != RegisterMode::Normal;
    m_date->setReadOnly(!writing);
    m_custCode->setReadOnly(!writing);
    m_tel->setReadOnly(!writing);
    m_ref->setReadOnly(!writing);
    m_term->setEnabled(writing);
    m_sales->setEnabled(writing);
    m_discount->setReadOnly(!writing || m_kind == 2);
    m_deposit->setReadOnly(!writing);
    for (QLineEdit *e : {m_date, m_custCode, m_tel, m_ref, m_discount, m_deposit})
        e->setFocusPolicy(e->isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
    // The receipt is printed only from a stored document.
    if (m_prints.size() > 1 && mode() == RegisterMode::Add)
        m_prints.at(1)->setEnabled(false);
}

bool SalesDocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && (watched == m_sales || watched == m_sales->lineEdit())) {
            m_ref->setFocus();
            return true;
        }
        if (enter && watched == m_term) {
            if (m_kind == 1)
                m_discount->setFocus();
            else
                m_deposit->setFocus();
            return true;
        }
        if (enter && watched == m_custList) {
            customerSearchUse();
            return true;
        }
        if (enter && watched == m_lotList) {
            if (QListWidgetItem *i = m_lotList->currentItem())
                guarded([&] { pickLot(i->text()); });
            return true;
        }
        if (enter && watched == m_oldPriceList) {
            useOldPrice();
            return true;
        }
        if (enter && watched == m_productList) {
            const QModelIndex i = m_productList->currentIndex();
            if (i.isValid())
                guarded([&] {
                    if (auto p = m_session->findProduct(
                            SalesDocumentSession::LookUp::Code,
                            m_productModel->row(i.row()).value(QStringLiteral("PRO_NO")).toString()))
                        loadProduct(*p);
                });
            return true;
        }
    }
    return DocumentWindowFrame::eventFilter(watched, event);
}
