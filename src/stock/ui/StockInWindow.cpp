/*
 * Runs the stock receipt document window on top of DocumentWindowFrame, which calls back into the
 * document and line overrides here; this class moves text between its widgets and a ReceiptSession
 * that does the database work. m_number holds the open document's number, a TEMP number before the
 * first save or empty for none, and keys the line, total, delete and print calls. The header
 * covers supplier look-up with search and quick-add pages, salesperson, term and due date, and a
 * StockInLinePanel sharing the session edits lines.
 */
#include "StockInWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "print/DocumentPrinter.h"
#include "stock/ui/StockCaptions.h"
#include "stock/ui/StockInFields.h"
#include "stock/ui/StockInLinePanel.h"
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

// A function-local static holds one chooser shared by all StockInWindow instances; setChooser
// replaces it, and while it is empty supplier and salesperson picking is skipped.
StockInWindow::Chooser &chooserSlot()
{
    static StockInWindow::Chooser chooser;
    return chooser;
}

// Looks a key up as given, then in upper case, then in lower case, so rows with either column-name
// case work; e.g. "cust_no" finds "CUST_NO". A key absent in all three forms gives an empty
// string.
QString valueOf(const QVariantMap &row, const char *key)
{
    const QString k = QString::fromLatin1(key);
    if (row.contains(k))
        return row.value(k).toString();
    if (row.contains(k.toUpper()))
        return row.value(k.toUpper()).toString();
    return row.value(k.toLower()).toString();
}
} // namespace

void StockInWindow::setChooser(Chooser chooser)
{
    chooserSlot() = std::move(chooser);
}

// kind 0 means derive the kind from the application's document mode and the have_vat flag of the
// first tanisys row by of_id; any other value is used as given.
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
    // The builders run in this order because the line panel needs m_session and buildTotals places
    // m_billDiscount, which buildHeader creates; start() is called once all are built.
    buildHeader();
    buildLinePanel();
    buildTotals();
    buildSupplierPages();
    // Re-captions of the frame's buttons for receipts.
    button(SaveDocument)->setText(Lang::pick("บัน&ทึก", "&Post", "ບັນ&ທຶກ"));
    button(AddLine)->setText(Lang::pick("เพิ่มสินค้า", "&1.Add Product", "ເພີ່ມສິນຄ້າ"));
    button(EditLine)->setText(Lang::pick("แก้ไข", "&2.Edit", "ແກ້ໄຂ"));
    button(DeleteLine)->setText(Lang::pick("ลบ", "&3.Delete", "ລຶບ"));
    addPrintButton(m_session->printCaption(), QStringLiteral("btnPrintStockIn"), [this] { print(); });
    offerDocumentDelete(true);
    // Keys match the map keys reloadLines fills; the "auto" key is stored in each row but given no
    // column.
    linesModel()->setColumns({
        {QStringLiteral("pro_no"), StockCaptions::productCode(), DocumentLinesModel::Format::Text},
        {QStringLiteral("pro_name"), StockCaptions::productName(), DocumentLinesModel::Format::Text},
        {QStringLiteral("attrib"), Lang::pick("รายละเอียด / SN", "Lot / SN", "ລາຍລະອຽດ / SN"),
         DocumentLinesModel::Format::Text},
        {QStringLiteral("exp_date"), StockCaptions::expiryDate(), DocumentLinesModel::Format::Text},
        {QStringLiteral("pro_qty"), StockCaptions::quantity(), DocumentLinesModel::Format::Quantity},
        {QStringLiteral("pro_unit"), StockCaptions::unit(), DocumentLinesModel::Format::Text},
        {QStringLiteral("unit_price"), Lang::pick("ราคา/หน่วย", "Unit Price", "ລາຄາ/ຫົວໜ່ວຍ"),
         DocumentLinesModel::Format::Amount},
        {QStringLiteral("discount"), Lang::pick("ลด%", "Disc.%", "ຫຼຸດ%"), DocumentLinesModel::Format::Quantity},
        {QStringLiteral("price"), Lang::pick("เป็นเงิน", "Amount", "ເປັນເງິນ"), DocumentLinesModel::Format::Amount},
        {QStringLiteral("warn_date"), Lang::pick("ระยะประกัน", "Warn Date", "ໄລຍະຮັບປະກັນ"),
         DocumentLinesModel::Format::Text, true},
        {QStringLiteral("attrib2"), StockCaptions::detail2(), DocumentLinesModel::Format::Text, true},
        {QStringLiteral("ctrl_stk"), QStringLiteral("CT"), DocumentLinesModel::Format::Text, true},
    });
    resize(ScreenFit::largestClient());
    start();
}

StockInWindow::~StockInWindow()
{
    // Clears the application-wide flag that marks a stock-in window as open.
    AppContext::instance().stockInOpen = false;
}

QLineEdit *StockInWindow::field(const QString &objectName) const
{
    // Searches all descendants, including the line panel and the quick-add page; null when no line
    // edit has that name.
    return findChild<QLineEdit *>(objectName);
}

// --- building -------------------------------------------------------------------------------

void StockInWindow::buildHeader()
{
    // The supplier detail fields are created read-only and filled from the session; only code,
    // date, term, reference, salesperson and bill discount take input, and updateWidgets switches
    // those by mode.
    auto *g = new QGridLayout(headerArea());
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);

    m_supplier = StockInFields::edit("edSupplier", 13);
    m_supplier->setFixedWidth(120);
    m_supplierSearch = new QPushButton(Lang::pick("ค้น/เพิ่ม", "Find/Add", "ຄົ້ນ/ເພີ່ມ"));
    m_supplierSearch->setObjectName(QStringLiteral("btnSupplierSearch"));
    m_supplierSearch->setAutoDefault(false);
    m_supplierName = StockInFields::edit("edSupplierName", 0, true);
    m_add1 = StockInFields::edit("edAdd1", 0, true);
    m_add2 = StockInFields::edit("edAdd2", 0, true);
    m_zip = StockInFields::edit("edZip", 0, true);
    m_zip->setFixedWidth(70);
    m_tel = StockInFields::edit("edTel", 0, true);
    m_fax = StockInFields::edit("edFax", 0, true);
    m_attn = StockInFields::edit("edAttn", 0, true);
    m_card = StockInFields::edit("edCard", 0, true);
    m_numberEdit = StockInFields::edit("edNumber", 0, true);
    m_numberEdit->setFixedWidth(130);
    // Ten characters fit a date in dd/MM/yyyy, the form newDocument writes.
    m_date = StockInFields::edit("edDate", 10);
    m_date->setFixedWidth(130);
    m_term = new QComboBox;
    m_term->setObjectName(QStringLiteral("cbTerm"));
    // The term's index, not its label, is what the header saves and what dueDate takes.
    m_term->addItems(ReceiptSession::termLabels());
    m_term->setFixedWidth(130);
    m_due = StockInFields::edit("edDueDate", 0, true);
    m_due->setFixedWidth(130);
    m_reference = StockInFields::edit("edReference", 20);
    m_sales = StockInFields::edit("edSales", 80);
    m_salesSearch = new QPushButton(Lang::pick("ค้น", "Find", "ຄົ້ນ"));
    m_salesSearch->setObjectName(QStringLiteral("btnSalesSearch"));
    m_salesSearch->setAutoDefault(false);
    m_billDiscount = StockInFields::edit("edBillDiscount", 14);
    m_billDiscount->setFixedWidth(110);
    m_billDiscount->setAlignment(Qt::AlignRight);

    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(m_supplier);
    supplierRow->addWidget(m_supplierSearch);
    supplierRow->addWidget(StockInFields::caption(Lang::pick("ชื่อผู้ขาย", "Supplier Name", "ຊື່ຜູ້ຂາຍ")));
    supplierRow->addWidget(m_supplierName, 1);
    g->addWidget(StockInFields::caption(Lang::pick("รหัสผู้ขาย", "Supplier Id.", "ລະຫັດຜູ້ຂາຍ")), 0, 0);
    g->addLayout(supplierRow, 0, 1, 1, 5);
    g->addWidget(StockInFields::caption(Lang::pick("ใบสำคัญเลขที่", "Bill No.", "ເລກທີ່ໃບສຳຄັນ")), 0, 6);
    g->addWidget(m_numberEdit, 0, 7);

    g->addWidget(StockInFields::caption(Lang::pick("       ที่อยู่", "Address", "ທີ່ຢູ່")), 1, 0);
    g->addWidget(m_add1, 1, 1, 1, 3);
    g->addWidget(StockInFields::caption(Lang::pick("   จังหวัด", "Province", "ແຂວງ")), 1, 4);
    g->addWidget(m_add2, 1, 5);
    g->addWidget(StockInFields::caption(Lang::pick("วันที่", "Bill Date", "ວັນທີ")), 1, 6);
    g->addWidget(m_date, 1, 7);

    auto *telRow = new QHBoxLayout;
    telRow->addWidget(m_zip);
    telRow->addWidget(StockInFields::caption(Lang::pick("       โทร.", "Tel.", "ໂທ.")));
    telRow->addWidget(m_tel, 1);
    telRow->addWidget(StockInFields::caption(Lang::pick("โทร. / Fax", "Fax", "Fax")));
    telRow->addWidget(m_fax, 1);
    g->addWidget(StockInFields::caption(StockCaptions::postCode()), 2, 0);
    g->addLayout(telRow, 2, 1, 1, 3);
    g->addWidget(StockInFields::caption(StockCaptions::branch()), 2, 4);
    g->addWidget(m_attn, 2, 5);
    g->addWidget(StockInFields::caption(StockCaptions::credit()), 2, 6);
    g->addWidget(m_term, 2, 7);

    auto *salesRow = new QHBoxLayout;
    salesRow->addWidget(m_sales, 1);
    salesRow->addWidget(m_salesSearch);
    g->addWidget(StockInFields::caption(Lang::pick("เลขประจำตัวผู้เสียภาษี", "Tax ID.", "ເລກປະຈຳຕົວຜູ້ເສຍພາສີ")), 3, 0);
    g->addWidget(m_card, 3, 1);
    g->addWidget(StockInFields::caption(Lang::pick("อ้างถึงใบสั่งซื้อเลขที่", "Referenace", "ອ້າງເຖິງໃບສັ່ງຊື້ເລກທີ່")), 3, 2);
    g->addWidget(m_reference, 3, 3);
    g->addWidget(StockInFields::caption(Lang::pick("พนักงานขาย", "Sales", "ພະນັກງານຂາຍ")), 3, 4);
    g->addLayout(salesRow, 3, 5);
    g->addWidget(StockInFields::caption(Lang::pick("วันครบชำระ", "Due Date", "ວັນຄົບກຳນົດຊຳລະ")), 3, 6);
    g->addWidget(m_due, 3, 7);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 3);

    m_hint = new QLabel;
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setStyleSheet(QStringLiteral("color: #1a4d8f;"));
    g->addWidget(m_hint, 4, 0, 1, 8);

    // Enter in these five edits goes to eventFilter; m_billDiscount is created here but placed in
    // the totals row by buildTotals.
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
    // The due date follows every term change, and a date change when the date field is left or on
    // Enter.
    connect(m_term, &QComboBox::currentIndexChanged, this, [this] { recomputeDue(); });
    connect(m_date, &QLineEdit::editingFinished, this, [this] { recomputeDue(); });
}

void StockInWindow::buildLinePanel()
{
    auto *box = new QVBoxLayout(linePanelArea());
    box->setContentsMargins(0, 0, 0, 0);
    // The callback reads the supplier code at call time, so old prices follow a later supplier
    // change.
    m_linePanel = new StockInLinePanel(*this, *m_session, [this] { return m_supplier->text(); });
    box->addWidget(m_linePanel);
    // Enter on the last selling price clicks the frame's AcceptLine button, so it takes the same
    // path as a mouse click.
    connect(m_linePanel, &StockInLinePanel::acceptRequested, this, [this] { button(AcceptLine)->click(); });
}

void StockInWindow::buildTotals()
{
    // Lays out bill discount on the left and the totals on the right; m_bigTotal repeats the net
    // total in a bold font 10 points larger.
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
    m_taxCaption = new QLabel(Lang::pick("ภาษี", "VAT", "ພາສີ"));
    h->addWidget(StockInFields::caption(Lang::pick("ส่วนลดรวม", "Discount", "ສ່ວນຫຼຸດລວມ")));
    h->addWidget(m_billDiscount);
    h->addStretch();
    h->addWidget(StockInFields::caption(Lang::pick("รวม", "Total", "ລວມ")));
    h->addWidget(m_total);
    h->addWidget(m_taxCaption);
    h->addWidget(m_tax);
    auto *baht = new QLabel(Lang::pick("บาท", "Baht", "ບາດ"));
    baht->setObjectName(QStringLiteral("lblBaht"));
    h->addWidget(baht);
    h->addWidget(StockInFields::caption(Lang::pick("รวมสุทธิ", "Net Total", "ລວມສຸດທິ")));
    h->addWidget(m_sumTotal);
    h->addWidget(m_bigTotal);
    // The VAT caption, amount and currency label show only for session kind 4; every other kind
    // hides them.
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
    // Searches the supply table keyed on CUST_NO, by code or by name.
    m_searchPanel->configure(
        &database(), QStringLiteral("supply"), QStringLiteral("CUST_NO"),
        {{QStringLiteral("CUST_NO"), StockCaptions::code()}, {QStringLiteral("CUST_NAME"), StockCaptions::name()}},
        {{StockCaptions::code(), QStringLiteral("CUST_NO"), QString()},
         {StockCaptions::name(), QStringLiteral("CUST_NAME"), QString()}},
        1);
    m_searchPanel->setBackCaption(Lang::pick("ใช้ข้อมูลนี้", "Use this", "ໃຊ້ຂໍ້ມູນນີ້"));
    v->addWidget(m_searchPanel, 1);
    auto *cancel = new QPushButton(Lang::pick("ยกเลิก", "Cancel", "ຍົກເລີກ"));
    cancel->setObjectName(QStringLiteral("btnSupplierSearchCancel"));
    cancel->setAutoDefault(false);
    v->addWidget(cancel, 0, Qt::AlignRight);
    addPage(m_searchPage);
    // An empty code just returns to the main page; any other goes through supplierEntered as if
    // typed and Enter pressed.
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
        {"edAddCode", StockCaptions::code()},
        {"edAddName", StockCaptions::name()},
        {"edAddCard", Lang::pick("เลขบัตรประชาชน", "ID Card", "ເລກບັດ")},
        {"edAddAttn", StockCaptions::branch()},
        {"edAddAdd1", Lang::pick("ที่อยู่", "Address", "ທີ່ຢູ່")},
        {"edAddAdd2", Lang::pick("จังหวัด", "Province", "ແຂວງ")},
        {"edAddZip", StockCaptions::postCode()},
        {"edAddTel", Lang::pick("โทร.", "Tel.", "ໂທ.")},
        {"edAddFax", QStringLiteral("Fax")},
    };
    // Lengths pair by index with fields above, so both lists must keep the same order and count of
    // nine; e.g. the code edit takes 10 characters and the name 100.
    const int lengths[] = {10, 100, 13, 50, 80, 80, 5, 25, 25};
    int row = 0;
    for (const auto &[name, text] : fields) {
        QLineEdit *e = StockInFields::edit(name, lengths[row]);
        // m_addFields keeps this order, and quickAddSave reads it by index 0 to 8.
        m_addFields << e;
        g->addWidget(StockInFields::caption(text), row, 0);
        g->addWidget(e, row, 1);
        ++row;
    }
    m_addTerm = new QComboBox;
    m_addTerm->setObjectName(QStringLiteral("cbAddTerm"));
    m_addTerm->addItems(ReceiptSession::termLabels());
    g->addWidget(StockInFields::caption(StockCaptions::credit()), row, 0);
    g->addWidget(m_addTerm, row, 1);
    ++row;
    auto *save = new QPushButton(Lang::pick("กลับ / บันทึกเข้าระบบ", "Back / Save", "ກັບ / ບັນທຶກ"));
    save->setObjectName(QStringLiteral("btnAddSave"));
    auto *back = new QPushButton(Lang::pick("กลับ/ไม่บันทึก", "Back / No Save", "ກັບ/ບໍ່ບັນທຶກ"));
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
    // Clears only the supplier's shown details; code, term and reference are left for the caller.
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
    // Index -1 leaves no term selected; when a term was selected this emits currentIndexChanged,
    // so recomputeDue runs with an empty date and no term.
    m_term->setCurrentIndex(-1);
    m_hint->clear();
}

// Copies a supplier's details into the header; a negative termIndex keeps the current term.
// clearReference empties the purchase-order reference, and the due date is recomputed last from
// the possibly new term.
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
    // Only for session kind 3 while adding does the supplier's discount become the bill discount,
    // grouped with two decimals then stripped of commas, e.g. 1250 shows as 1250.00.
    if (m_session->kind() == 3 && mode() == RegisterMode::Add)
        m_billDiscount->setText(StockInFields::grouped(sp.discount).remove(u','));
    if (clearReference)
        m_reference->clear();
    recomputeDue();
}

void StockInWindow::supplierEntered()
{
    // Ignored outside edit modes. "+" opens the quick-add page with empty fields and the first
    // term, an empty code opens the search page, and any other code is looked up.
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
    // A miss clears the code and the details and keeps focus on the code.
    if (!sp) {
        Prompter::instance().info(Lang::pick("ไม่พบ รหัสลูกค้านี้..", "Cannot find Data..", "ບໍ່ພົບ ລະຫັດນີ້.."));
        m_supplier->clear();
        clearSupplier();
        m_supplier->setFocus();
        return;
    }
    // The reference is cleared only when adding a document, so editing keeps it.
    fillSupplier(*sp, mode() == RegisterMode::Add);
    m_date->setFocus();
}

void StockInWindow::quickAddSave()
{
    // Builds a supplier from the add page by field order, with the chosen term.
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
    // A refused supplier leaves the page open with its text for another try.
    if (!m_session->addSupplier(sp))
        return;
    showMainPage();
    // The trimmed code is put in the header and entered as if typed, so the header shows the
    // record the session returns for it.
    m_supplier->setText(sp.code.trimmed());
    supplierEntered();
}

void StockInWindow::chooseSalesperson()
{
    // Skipped outside edit modes or without a chooser; a cancelled pick or an empty sale_name
    // leaves the field as it was, and focus goes to it.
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
    // The session computes the due date from the trimmed bill date and the term index, and its
    // text replaces the due field.
    m_due->setText(ReceiptSession::dueDate(m_date->text().trimmed(), m_term->currentIndex()));
}

QStringList StockInWindow::documentNumbers()
{
    return m_session->documentNumbers();
}

void StockInWindow::showDocument(const QString &number)
{
    // An empty or unknown number shows an empty header with no lines and default totals.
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
    // A supplier still on file shows its current details, otherwise the name and tax ID saved with
    // the document; the saved name is then applied in both cases.
    if (const std::optional<ReceiptSupplier> sp = m_session->supplier(h->custNo)) {
        fillSupplier(*sp, false);
    } else {
        m_supplierName->setText(h->custName);
        m_card->setText(h->custCard);
    }
    m_supplierName->setText(h->custName);
    bool ok = false;
    const int term = h->custCre.toInt(&ok);
    // A stored term that is not a number or lies outside the combo's range falls back to the first
    // term.
    m_term->setCurrentIndex(ok && term >= 0 && term < m_term->count() ? term : 0);
    m_due->setText(h->dueDate);
    m_reference->setText(h->refOrder);
    m_sales->setText(h->saleName);
    // Written after fillSupplier, so the stored bill discount wins over a supplier discount.
    m_billDiscount->setText(StockInFields::grouped(h->totals.discount).remove(u','));
    reloadLines();
    showTotals(h->totals);
    // After a new document's first save the hint stays until another document is shown.
    if (m_hintAfterSave)
        m_hint->setText(ReceiptSession::addProductHint());
    m_hintAfterSave = false;
}

void StockInWindow::showTotals(const ReceiptDocumentTotals &t)
{
    m_total->setText(StockInFields::grouped(t.total));
    m_tax->setText(StockInFields::grouped(t.tax));
    m_sumTotal->setText(StockInFields::grouped(t.sumTotal));
    m_bigTotal->setText(StockInFields::grouped(t.sumTotal));
}

// Rebuilds the grid from the session's lines of m_number. Quantity, prices and discount go in as
// doubles for the model's number formats, dates through dateOnScreen, and "auto" carries the line
// id that editLine, deleteLine and acceptLine use to find rows.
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
    // An unsaved document takes TEMP plus a random number from 0 to 999998, e.g. TEMP42, dated
    // today with the current time and the staff member as salesperson.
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
        // A supplier is filled in only when the picked row has a code the session still finds.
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
    // Always reports success, whatever the choosers returned.
    return true;
}

bool StockInWindow::editDocument()
{
    // Refused when no document is shown; otherwise this only moves focus to the supplier code,
    // queued.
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
    // A new document is sent with an empty number; the number the session returns then replaces
    // m_number, including a TEMP one.
    d.invNo = isNew ? QString() : m_number;
    d.invDate = m_date->text();
    d.invTime = m_time;
    d.custNo = m_supplier->text();
    d.saleName = m_sales->text();
    d.refOrder = m_reference->text();
    d.termIndex = m_term->currentIndex();
    d.billDiscount = m_billDiscount->text();
    const ReceiptSession::HeaderOutcome o = m_session->saveHeader(d);
    // Any status other than Saved returns false and keeps the current number.
    if (o.status != ReceiptSession::HeaderOutcome::Status::Saved)
        return false;
    m_number = o.number;
    if (isNew) {
        // After a first save the add-product hint is shown now and again on the next showDocument.
        m_hintAfterSave = true;
        Prompter::instance().info(ReceiptSession::addProductHint());
    }
    return true;
}

void StockInWindow::cancelDocument()
{
    // Only the hint is cleared here.
    m_hint->clear();
}

bool StockInWindow::deleteDocument()
{
    // m_number is cleared only when the session reports Deleted.
    const bool deleted = m_session->deleteDocument(m_number) == ReceiptSession::DeleteOutcome::Deleted;
    if (deleted)
        m_number.clear();
    return deleted;
}

// --- line panel -----------------------------------------------------------------------------

bool StockInWindow::newLine()
{
    // Lines need a saved document: refused with no number or while a new header is still being
    // added.
    if (m_number.isEmpty() || mode() == RegisterMode::Add)
        return false;
    m_linePanel->startNew();
    return true;
}

bool StockInWindow::editLine(int row)
{
    // An empty map means no row at that index.
    const QVariantMap r = linesModel()->row(row);
    if (r.isEmpty()) {
        Prompter::instance().info(Lang::pick("ไม่มีรายการแก้ไข...", "No data..."));
        return false;
    }
    const qint64 lineAuto = r.value(QStringLiteral("auto")).toLongLong();
    std::optional<ReceiptLine> line;
    // The line is found by its "auto" id in a fresh read from the session, the last match winning;
    // an id no longer stored refuses the edit.
    for (const ReceiptLine &l : m_session->lines(m_number))
        if (l.lineAuto == lineAuto)
            line = l;
    if (!line)
        return false;
    m_linePanel->startEdit(*line);
    return true;
}

void StockInWindow::deleteLine(int row)
{
    const QVariantMap r = linesModel()->row(row);
    if (r.isEmpty()) {
        Prompter::instance().info(Lang::pick("ไม่มีรายการลบ...", "No Data..."));
        return;
    }
    if (m_session->deleteLine(m_number, r.value(QStringLiteral("auto")).toLongLong())
        != ReceiptSession::DeleteOutcome::Deleted)
        return;
    // Selects the row above the deleted one, or row 0 for the first, e.g. deleting row 3 selects
    // row 2; totals are then re-read from the stored header.
    reloadLines(qMax(0, row - 1));
    if (const std::optional<ReceiptHeader> h = m_session->header(m_number))
        showTotals(h->totals);
}

bool StockInWindow::acceptLine()
{
    // Reading the draft may first run a product look-up; no draft means nothing is written.
    const std::optional<ReceiptLineDraft> d = m_linePanel->readDraft();
    if (!d)
        return false;
    const ReceiptSession::LineOutcome o = m_session->acceptLine(m_number, *d);
    if (o.status != ReceiptSession::LineOutcome::Status::Written)
        return false;
    reloadLines();
    // An edited line is selected again by the id the session returns once the grid is reloaded.
    if (d->editAuto) {
        for (int r = 0; r < linesModel()->rowCount(); ++r)
            if (linesModel()->row(r).value(QStringLiteral("auto")).toLongLong() == o.lineAuto)
                selectLine(r);
    }
    if (const std::optional<ReceiptHeader> h = m_session->header(m_number))
        showTotals(h->totals);
    // In Add line mode the panel clears for the next line; an edit keeps its fields.
    if (lineMode() == LineMode::Add)
        m_linePanel->clearForNext();
    return true;
}

void StockInWindow::lineClosed()
{
    // Drops the panel's stored line id and returns focus to the grid.
    m_linePanel->closed();
    lineGrid()->setFocus();
}

// --- search, print --------------------------------------------------------------------------

QStringList StockInWindow::searchChoices() const
{
    // The order must match ReceiptSession::SearchBy, since searchDocuments casts the chosen index
    // to it.
    return {Lang::pick("เลขใบสำคัญ", "Bill No.", "ເລກໃບສຳຄັນ"), Lang::pick("วันที่", "Date", "ວັນທີ"),
            Lang::pick("ชื่อผู้ขาย", "Supplier Name", "ຊື່ຜູ້ຂາຍ")};
}

QList<DocumentLinesModel::Column> StockInWindow::searchColumns() const
{
    return {
        {QStringLiteral("inv_no"), Lang::pick("เลขใบสำคัญ", "Bill No.", "ເລກໃບສຳຄັນ"), DocumentLinesModel::Format::Text},
        {QStringLiteral("inv_date"), Lang::pick("วันที่", "Date", "ວັນທີ"), DocumentLinesModel::Format::Text},
        {QStringLiteral("cust_name"), Lang::pick("ชื่อผู้ขาย", "Supplier Name", "ຊື່ຜູ້ຂາຍ"),
         DocumentLinesModel::Format::Text}};
}

QList<QVariantMap> StockInWindow::searchDocuments(int choice, const QString &text, bool all)
{
    // The choice is clamped to 0..2 before the cast, e.g. 5 searches by supplier name; all sends
    // an empty text instead of the typed one.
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
    // Nothing prints while no document number is held.
    if (m_number.isEmpty())
        return;
    DocumentPrinter printer(database());
    printer.printStockIn(m_number);
}

void StockInWindow::updateWidgets()
{
    // Header input is read-only in Normal mode; bill discount is also read-only for session kind 4
    // in any mode. The supplier detail fields stay read-only as buildHeader made them.
    const bool editing = mode() != RegisterMode::Normal;
    for (QLineEdit *e : {m_supplier, m_date, m_reference, m_sales})
        e->setReadOnly(!editing);
    m_billDiscount->setReadOnly(!editing || m_session->kind() == 4);
    m_term->setEnabled(editing);
    m_supplierSearch->setEnabled(editing);
    m_salesSearch->setEnabled(editing);
}

// Enter walks the header: the supplier code is looked up, the date recomputes the due date and
// moves to the reference, the reference moves to sales, and sales moves to bill discount, or
// straight to Save when bill discount is read-only.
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
            // Text that is not a number becomes 0.00 with a notice and a negative value becomes
            // 0.00 without one, both keeping focus here; only a valid value moves on to Save.
            const std::optional<Money> v = Money::fromText(m_billDiscount->text());
            if (!v) {
                Prompter::instance().info(QStringLiteral("Data Error..."));
                m_billDiscount->setText(QStringLiteral("0.00"));
            } else if (*v < Money()) {
                m_billDiscount->setText(QStringLiteral("0.00"));
            } else {
                button(SaveDocument)->setFocus();
            }
        } else {
            handled = false;
        }
    });
    return handled || DocumentWindowFrame::eventFilter(watched, event);
}
