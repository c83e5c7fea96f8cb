/*
 * Runs the sales-document window, either a delivery order (kind 1) or a tax invoice (kind 2),
 * built on DocumentWindowFrame. The window supplies the document and line steps (newDocument,
 * saveDocument, newLine, acceptLine and the rest), and every rule and database access goes through
 * SalesDocumentSession. The open header lives in m_header and its lines in m_lines. The session
 * holds a pointer to m_header and SalesLinePanel holds a reference to it, so both see changes made
 * here. Header fields go into the header only on save. showTotals recomputes from the typed
 * discount while writing and shows the stored totals otherwise.
 */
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
#include "registers/ui/CustomerRegisterWindow.h"
#include "registers/ui/SalesPersonRegisterWindow.h"
#include "rows/DocumentLinesModel.h"
#include "sales/ui/SalesCaptions.h"
#include "sales/ui/SalesCustomerPages.h"
#include "sales/ui/SalesFields.h"
#include "sales/ui/SalesLinePanel.h"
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

// Function-local statics hold the chooser and the set picker shared by every window. setChooser
// and setSetPicker replace them. While one is empty, the window falls back to the register windows
// or to a not-available message.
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
} // namespace

void SalesDocumentWindow::setChooser(Chooser chooser)
{
    chooserSlot() = std::move(chooser);
}

void SalesDocumentWindow::setSetPicker(SetPicker picker)
{
    setPickerSlot() = std::move(picker);
}

// A kind of 1 or 2 is kept as given. Any other value follows AppContext::documentMode, where 2
// gives a tax invoice and anything else gives 1. For example, kind 0 with documentMode 3 gives
// kind 1.
SalesDocumentWindow::SalesDocumentWindow(QWidget *parent, int kind)
    : DocumentWindowFrame(QStringLiteral("mobile"), parent)
    , m_kind(kind == 1 || kind == 2 ? kind : (AppContext::instance().documentMode == 2 ? 2 : 1))
{
    // The session is created before the build calls because the line panel and the customer pages
    // take references to it.
    m_session = std::make_unique<SalesDocumentSession>(database(), m_kind);
    // The session keeps this pointer to m_header. The destructor sets it back to null.
    m_session->setOpenDocument(&m_header);
    setWindowTitle(m_kind == 2 ? Lang::pick("ขายสินค้าโดย ใบกำกับภาษี  TAX INVOICE ", "TAX INVOICE ",
                                            "ຂາຍສິນຄ້າໂດຍ ໃບກຳກັບພາສີ  TAX INVOICE ")
                               : Lang::pick("ขายสินค้าโดย ใบส่งของ ชั่วคราว  DELIVERY  ORDER", "Temp  DELIVERY  ORDER",
                                            "ຂາຍສິນຄ້າໂດຍ ໃບສົ່ງເຄື່ອງ ຊົ່ວຄາວ  DELIVERY  ORDER"));
    resize(ScreenFit::largestClient());
    buildHeader();
    buildLinePanel();
    buildTotals();
    // The customer pages call back with a code: it is put into the code field and run through
    // customerEntered, exactly as if it had been typed. Leaving the pages without a customer
    // returns focus to the code field.
    m_customerPages = new SalesCustomerPages(
        *this, *m_session,
        [this](const QString &code) {
            m_custCode->setText(code);
            guarded([this] { customerEntered(); });
        },
        [this] { m_custCode->setFocus(); });
    buildPrintButtons();
    offerDocumentDelete(true);
    // Product sets are added through the registered picker, which works on the session directly.
    // The lines are reloaded in either branch, so the grid shows whatever the picker added.
    addLineButton(Lang::pick("เพิ่มสินค้าจัดชุด", "Add_Suit", "ເພີ່ມສິນຄ້າຈັດຊຸດ"), QStringLiteral("btnAddSuit"), [this] {
        if (SetPicker &picker = setPickerSlot()) {
            picker(this, *m_session);
        } else {
            tell(Lang::pick("ชุดสินค้ายังไม่พร้อมใช้งาน...", "Product sets are not available yet...", "ຊຸດສິນຄ້າຍັງບໍ່ພ້ອມໃຊ້ງານ..."));
        }
        reloadLines();
    });

    linesModel()->setColumns({
        {QStringLiteral("PRO_NO"), SalesCaptions::productCode()},
        {QStringLiteral("PRO_NAME"), SalesCaptions::productName()},
        {QStringLiteral("ATTRIB"), Lang::pick("รายละเอียด / SN", "Detail / SN", "ລາຍລະອຽດ / SN")},
        {QStringLiteral("PRO_QTY"), SalesCaptions::quantity(), DocumentLinesModel::Format::Quantity},
        {QStringLiteral("PRO_UNIT"), SalesCaptions::unit()},
        {QStringLiteral("UNIT_PRICE"), SalesCaptions::unitPrice(), DocumentLinesModel::Format::Amount},
        {QStringLiteral("DISCOUNT"), Lang::pick("ลด%", "Disc%", "ຫຼຸດ%"), DocumentLinesModel::Format::Quantity},
        {QStringLiteral("PRICE"), Lang::pick("เป็นเงิน", "Amount", "ເປັນເງິນ"), DocumentLinesModel::Format::Amount},
        {QStringLiteral("WARN_DATE"), Lang::pick("ระยะประกัน", "Warranty", "ໄລຍະປະກັນ"), DocumentLinesModel::Format::Text,
         true},
        {QStringLiteral("ATTRIB2"), SalesCaptions::detail2(), DocumentLinesModel::Format::Text, true},
    });
    lineGrid()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // start() runs last, once every widget exists. updateWidgets returns early while m_number is
    // still null, so any call made before buildHeader does nothing.
    start();
}

SalesDocumentWindow::~SalesDocumentWindow()
{
    // m_header is about to be destroyed, so the session's pointer to it is cleared first.
    m_session->setOpenDocument(nullptr);
}

// Looks a field up by object name, such as invNo or custCode, among all child line edits.
// findChild returns null when nothing matches.
QLineEdit *SalesDocumentWindow::field(const QString &objectName) const
{
    return findChild<QLineEdit *>(objectName);
}

// Empty texts are dropped, so callers may pass messages that can be empty. tellAll relies on this
// for each entry.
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
    // The header is a ten-column grid of caption-and-field pairs over five rows. Columns 1, 3 and
    // 7 stretch twice as much as column 5.
    auto *g = new QGridLayout(headerArea());
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    m_number = SalesFields::edit(QStringLiteral("invNo"), true);
    m_date = SalesFields::edit(QStringLiteral("invDate"), false, 10);
    m_time = SalesFields::edit(QStringLiteral("invTime"), true);
    m_custCode = SalesFields::edit(QStringLiteral("custCode"), false, 13);
    m_custName = SalesFields::edit(QStringLiteral("custName"), true);
    m_address = SalesFields::edit(QStringLiteral("custAddress"), true);
    m_province = SalesFields::edit(QStringLiteral("custProvince"), true);
    m_zip = SalesFields::edit(QStringLiteral("custZip"), true);
    m_tel = SalesFields::edit(QStringLiteral("custTel"), false, 25);
    m_fax = SalesFields::edit(QStringLiteral("custFax"), true);
    m_attn = SalesFields::edit(QStringLiteral("custAttn"), true);
    m_card = SalesFields::edit(QStringLiteral("custCard"), true);
    m_grade = SalesFields::edit(QStringLiteral("custGrade"), true);
    m_due = SalesFields::edit(QStringLiteral("dueDate"), true);
    m_ref = SalesFields::edit(QStringLiteral("refOrder"), false, 50);
    m_term = new QComboBox;
    m_term->setObjectName(QStringLiteral("paymentTerm"));
    m_term->addItems(SalesDocumentSession::termList(AppContext::instance().screenLanguage));
    m_sales = new QComboBox;
    m_sales->setObjectName(QStringLiteral("salesperson"));
    // The salesperson box is editable but inserts nothing. A typed name stays only as its current
    // text, which readHeaderFields reads.
    m_sales->setEditable(true);
    m_sales->setInsertPolicy(QComboBox::NoInsert);
    m_grade->setMaximumWidth(40);
    m_zip->setMaximumWidth(70);
    m_date->setMaximumWidth(100);
    m_time->setMaximumWidth(80);

    int r = 0;
    g->addWidget(SalesFields::caption(Lang::pick("ใบสำคัญเลขที่", "Number", "ເລກທີ")), r, 0);
    g->addWidget(m_number, r, 1);
    g->addWidget(SalesFields::caption(Lang::pick("วันที่", "Date", "ວັນທີ")), r, 2);
    g->addWidget(m_date, r, 3);
    g->addWidget(SalesFields::caption(Lang::pick("เวลา", "Time", "ເວລາ")), r, 4);
    g->addWidget(m_time, r, 5);
    g->addWidget(SalesFields::caption(SalesCaptions::credit()), r, 6);
    g->addWidget(m_term, r, 7);
    g->addWidget(SalesFields::caption(Lang::pick("วันครบชำระ", "Due date", "ວັນຄົບກຳນົດ")), r, 8);
    g->addWidget(m_due, r, 9);
    ++r;
    g->addWidget(SalesFields::caption(Lang::pick("รหัสลูกค้า", "Customer", "ລະຫັດລູກຄ້າ")), r, 0);
    g->addWidget(m_custCode, r, 1);
    g->addWidget(SalesFields::caption(Lang::pick("ชื่อลูกค้า ", "Name", "ຊື່ລູກຄ້າ")), r, 2);
    g->addWidget(m_custName, r, 3, 1, 5);
    g->addWidget(SalesFields::caption(Lang::pick("เกรด ", "Grade", "ເກຣດ")), r, 8);
    g->addWidget(m_grade, r, 9);
    ++r;
    g->addWidget(SalesFields::caption(Lang::pick("       ที่อยู่", "Address", "ທີ່ຢູ່")), r, 0);
    g->addWidget(m_address, r, 1, 1, 5);
    g->addWidget(SalesFields::caption(Lang::pick("   จังหวัด", "Province", "ແຂວງ")), r, 6);
    g->addWidget(m_province, r, 7);
    g->addWidget(SalesFields::caption(SalesCaptions::postCode()), r, 8);
    g->addWidget(m_zip, r, 9);
    ++r;
    g->addWidget(SalesFields::caption(Lang::pick("       โทร.", "Tel.", "ໂທ.")), r, 0);
    g->addWidget(m_tel, r, 1);
    g->addWidget(SalesFields::caption(QStringLiteral("Fax")), r, 2);
    g->addWidget(m_fax, r, 3);
    g->addWidget(SalesFields::caption(Lang::pick("สนง. / สาขา", "Office / branch", "ສຳນັກງານ / ສາຂາ")), r, 4);
    g->addWidget(m_attn, r, 5);
    g->addWidget(SalesFields::caption(Lang::pick("เลขประจำตัวผู้เสียภาษี", "Tax id", "ເລກປະຈຳຕົວຜູ້ເສຍພາສີ")), r, 6);
    g->addWidget(m_card, r, 7, 1, 3);
    ++r;
    g->addWidget(SalesFields::caption(Lang::pick("พนักงานขาย", "Salesperson", "ພະນັກງານຂາຍ")), r, 0);
    g->addWidget(m_sales, r, 1, 1, 3);
    g->addWidget(SalesFields::caption(Lang::pick("อ้างถึงใบสั่งซื้อเลขที่", "Order ref.", "ອ້າງເຖິງໃບສັ່ງຊື້ເລກທີ")), r, 4, 1, 2);
    g->addWidget(m_ref, r, 6, 1, 4);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(7, 2);

    // Enter in the date goes to the customer code. Leaving the date while writing recomputes the
    // due date from the date and the current term index.
    connect(m_date, &QLineEdit::returnPressed, this, [this] { m_custCode->setFocus(); });
    connect(m_date, &QLineEdit::editingFinished, this, [this] {
        if (mode() != RegisterMode::Normal)
            m_due->setText(SalesDocumentSession::dueDate(m_date->text(), m_term->currentIndex()));
    });
    connect(m_custCode, &QLineEdit::returnPressed, this, [this] { guarded([this] { customerEntered(); }); });
    connect(m_tel, &QLineEdit::returnPressed, this, [this] { guarded([this] { phoneEntered(); }); });
    connect(m_term, &QComboBox::currentIndexChanged, this, [this] { termChanged(); });
    // After the order reference, kind 1 goes to the bill discount and kind 2 goes to the deposit,
    // because kind 2 keeps its discount disabled at 0.00.
    connect(m_ref, &QLineEdit::returnPressed, this, [this] {
        if (m_kind == 1)
            m_discount->setFocus();
        else
            m_deposit->setFocus();
    });
    // Combo boxes emit no returnPressed, so Enter in the salesperson and term boxes is handled in
    // eventFilter. The editable salesperson box needs both the combo and its line edit filtered.
    m_sales->installEventFilter(this);
    m_sales->lineEdit()->installEventFilter(this);
    m_term->installEventFilter(this);
}

void SalesDocumentWindow::buildTotals()
{
    auto *h = new QHBoxLayout(totalsArea());
    h->setContentsMargins(0, 0, 0, 0);
    m_discount = SalesFields::edit(QStringLiteral("billDiscount"), true, 14);
    m_deposit = SalesFields::edit(QStringLiteral("deposit"), true, 14);
    m_discount->setAlignment(Qt::AlignRight);
    m_deposit->setAlignment(Qt::AlignRight);
    m_discount->setMaximumWidth(110);
    m_deposit->setMaximumWidth(110);
    m_total = SalesFields::amount(QStringLiteral("total"));
    m_vat = SalesFields::amount(QStringLiteral("vat"));
    m_grand = SalesFields::amount(QStringLiteral("grandTotal"));
    m_owing = SalesFields::amount(QStringLiteral("owing"));
    m_words = new QLabel;
    m_words->setObjectName(QStringLiteral("amountWords"));
    m_words->setWordWrap(true);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    grid->addWidget(SalesFields::caption(Lang::pick("รวม", "Total", "ລວມ")), 0, 0);
    grid->addWidget(m_total, 0, 1);
    grid->addWidget(SalesFields::caption(Lang::pick("ส่วนลดรวม(บาท)", "Discount", "ສ່ວນຫຼຸດລວມ")), 0, 2);
    grid->addWidget(m_discount, 0, 3);
    m_vatCaption = SalesFields::caption(Lang::pick("ภาษี", "VAT", "ພາສີ"));
    grid->addWidget(m_vatCaption, 0, 4);
    grid->addWidget(m_vat, 0, 5);
    grid->addWidget(SalesFields::caption(Lang::pick("รวมสุทธิ", "Grand total", "ລວມສຸດທິ")), 0, 6);
    grid->addWidget(m_grand, 0, 7);
    grid->addWidget(SalesFields::caption(Lang::pick("มัดจำ (บาท)", "Deposit", "ມັດຈຳ")), 1, 2);
    grid->addWidget(m_deposit, 1, 3);
    grid->addWidget(SalesFields::caption(Lang::pick("คงค้างชำระ", "Amount due", "ຍອດຄ້າງຊຳລະ")), 1, 6);
    grid->addWidget(m_owing, 1, 7);
    grid->addWidget(m_words, 1, 0, 1, 2);
    h->addLayout(grid, 1);
    // VAT is shown only for kind 2. That kind also fixes the discount at 0.00 and disables its
    // box.
    m_vatCaption->setVisible(m_kind == 2);
    m_vat->setVisible(m_kind == 2);
    if (m_kind == 2) {
        m_discount->setText(QStringLiteral("0.00"));
        m_discount->setEnabled(false);
    }
    // Enter in a money field checks and normalises it through moneyFieldLeft. Focus moves on only
    // when the text parses: from discount to deposit, and from deposit to the save button.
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

void SalesDocumentWindow::buildPrintButtons()
{
    // Kind 2 gets three print buttons and kind 1 gets two, in the order they are added here.
    if (m_kind == 2) {
        m_prints << addPrintButton(Lang::pick("ใบส่งสิน&ค้า/ใบกำกับ", "Invoice", "ໃບສົ່ງສິນຄ້າ/ໃບກຳກັບ"),
                                   QStringLiteral("btnPrintDelivery"), [this] { print(PrintKind::DeliveryNote); });
        m_prints << addPrintButton(Lang::pick("ใบเสร็&จ/ใบกำกับ", "Receipt Tax", "ໃບຮັບເງິນ/ໃບກຳກັບ"),
                                   QStringLiteral("btnPrintReceipt"), [this] { print(PrintKind::Receipt); });
        m_prints << addPrintButton(Lang::pick("เอกสารชุด", "Suite", "ເອກະສານຊຸດ"), QStringLiteral("btnPrintSet"),
                                   [this] { print(PrintKind::DocumentSet); });
    } else {
        m_prints << addPrintButton(Lang::pick("ใบส่งของ", "Invoice", "ໃບສົ່ງເຄື່ອງ"), QStringLiteral("btnPrintDelivery"),
                                   [this] { print(PrintKind::DeliveryNote); });
        m_prints << addPrintButton(Lang::pick("ใบเสร็จ", "Receive", "ໃບຮັບເງິນ"), QStringLiteral("btnPrintReceipt"),
                                   [this] { print(PrintKind::Receipt); });
    }
    // Button i gets keys[i]: F6 for delivery, F7 for receipt, and F8 for the document set on kind
    // 2. The shortcut clicks only when the button is enabled and visible in its window, so the key
    // cannot start a print the button would refuse.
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
    // Ctrl+Shift+Delete clicks the frame's delete button under the same enabled-and-visible rule.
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

// An empty number, or one the session cannot load, leaves a default SalesHeader and no lines, so
// the window shows blank fields. Lines are fetched only when the header loaded.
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

// The term box's signals are blocked while its index is set, so termChanged does not overwrite the
// due date. A stored document shows its saved DUE_DATE; an unsaved one computes the due date from
// its date and term.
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
    // Kind 2 always shows 0.00 as the discount. Other kinds show the saved discount text parsed as
    // Money, or zero when it does not parse.
    m_discount->setText(m_kind == 2 ? QStringLiteral("0.00")
                                    : SalesFields::plain2(Money::fromText(m_header.discountText).value_or(Money())));
    m_deposit->setText(SalesFields::plain2(Money::fromText(m_header.depositText).value_or(Money())));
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

// In Normal mode the stored totals are shown. While writing, they are recomputed from m_lines and
// the typed discount, with a negative or unparsable discount counted as zero. Owing is the grand
// total minus the deposit field: a grand total of 1,070.00 with a deposit of 500.00 gives 570.00.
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
    // A billLanguage of 1 writes the amount in English words, 2 in Lao, and anything else in Thai.
    // The grand total is rounded to two places before conversion.
    const QString lang = AppContext::instance().billLanguage;
    const double grand = t.sumTotal.round2().toDouble();
    m_words->setText(lang == QLatin1String("1")   ? AmountInWordsEnglish(grand)
                     : lang == QLatin1String("2") ? AmountInWordsLao(grand)
                                                  : AmountInWordsThai(grand));
}

// For a stored document, both lines and header are re-read. Totals are taken from the database
// only in Normal mode, because showTotals recomputes them while writing. The raw row is always
// refreshed. An unstored document has no lines. select is passed on to setLineRows.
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

// Starts a header from the session for the current time, with term -1 so the term box shows no
// choice until a customer sets one. It then asks for a customer and then a salesperson, through
// the registered chooser or, without one, the register windows. Either choice may come back empty,
// and then that field stays as it is. Always returns true.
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

// Only a stored document can be edited. The salesperson list is refilled from the session and the
// stored name is put back, since clear() drops the current text.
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

// Copies the editable header fields into m_header, and kind 2 stores the discount as 0 whatever
// the box shows. Customer data is not read here; it reaches m_header through applyCustomer when a
// customer is chosen.
void SalesDocumentWindow::readHeaderFields()
{
    m_header.invDate = m_date->text().trimmed();
    m_header.saleName = m_sales->currentText().trimmed();
    m_header.refOrder = m_ref->text();
    m_header.term = m_term->currentIndex();
    m_header.discountText = m_kind == 2 ? QStringLiteral("0") : m_discount->text();
    m_header.depositText = m_deposit->text();
}

// Builds the draft from the fields without keeping changes in m_header: the fields are read into
// m_header, copied into draft, and m_header is restored from keep. A failed save therefore leaves
// the open header as it was, and m_header takes the draft only on success.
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
    // On failure every message is shown, then focus goes to the faulting field. A too-large
    // deposit goes to the deposit; a missing term goes to the term; a bad date goes to the date;
    // the other amount errors, including TooLarge on any other field, go to the discount. The
    // deposit case is tested first, so TooLarge on the deposit never lands on the discount.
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
    // wasNew was read from the draft before the save call, so it reflects the state the user
    // started from.
    if (wasNew && m_session->skinRent())
        tell(SalesDocumentSession::addProductHintMessage());
    return true;
}

void SalesDocumentWindow::cancelDocument()
{
    m_header = SalesHeader();
    m_lines.clear();
}

// Asks first, and only a Yes answer reaches the session. Returns true only when the session
// deletes the document.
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
    // Keys are upper-cased first, so CUST_NO is found whatever case the chooser's row uses. The
    // customer is loaded from the session by code; if that fails, it is built from the row itself.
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

// Ignored in Normal mode. An empty code opens the search page and + opens quick add; both come
// back here through the constructor's callback with the chosen code. An unknown code is reported
// and cleared. A found customer is applied with the typed date, the due date is recomputed, and
// focus moves to the salesperson with its text selected.
void SalesDocumentWindow::customerEntered()
{
    if (mode() == RegisterMode::Normal)
        return;
    const QString code = m_custCode->text().trimmed();
    if (code.isEmpty()) {
        m_customerPages->openSearch();
        return;
    }
    if (code == QLatin1String("+")) {
        m_customerPages->openQuickAdd();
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

// Works like customerEntered but looks the customer up by phone. When nothing matches, the message
// is shown and the typed phone is kept.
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

void SalesDocumentWindow::termChanged()
{
    m_due->setText(SalesDocumentSession::dueDate(m_date->text(), m_term->currentIndex()));
}

// A read-only field passes untouched, and a blank field counts as 0. Text that does not parse is
// reported, reset to 0.00, reselected, and returns false. A negative value is written back as
// zero, so -5 becomes 0. Totals are refreshed either way.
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
    field->setText(SalesFields::plain2(*m < Money() ? Money() : *m));
    showTotals();
    return true;
}

// --- lines -----------------------------------------------------------------------------------

bool SalesDocumentWindow::newLine()
{
    // Lines can be added only to a stored document, so the header has to be saved first.
    if (!m_header.stored)
        return false;
    m_linePanel->startNew();
    return true;
}

// An out-of-range row, such as -1 when nothing is selected, means the last line. Lines without a
// product code are refused.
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
    m_linePanel->startEdit(line);
    return true;
}

void SalesDocumentWindow::deleteLine(int row)
{
    if (m_lines.isEmpty()) {
        tell(SalesDocumentSession::noLineToDeleteMessage());
        return;
    }
    // Unlike editLine, an out-of-range row deletes nothing. After a deletion the row above is
    // selected; row 0 stays at 0.
    if (row < 0 || row >= m_lines.size())
        return;
    if (Prompter::instance().ask(SalesDocumentSession::deleteQuestion()) != Prompter::Answer::Yes)
        return;
    const SalesDocumentSession::LineResult r = m_session->deleteLine(m_header, m_lines.at(row).lineAuto);
    if (!r.ok()) {
        // Busy and Failed show a try-again message instead of the session's own text.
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

// An editAuto of 0 marks a new line; otherwise it is the lineAuto of the line being edited. On
// failure the panel focuses the faulting field. On success an edited line is reselected, a new
// line passes -1, and the panel is cleared for the next entry.
bool SalesDocumentWindow::acceptLine()
{
    const SalesLineDraft &draft = m_linePanel->readDraft();
    const bool adding = draft.editAuto == 0;
    const SalesDocumentSession::LineResult r = m_session->acceptLine(m_header, draft, QDate::currentDate());
    if (!r.ok()) {
        tell(SalesDocumentSession::message(r));
        m_linePanel->focusFault(r);
        return false;
    }
    int select = -1;
    if (!adding) {
        // The search runs on m_lines before the reload, so it finds the line's old position; if
        // several match, the last one wins.
        for (int i = 0; i < m_lines.size(); ++i)
            if (m_lines.at(i).lineAuto == draft.editAuto)
                select = i;
    }
    reloadLines(select);
    if (adding)
        m_linePanel->clearForNext(); // the panel stays open for the next line
    return true;
}

void SalesDocumentWindow::lineClosed()
{
    m_linePanel->closed();
}

void SalesDocumentWindow::buildLinePanel()
{
    auto *box = new QVBoxLayout(linePanelArea());
    box->setContentsMargins(0, 0, 0, 0);
    // The panel gets the session and this same m_header object, so its lines go to the document
    // shown here. Its accept request clicks the frame's AcceptLine button, so the frame's accept
    // path runs.
    m_linePanel = new SalesLinePanel(*m_session, m_header);
    box->addWidget(m_linePanel);
    linePanel()->setMaximumHeight(175);
    connect(m_linePanel, &SalesLinePanel::acceptRequested, this, [this] { button(AcceptLine)->click(); });
}

// --- search, print, state --------------------------------------------------------------------

QStringList SalesDocumentWindow::searchChoices() const
{
    return {Lang::pick("เลขใบสำคัญ", "Number", "ເລກທີ"), Lang::pick("ชื่อ", "Name", "ຊື່"), Lang::pick("วันที่", "Date", "ວັນທີ"),
            Lang::pick("เวลา ", "Time", "ເວລາ"), Lang::pick("จำนวนเงิน", "Amount", "ຈຳນວນເງິນ")};
}

QList<DocumentLinesModel::Column> SalesDocumentWindow::searchColumns() const
{
    return {{QStringLiteral("INV_NO"), Lang::pick("เลขใบสำคัญ", "Number", "ເລກທີ")},
            {QStringLiteral("CUST_NAME"), Lang::pick("ชื่อ", "Name", "ຊື່")},
            {QStringLiteral("INV_DATE"), Lang::pick("วันที่", "Date", "ວັນທີ")},
            {QStringLiteral("INV_TIME"), Lang::pick("เวลา", "Time", "ເວລາ")},
            {QStringLiteral("SUM_TOTAL"), Lang::pick("จำนวนเงิน", "Amount", "ຈຳນວນເງິນ"),
             DocumentLinesModel::Format::Amount}};
}

// The choice index and text are handed to the session unchanged.
QList<QVariantMap> SalesDocumentWindow::searchDocuments(int choice, const QString &text, bool all)
{
    return m_session->search(choice, text, all);
}

// Nothing prints until the document is stored. The number and printKind go to DocumentPrinter.
void SalesDocumentWindow::print(int printKind)
{
    if (!m_header.stored)
        return;
    DocumentPrinter printer(database());
    printer.printSale(m_header.invNo, printKind);
}

// Returns early until buildHeader has made the fields. Fields are read-only outside the writing
// modes, and the kind 2 discount is always read-only. Read-only fields take focus only on click,
// so Tab skips them.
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

// Enter in the salesperson box goes to the order reference. Enter in the term box goes to the
// discount for kind 1 and to the deposit otherwise. Both keys are consumed; everything else goes
// to the frame's filter.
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
    }
    return DocumentWindowFrame::eventFilter(watched, event);
}
