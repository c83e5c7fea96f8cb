/*
 * Edits product sets. A set is a header record (code and name) that runs through the base
 * RegisterWindow's Add, Edit, Save and Delete flow, and it owns a list of lines shown in the
 * m_lines grid. A side panel stays hidden until a line is added or edited. In it the user finds a
 * product by a code or name prefix, then types a quantity and a unit price. saveLine passes these
 * to ProductSetRegister, which checks and writes them. m_lineAuto holds the panel's state: 0 for a
 * new line, otherwise the AUTO key of the line being edited. The event filter moves Enter from
 * search to quantity to price to Save, and Escape closes the panel.
 */
#include "registers/ui/ProductSetRegisterWindow.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "registers/ui/RegisterForm.h"
#include "rows/RegisterCursor.h"
#include "rows/RegisterRowsModel.h"
#include "widgets/RegisterGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The keys must match those passed to CaptionGrid::line in buildPage, because applyCaptions finds
// each label by its key.
const CaptionText kCaptions[] = {
    {"code", "รหัสชุดสินค้า", "Set code", "ລະຫັດຊຸດສິນຄ້າ"},
    {"name", "ชื่อชุดสินค้า", "Set name", "ຊື່ຊຸດສິນຄ້າ"},
};

// Always two decimals, so a tax rate of 7 reads "7.00" in the product info label.
QString plain(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

// m_logic is built over the base's m_db, which exists because the base class is constructed before
// this initializer runs.
ProductSetRegisterWindow::ProductSetRegisterWindow(QWidget *parent)
    : RegisterWindow(QStringLiteral("product_group"), QStringLiteral("suit"), QStringLiteral("suit_no"),
                     {Add, Edit, Delete, First, Prior, Next, Last, Cancel, Save, Exit}, parent)
    , m_logic(std::make_unique<ProductSetRegister>(*m_db))
{
    // buildPage must come before applyLanguage, which sets texts on the widgets it creates. start
    // comes last, once every field and slot is wired.
    buildPage();
    applyLanguage();
    resize(1010, 720);
    connectActions(&ProductSetRegisterWindow::addSet, &ProductSetRegisterWindow::editSet,
                   &ProductSetRegisterWindow::saveSet, &ProductSetRegisterWindow::deleteSet,
                   &ProductSetRegisterWindow::cancelSet);
    start();
}

ProductSetRegisterWindow::~ProductSetRegisterWindow() = default;

void ProductSetRegisterWindow::buildPage()
{
    QWidget *page = addDetailPage(QStringLiteral("pageSet"));
    // The numbers are the fields' lengths: 15 for the code and 80 for the name. CaptionGrid::line
    // widens only the longer one to 420.
    m_code = addLineField(page, "edSuitNo", 15);
    m_name = addLineField(page, "edSuitName", 80);
    setCodeField(m_code);
    auto *outer = new QVBoxLayout(page);
    auto *head = new QGridLayout;
    outer->addLayout(head);
    CaptionGrid form(page, head, m_captions);
    form.line("code", m_code);
    form.line("name", m_name);
    // Stretching the empty column 3 keeps the caption and field columns at their natural width on
    // the left.
    head->setColumnStretch(3, 1);
    m_code->setMaximumWidth(160);

    auto *lineButtons = new QHBoxLayout;
    outer->addLayout(lineButtons);
    m_lineAdd = makeButton(QStringLiteral("btnLineAdd"), QString(), page);
    m_lineEdit = makeButton(QStringLiteral("btnLineEdit"), QString(), page);
    m_lineDelete = makeButton(QStringLiteral("btnLineDelete"), QString(), page);
    for (QPushButton *b : {m_lineAdd, m_lineEdit, m_lineDelete})
        lineButtons->addWidget(b);
    lineButtons->addStretch(1);
    addNormalButton(m_lineAdd);
    addNormalButton(m_lineEdit);
    addNormalButton(m_lineDelete);
    connect(m_lineAdd, &QPushButton::clicked, this, &ProductSetRegisterWindow::addLine);
    connect(m_lineEdit, &QPushButton::clicked, this, &ProductSetRegisterWindow::editLine);
    connect(m_lineDelete, &QPushButton::clicked, this, &ProductSetRegisterWindow::deleteLine);

    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);
    // The grid is keyed by AUTO, so selectCode and currentLine work with line keys rather than
    // product codes.
    m_lines = new RegisterGrid(QStringLiteral("AUTO"), page);
    m_lines->setObjectName(QStringLiteral("gridLines"));
    body->addWidget(m_lines, 3);

    m_panel = new QGroupBox(page);
    m_panel->setObjectName(QStringLiteral("panelLine"));
    auto *pl = new QGridLayout(m_panel);
    // Labels are appended in creation order (rows 0, 4 and 5). applyLanguage fills them by that
    // index from its three texts.
    auto caption = [this](QGridLayout *l, int row) {
        auto *c = new QLabel(m_panel);
        m_panelCaptions << c;
        l->addWidget(c, row, 0);
        return c;
    };
    auto *choice = new QHBoxLayout;
    m_byCode = new QRadioButton(m_panel);
    m_byCode->setObjectName(QStringLiteral("rbByCode"));
    m_byName = new QRadioButton(m_panel);
    m_byName->setObjectName(QStringLiteral("rbByName"));
    // The two radio buttons share m_panel as parent and are auto-exclusive, so exactly one is
    // checked, starting with search by code.
    m_byCode->setChecked(true);
    choice->addWidget(m_byCode);
    choice->addWidget(m_byName);
    caption(pl, 0);
    pl->addLayout(choice, 0, 1);
    m_search = new QLineEdit(m_panel);
    m_search->setObjectName(QStringLiteral("edSearch"));
    // The search box, product grid, quantity and price all route key presses through eventFilter
    // for the Enter and Escape handling.
    m_search->installEventFilter(this);
    pl->addWidget(m_search, 1, 0, 1, 2);
    // The product grid is keyed by PRO_NO, and codeChosen delivers that code to loadProduct.
    m_products = new RegisterGrid(QStringLiteral("PRO_NO"), m_panel);
    m_products->setObjectName(QStringLiteral("gridProducts"));
    m_products->setMinimumHeight(160);
    m_products->installEventFilter(this);
    pl->addWidget(m_products, 2, 0, 1, 2);
    m_productInfo = new QLabel(m_panel);
    m_productInfo->setObjectName(QStringLiteral("lblProduct"));
    m_productInfo->setWordWrap(true);
    pl->addWidget(m_productInfo, 3, 0, 1, 2);
    m_quantity = new QLineEdit(m_panel);
    m_quantity->setObjectName(QStringLiteral("edQty"));
    m_price = new QLineEdit(m_panel);
    m_price->setObjectName(QStringLiteral("edUnitPrice"));
    for (QLineEdit *e : {m_quantity, m_price}) {
        e->setMaximumWidth(140);
        e->installEventFilter(this);
    }
    caption(pl, 4);
    pl->addWidget(m_quantity, 4, 1);
    caption(pl, 5);
    pl->addWidget(m_price, 5, 1);
    auto *pb = new QHBoxLayout;
    m_lineSave = makeButton(QStringLiteral("btnLineSave"), QString(), m_panel);
    m_lineCancel = makeButton(QStringLiteral("btnLineCancel"), QString(), m_panel);
    pb->addWidget(m_lineSave);
    pb->addWidget(m_lineCancel);
    pl->addLayout(pb, 6, 0, 1, 2);
    connect(m_lineSave, &QPushButton::clicked, this, &ProductSetRegisterWindow::saveLine);
    connect(m_lineCancel, &QPushButton::clicked, this, &ProductSetRegisterWindow::cancelLine);
    connect(m_products, &RegisterGrid::codeChosen, this, &ProductSetRegisterWindow::loadProduct);
    // Each edit selects the first product whose code or name (per the radio choice) starts with
    // the typed text, in the grid's current sort order. For example, typing "Co" by name jumps to
    // the first name beginning "Co". When nothing matches, the previous selection stays.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int column = m_products->rows()->fieldIndex(m_byName->isChecked() ? QStringLiteral("PRO_NAME")
                                                                                : QStringLiteral("PRO_NO"));
        const int row = m_products->rows()->findPrefix(column, text);
        if (row >= 0)
            m_products->selectCode(m_products->rows()->value(row, QStringLiteral("PRO_NO")).toString());
    });
    // Only m_byCode is connected: because the buttons are exclusive, checking either one toggles
    // m_byCode, so every switch re-sorts the product list.
    connect(m_byCode, &QRadioButton::toggled, this, [this] {
        reloadProducts();
        m_search->setFocus();
    });
    body->addWidget(m_panel, 2);
    m_panel->hide();

    // The Enter order covers only the header fields. m_code is watched so that leaving it can be
    // checked by fieldLeft.
    setEnterOrder({m_code, m_name});
    watchLeave(m_code);
}

void ProductSetRegisterWindow::applyLanguage()
{
    setWindowTitle(Lang::pick("สินค้าจัดเป็นชุด", "Product sets", "ສິນຄ້າຈັດເປັນຊຸດ"));
    applyCaptions(m_captions, kCaptions);
    button(Add)->setText(Lang::pick("เพิ่ม", "Add", "ເພີ່ມ"));
    button(Edit)->setText(Lang::pick("แก้ไข", "Edit", "ແກ້ໄຂ"));
    button(Delete)->setText(Lang::pick("ลบ", "Delete", "ລົບ"));
    button(Save)->setText(Lang::pick("บันทึก", "Save", "ບັນທຶກ"));
    button(Cancel)->setText(Lang::pick("ยกเลิก", "Cancel", "ຍົກເລີກ"));
    button(Exit)->setText(Lang::pick("เลิก", "Exit", "ເລີກ"));
    m_lineAdd->setText(Lang::pick("เพิ่ม", "Add line", "ເພີ່ມ"));
    m_lineEdit->setText(Lang::pick("แก้ไข", "Edit line", "ແກ້ໄຂ"));
    m_lineDelete->setText(Lang::pick("ลบ", "Delete line", "ລົບ"));
    m_lineSave->setText(Lang::pick("บันทึก", "Save", "ບັນທຶກ"));
    m_lineCancel->setText(Lang::pick("ยกเลิก", "Cancel", "ຍົກເລີກ"));
    m_byCode->setText(Lang::pick("รหัส", "Code", "ລະຫັດ"));
    m_byName->setText(Lang::pick("ชื่อ", "Name", "ຊື່"));
    const QStringList panel{Lang::pick("  ค้นหาสินค้า โดย  ", " Search product by ", " ຄົ້ນຫາສິນຄ້າໂດຍ "),
                            Lang::pick("จำนวน", "Quantity", "ຈຳນວນ"),
                            Lang::pick("ราคาต่อหน่วย", "Unit price", "ລາຄາຕໍ່ໜ່ວຍ")};
    // panel.value(i) gives an empty text for any index past the three captions.
    for (int i = 0; i < m_panelCaptions.size(); ++i)
        m_panelCaptions[i]->setText(panel.value(i));
}

// selectAuto chooses the row to select afterwards: a positive value selects that AUTO key, 0
// selects the last row, and a negative value (the default -1) selects the first. With no lines,
// nothing is selected.
void ProductSetRegisterWindow::reloadLines(qint64 selectAuto)
{
    try {
        m_lines->load(
            *m_db,
            QStringLiteral("SELECT auto, pro_no, pro_name, pro_qty, pro_unit, pro_group, unit_price, sum, cut_stock "
                           "FROM suit1 WHERE suit_no = :s ORDER BY auto"),
            {QStringLiteral("#"), RegisterCaptions::productNo(), RegisterCaptions::productName(),
             Lang::pick("จำนวน", "Quantity", "ຈຳນວນ"), Lang::pick("หน่วยนับ", "Unit", "ຫົວໜ່ວຍ"),
             Lang::pick("กลุ่ม", "Group", "ກຸ່ມ"), Lang::pick("ราคาต่อหน่วย", "Unit price", "ລາຄາຕໍ່ໜ່ວຍ"),
             Lang::pick("รวม", "Sum", "ລວມ"), Lang::pick("การตัดสต๊อค", "Cut stock", "ຕັດສະຕັອກ")},
            {{QStringLiteral("s"), cursor().code()}});
        // AUTO stays in the model for selectCode and currentLine but is not shown.
        m_lines->hideColumn(0);
        // The product name takes the free width; codes and amounts keep their whole width.
        m_lines->horizontalHeader()->setStretchLastSection(false);
        // Section 2 is pro_name in the query's column order.
        m_lines->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        const int count = m_lines->rows()->rowCount();
        if (count > 0) {
            if (selectAuto > 0)
                m_lines->selectCode(QString::number(selectAuto));
            else if (selectAuto == 0)
                m_lines->selectCode(m_lines->rows()->value(count - 1, QStringLiteral("AUTO")).toString());
            else
                m_lines->selectCode(m_lines->rows()->value(0, QStringLiteral("AUTO")).toString());
        }
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
}

// The name sort breaks ties by code. The search lambda's findPrefix relies on this order to reach
// the first match.
void ProductSetRegisterWindow::reloadProducts()
{
    const bool byName = m_byName->isChecked();
    try {
        m_products->load(*m_db,
                         byName ? QStringLiteral("SELECT pro_no, pro_name FROM product ORDER BY pro_name, pro_no")
                                : QStringLiteral("SELECT pro_no, pro_name FROM product ORDER BY pro_no"),
                         {RegisterCaptions::productNo(), RegisterCaptions::productName()});
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
}

// Returns 0 when no line is selected. Callers read 0 as "none", the same value m_lineAuto uses for
// a new line.
qint64 ProductSetRegisterWindow::currentLine() const
{
    const QModelIndex i = m_lines->currentIndex();
    if (!i.isValid())
        return 0;
    return m_lines->rows()->value(i.row(), QStringLiteral("AUTO")).toLongLong();
}

void ProductSetRegisterWindow::showRow(const QVariantMap &row)
{
    m_code->setText(RegisterStore::text(row, "SUIT_NO"));
    m_name->setText(RegisterStore::text(row, "SUIT_NAME"));
    // The grid may not exist yet when a row is shown, so the lines are reloaded only once
    // buildPage has run.
    if (m_lines)
        reloadLines();
}

void ProductSetRegisterWindow::modeApplied()
{
    // A set's code is typed only when it is added; Edit changes the name.
    if (mode() == RegisterMode::Edit)
        m_code->setReadOnly(true);
    // The line grid can be used only in Normal mode, so the lines of a set cannot be touched while
    // its header is being added or edited.
    if (m_lines)
        m_lines->setEnabled(mode() == RegisterMode::Normal);
}

// The panel is closed first, and the lines model is cleared so that a new set does not show the
// previous set's lines.
void ProductSetRegisterWindow::addSet()
{
    cancelLine();
    setMode(RegisterMode::Add);
    m_code->clear();
    m_name->clear();
    m_lines->rows()->clear();
    m_code->setFocus();
}

void ProductSetRegisterWindow::editSet()
{
    cancelLine();
    // m_keyBefore is passed to startEdit and later to saveSet together with the mode.
    if (startEdit(m_keyBefore))
        m_name->setFocus();
}

// Only the code field, and only in Add mode, is checked. Any other field or mode lets focus leave.
bool ProductSetRegisterWindow::fieldLeft(QWidget *field)
{
    if (field != m_code || mode() != RegisterMode::Add)
        return true;
    return codeIsFree(
        m_code, [this](const QString &code) { return m_logic->exists(code); }, ProductSetRegister::duplicateMessage());
}

// Every status other than Saved, EmptyCode and Duplicate falls to the default branch and is shown
// as a failure, with the busy flag choosing the wording.
void ProductSetRegisterWindow::saveSet()
{
    using S = RegisterSaveOutcome::Status;
    const RegisterSaveOutcome out = m_logic->saveSet(mode(), m_keyBefore, m_code->text(), m_name->text());
    switch (out.status) {
    case S::Saved:
        finishSave(out.code);
        return;
    case S::EmptyCode:
        tell(ProductSetRegister::emptyCodeMessage());
        m_code->setFocus();
        return;
    case S::Duplicate:
        refuseDuplicateCode(ProductSetRegister::duplicateMessage());
        return;
    default:
        tell(Database::failureMessage(
            out.busy, ProductSetRegister::lineMessage(ProductSetRegister::LineOutcome::Status::Failed)));
        return;
    }
}

void ProductSetRegisterWindow::deleteSet()
{
    if (cursor().isEmpty())
        return;
    const QString code = cursor().code();
    try {
        // Lines are checked before the confirmation, so the user is not asked about a set that
        // cannot be removed. A DbError here stops the delete.
        if (!m_logic->lines(code).isEmpty()) {
            tell(ProductSetRegister::hasLinesMessage());
            return;
        }
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
        return;
    }
    if (!confirmDelete(ProductSetRegister::deleteQuestion()))
        return;
    switch (m_logic->removeSet(code)) {
    case ProductSetRegister::RemoveOutcome::Removed:
        reloadAtLast();
        tell(ProductSetRegister::deletedMessage());
        return;
    // removeSet can still answer HasLines after the earlier check, and that gets the same message.
    case ProductSetRegister::RemoveOutcome::HasLines:
        tell(ProductSetRegister::hasLinesMessage());
        return;
    case ProductSetRegister::RemoveOutcome::Failed:
        tell(ProductSetRegister::deleteFailedMessage());
        return;
    }
}

void ProductSetRegisterWindow::cancelSet()
{
    setMode(RegisterMode::Normal);
    refresh();
}

// With editing, m_lineAuto takes the selected line's key; otherwise it is 0, marking a new line.
// The quantity defaults to 1 and the price to 0.
void ProductSetRegisterWindow::openPanel(bool editing)
{
    m_lineAuto = editing ? currentLine() : 0;
    m_productNo.clear();
    m_productInfo->clear();
    m_quantity->setText(QStringLiteral("1"));
    m_price->setText(QStringLiteral("0"));
    m_search->clear();
    if (editing)
        m_byCode->setChecked(true);
    reloadProducts();
    m_panel->show();
    // The line buttons and the grid stay disabled until cancelLine, so the user cannot switch
    // lines while the panel is open.
    for (QPushButton *b : {m_lineAdd, m_lineEdit, m_lineDelete})
        b->setEnabled(false);
    m_lines->setEnabled(false);
    m_search->setFocus();
}

void ProductSetRegisterWindow::addLine()
{
    // A line needs a set that has both a code and a current record.
    if (m_code->text().trimmed().isEmpty() || cursor().isEmpty()) {
        tell(ProductSetRegister::noSetMessage());
        return;
    }
    openPanel(false);
}

void ProductSetRegisterWindow::editLine()
{
    if (m_code->text().trimmed().isEmpty() || cursor().isEmpty()) {
        tell(ProductSetRegister::noSetMessage());
        return;
    }
    const QModelIndex i = m_lines->currentIndex();
    if (!i.isValid())
        return;
    // The stored row is read before openPanel resets the fields. It then restores the product,
    // quantity and price over the defaults.
    const QVariantMap line = m_lines->rows()->rowMap(i.row());
    openPanel(true);
    const QString proNo = RegisterStore::text(line, "PRO_NO");
    m_products->selectCode(proNo);
    // m_lineAuto is non-zero here, so loadProduct fills only the info label and leaves the
    // quantity and price to the two lines below.
    loadProduct(proNo);
    m_quantity->setText(RegisterStore::plainNumber(line.value(QStringLiteral("PRO_QTY"))));
    m_price->setText(RegisterStore::plainNumber(line.value(QStringLiteral("UNIT_PRICE"))));
}

void ProductSetRegisterWindow::loadProduct(const QString &proNo)
{
    // Ignored while the panel is hidden, so selections in the product grid outside line editing do
    // nothing.
    if (m_panel->isHidden())
        return;
    try {
        const std::optional<ProductSetProduct> p = m_logic->product(proNo);
        // An unknown code leaves m_productNo and the panel unchanged.
        if (!p)
            return;
        m_productNo = p->proNo;
        m_productInfo->setText(QStringLiteral("%1  %2\n%3: %4   %5: %6   %7: %8   %9: %10")
                                   .arg(p->proNo, p->proName, Lang::pick("หน่วยนับ", "Unit", "ຫົວໜ່ວຍ"), p->unit,
                                        Lang::pick("กลุ่ม", "Group", "ກຸ່ມ"), p->group,
                                        Lang::pick("อัตราภาษี", "Tax rate", "ອັດຕາອາກອນ"), plain(p->taxRate),
                                        Lang::pick("ตัด Stock (0=ไม่ตัด 1=ตัด)", "Cut stock (0 no, 1 yes)", "ຕັດ Stock"),
                                        p->cutStock));
        // Only a new line resets the quantity to 1 and the price to the product's selling price;
        // an edited line keeps its entered values.
        if (m_lineAuto == 0) {
            m_quantity->setText(QStringLiteral("1"));
            m_price->setText(RegisterStore::plainNumber(p->sellingPrice));
        }
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
}

void ProductSetRegisterWindow::saveLine()
{
    if (m_panel->isHidden())
        return;
    using S = ProductSetRegister::LineOutcome::Status;
    // Blank fields become 1 and 0 before validation, so an empty quantity saves one unit.
    if (m_quantity->text().trimmed().isEmpty())
        m_quantity->setText(QStringLiteral("1"));
    if (m_price->text().trimmed().isEmpty())
        m_price->setText(QStringLiteral("0"));
    const ProductSetRegister::LineOutcome out =
        m_logic->saveLine(cursor().code(), m_lineAuto, m_productNo, m_quantity->text(), m_price->text());
    if (out.status != S::Saved) {
        tell(Database::failureMessage(out.busy, ProductSetRegister::lineMessage(out)));
        // A bad quantity, or TooLarge on any field but UnitPrice, focuses the quantity. A bad
        // price, or TooLarge on UnitPrice, focuses the price. Any other failure goes back to the
        // search box.
        if (out.status == S::BadQuantity || (out.status == S::TooLarge && out.field != AmountLimit::Field::UnitPrice))
            m_quantity->setFocus();
        else if (out.status == S::BadPrice || out.status == S::TooLarge)
            m_price->setFocus();
        else
            m_search->setFocus();
        return;
    }
    // The key is copied before cancelLine zeroes m_lineAuto. reloadLines then reselects the edited
    // line, or, for a new line (0), the last row.
    const qint64 keep = m_lineAuto;
    cancelLine();
    reloadLines(keep);
}

void ProductSetRegisterWindow::cancelLine()
{
    // Returns before buildPage has created the panel, since addSet and editSet call this too.
    if (!m_panel)
        return;
    m_panel->hide();
    m_lineAuto = 0;
    for (QPushButton *b : {m_lineAdd, m_lineEdit, m_lineDelete})
        b->setEnabled(mode() == RegisterMode::Normal);
    m_lines->setEnabled(mode() == RegisterMode::Normal);
}

void ProductSetRegisterWindow::deleteLine()
{
    const qint64 line = currentLine();
    // Nothing happens when no line is selected.
    if (line == 0)
        return;
    if (!confirm(ProductSetRegister::deleteQuestion()))
        return;
    QString error;
    if (!m_logic->removeLine(line, &error)) {
        tell(ProductSetRegister::deleteFailedMessage());
        return;
    }
    // The default argument selects the first line after the delete.
    reloadLines();
}

bool ProductSetRegisterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Both the main Return key and the keypad Enter count.
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter in the search box or product grid loads the highlighted product, if any, then
        // moves to the quantity with its text selected. Returning true keeps the key from reaching
        // the widget.
        if (enter && (watched == m_search || watched == m_products)) {
            const QModelIndex i = m_products->currentIndex();
            if (i.isValid())
                loadProduct(m_products->rows()->value(i.row(), QStringLiteral("PRO_NO")).toString());
            m_quantity->setFocus();
            m_quantity->selectAll();
            return true;
        }
        if (enter && watched == m_quantity) {
            m_price->setFocus();
            m_price->selectAll();
            return true;
        }
        if (enter && watched == m_price) {
            // Enter on the price only focuses Save; a second Enter presses it.
            m_lineSave->setFocus();
            return true;
        }
        // Escape closes the panel from any filtered widget, but only while the panel is open.
        if (k->key() == Qt::Key_Escape && !m_panel->isHidden()) {
            cancelLine();
            return true;
        }
    }
    // Every other event goes to the base filter.
    return RegisterWindow::eventFilter(watched, event);
}
