/*
 * Turns part of a stored sale into a credit note. A sale is loaded by typed number or from the
 * search list. For each line the grid shows sold, already credited and left, and the clerk enters
 * a quantity to take back or one price reduction for the whole bill, plus a reason.
 * CreditNoteSession validates and stores it, and this window only routes focus and messages by the
 * result status. The shared state is m_original, m_back (one quantity per original line, in the
 * same order), m_saved (the last note saved here) and m_pendingDelete (a number waiting for
 * authority). Each save or delete reloads the original so the credited figures are current.
 */
#include "sales/ui/CreditNoteWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "core/Users.h"
#include "print/DocumentPrinter.h"
#include "widgets/AuthorityPanel.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Column indexes of the lines grid; ColCount is the column count the grid is created with.
enum LineColumn { ColCode, ColLot, ColName, ColSold, ColCredited, ColLeft, ColBack, ColCount };

// Two decimals with English separators, so the decimal mark is a point whatever the system locale;
// parseMoney strips the commas this may add.
QString figure(Money m)
{
    return QLocale(QLocale::English).toString(m.toDouble(), 'f', 2);
}

// v == qint64(v) is true only without a fraction: 4.0 shows "4", while 1.25 shows "1.250".
QString quantity(Money m)
{
    // Whole quantities without decimals, others with what they have.
    const double v = m.toDouble();
    return QString::number(v, 'f', v == qint64(v) ? 0 : 3);
}

// Items lack ItemIsEditable, so grid cells never edit in place; numbers are right-aligned. The
// table takes the item when it is set.
QTableWidgetItem *cell(const QString &text, bool right = false)
{
    auto *i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (right)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Empty text gives the default Money, which callers treat as nothing. "1,250.50" reads as 1250.50.
// Negative or unreadable text gives no value, which callers report as not a number.
std::optional<Money> parseMoney(const QString &text)
{
    const QString t = text.trimmed().remove(QLatin1Char(','));
    if (t.isEmpty())
        return Money();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return Money::fromDouble(v);
}

// Borrows the session's own NotFound text, so the window and the session word it alike.
QString notFoundMessage()
{
    CreditNoteSession::Result r;
    r.status = CreditNoteSession::Status::NotFound;
    return CreditNoteSession::message(r);
}

} // namespace

// The window opens its own connection at the configured path and throws the open error, so it is
// never built without a database. The session is made only after the open succeeds, since it binds
// to *m_db.
CreditNoteWindow::CreditNoteWindow(QWidget *parent)
    : QWidget(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(QStringLiteral("credit_note"));
    QString error;
    if (!m_db->open(&error))
        throw std::runtime_error(error.toStdString());
    m_session = std::make_unique<CreditNoteSession>(*m_db);
    build();
    m_number->setFocus();
}

CreditNoteWindow::~CreditNoteWindow() = default;

// The reasons offered in the combo come from the session, which also checks the reason on save.
QStringList CreditNoteWindow::reasons()
{
    return CreditNoteSession::reasons();
}

// Every line edit made by the edit lambda gets this window as event filter, so Enter and the arrow
// keys are handled in eventFilter. Save stays disabled until showOriginal and Print until a save
// succeeds.
void CreditNoteWindow::build()
{
    setWindowTitle(Lang::pick("ใบลดหนี้ / รับคืนสินค้า", "Credit Note / Goods Returned", "ໃບຫຼຸດໜີ້ / ຮັບຄືນສິນຄ້າ"));
    resize(1000, 700);
    auto *outer = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    auto edit = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->installEventFilter(this);
        return e;
    };
    m_number = edit(QStringLiteral("original"));
    m_number->setMaxLength(11);
    m_searchText = edit(QStringLiteral("searchText"));
    top->addWidget(
        new QLabel(Lang::pick("เลขที่เอกสารขาย / บิลขาย", "Original document / bill no.", "ເລກທີເອກະສານຂາຍ / ບິນຂາຍ"), this),
        0, 0);
    top->addWidget(m_number, 0, 1);
    top->addWidget(
        new QLabel(Lang::pick("ค้นหา (F3) เลขที่ หรือ ชื่อลูกค้า", "Search (F3): number or customer", "ຄົ້ນຫາ (F3) ເລກທີ ຫຼື ຊື່ລູກຄ້າ"),
                   this),
        0, 2);
    top->addWidget(m_searchText, 0, 3);
    outer->addLayout(top);

    // The search result list stays hidden until search fills it; Enter on it loads the chosen
    // document.
    m_found = new QTableWidget(0, 4, this);
    m_found->setObjectName(QStringLiteral("found"));
    m_found->setHorizontalHeaderLabels({Lang::pick("เลขที่", "Number", "ເລກທີ"), Lang::pick("วันที่", "Date", "ວັນທີ"),
                                        Lang::pick("ลูกค้า", "Customer", "ລູກຄ້າ"),
                                        Lang::pick("ยอดรวม", "Total", "ຍອດລວມ")});
    m_found->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_found->setSelectionMode(QAbstractItemView::SingleSelection);
    m_found->verticalHeader()->hide();
    m_found->horizontalHeader()->setStretchLastSection(true);
    m_found->setMaximumHeight(150);
    m_found->installEventFilter(this);
    m_found->hide();
    outer->addWidget(m_found);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setWordWrap(true);
    outer->addWidget(m_info);

    m_lines = new QTableWidget(0, ColCount, this);
    m_lines->setObjectName(QStringLiteral("lines"));
    m_lines->setHorizontalHeaderLabels({Lang::pick("รหัสสินค้า", "Code", "ລະຫັດສິນຄ້າ"), Lang::pick("Lot", "Lot", "Lot"),
                                        Lang::pick("ชื่อสินค้า", "Product", "ຊື່ສິນຄ້າ"), Lang::pick("ขาย", "Sold", "ຂາຍ"),
                                        Lang::pick("คืนแล้ว", "Credited", "ຄືນແລ້ວ"),
                                        Lang::pick("คืนได้อีก", "Left", "ຄືນໄດ້ອີກ"), Lang::pick("รับคืน", "Back", "ຮັບຄືນ")});
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->verticalHeader()->hide();
    m_lines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_lines->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    m_lines->installEventFilter(this);
    outer->addWidget(m_lines, 1);

    auto *entry = new QGridLayout;
    m_qty = edit(QStringLiteral("backQty"));
    m_reduction = edit(QStringLiteral("reduction"));
    m_reason = new QComboBox(this);
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setEditable(true);
    m_reason->addItems(reasons());
    // No reason is preselected, so the clerk must pick or type one. The filter goes on the combo
    // and on its line edit because an editable combo's keys reach the line edit.
    m_reason->setCurrentIndex(-1);
    m_reason->lineEdit()->setMaxLength(50);
    m_reason->installEventFilter(this);
    m_reason->lineEdit()->installEventFilter(this);
    entry->addWidget(new QLabel(Lang::pick("จำนวนรับคืน (Enter)", "Quantity back (Enter)", "ຈຳນວນຮັບຄືນ (Enter)"), this), 0,
                     0);
    entry->addWidget(m_qty, 0, 1);
    entry->addWidget(
        new QLabel(Lang::pick("หรือ ลดราคา (Ctrl+R) บาท", "or price reduction (Ctrl+R)", "ຫຼື ຫຼຸດລາຄາ (Ctrl+R)"), this), 0,
        2);
    entry->addWidget(m_reduction, 0, 3);
    entry->addWidget(new QLabel(Lang::pick("เหตุผล", "Reason", "ເຫດຜົນ"), this), 1, 0);
    entry->addWidget(m_reason, 1, 1, 1, 3);
    outer->addLayout(entry);

    m_values = new QLabel(this);
    m_values->setObjectName(QStringLiteral("values"));
    outer->addWidget(m_values);

    auto *buttons = new QHBoxLayout;
    m_save = new QPushButton(Lang::pick("บันทึก (Ctrl+S)", "Save (Ctrl+S)", "ບັນທຶກ (Ctrl+S)"), this);
    m_save->setObjectName(QStringLiteral("save"));
    m_print = new QPushButton(Lang::pick("พิมพ์ (F6)", "Print (F6)", "ພິມ (F6)"), this);
    m_print->setObjectName(QStringLiteral("print"));
    m_print->setEnabled(false);
    m_delete = new QPushButton(Lang::pick("ลบใบลดหนี้ (F8)", "Delete credit note (F8)", "ລົບໃບຫຼຸດໜີ້ (F8)"), this);
    m_delete->setObjectName(QStringLiteral("deleteNote"));
    m_close = new QPushButton(Lang::pick("ปิด (Esc)", "Close (Esc)", "ປິດ (Esc)"), this);
    m_close->setObjectName(QStringLiteral("close"));
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_print);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_close);
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteNote(); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    outer->addLayout(buttons);

    // Deleting needs the editing authority of the document windows; the panel asks for it.
    m_authority = new AuthorityPanel(this);
    m_authority->setDatabase(m_db.get());
    m_authority->hide();
    outer->addWidget(m_authority);
    // The pending number is taken and cleared before deleting, so a second grant cannot repeat the
    // delete.
    connect(m_authority, &AuthorityPanel::granted, this, [this] {
        m_authority->hide();
        const QString number = m_pendingDelete;
        m_pendingDelete.clear();
        if (!number.isEmpty())
            deleteConfirmed(number);
    });
    // Cancelling drops the pending number, so nothing is deleted later.
    connect(m_authority, &AuthorityPanel::cancelled, this, [this] {
        m_authority->hide();
        m_pendingDelete.clear();
        m_number->setFocus();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    m_save->setAutoDefault(true);
    m_save->setEnabled(false);
}

// Looks up a child line edit by object name; null when none has it.
QLineEdit *CreditNoteWindow::field(const QString &objectName) const
{
    return findChild<QLineEdit *>(objectName);
}

void CreditNoteWindow::tell(const QString &text) const
{
    Prompter::instance().info(text);
}

// On a database error or an unknown number the previously loaded document, its entered quantities
// and the reduction stay as they were. On success every back quantity restarts at zero, one per
// line, and the reduction is cleared.
void CreditNoteWindow::loadOriginal(const QString &number)
{
    std::optional<CreditOriginal> o;
    try {
        o = m_session->load(number);
    } catch (const DbError &e) {
        tell(e.message);
        return;
    }
    if (!o) {
        tell(notFoundMessage());
        m_number->selectAll();
        m_number->setFocus();
        return;
    }
    m_original = o;
    m_back = QList<Money>(o->lines.size());
    // The number is shown as the session returns it, not as typed.
    m_number->setText(o->number);
    m_reduction->clear();
    showOriginal();
    if (!m_original->lines.isEmpty())
        selectLine(0);
    m_qty->setFocus();
    m_qty->selectAll();
}

// Refreshes the header text, the grid and the value of this credit note. The value is each line's
// back quantity times its unit value, rounded to two places, then summed; for example 2 back at
// 10.50 adds 21.00. A readable positive reduction replaces that sum.
void CreditNoteWindow::showOriginal()
{
    const CreditOriginal &o = *m_original;
    m_info->setText(
        Lang::pick("%1  วันที่ %2  ลูกค้า %3 %4  %5", "%1  date %2  customer %3 %4  %5", "%1  ວັນທີ %2  ລູກຄ້າ %3 %4  %5")
            .arg(o.number, o.date, o.custNo, o.custName,
                 o.vat ? Lang::pick("ภาษีมูลค่าเพิ่ม", "VAT", "ພາສີມູນຄ່າເພີ່ມ")
                       : Lang::pick("ภาษีเหมาจ่าย", "flat-rate tax", "ພາສີເໝົາຈ່າຍ")));
    m_lines->setRowCount(int(o.lines.size()));
    Money back;
    for (int r = 0; r < o.lines.size(); ++r) {
        const CreditableLine &l = o.lines.at(r);
        m_lines->setItem(r, ColCode, cell(l.proNo));
        m_lines->setItem(r, ColLot, cell(l.attrib));
        m_lines->setItem(r, ColName, cell(l.proName));
        m_lines->setItem(r, ColSold, cell(quantity(l.sold), true));
        m_lines->setItem(r, ColCredited, cell(quantity(l.credited), true));
        m_lines->setItem(r, ColLeft, cell(quantity(l.left()), true));
        // A zero back quantity shows as a blank cell.
        m_lines->setItem(r, ColBack, cell(m_back.at(r) > Money() ? quantity(m_back.at(r)) : QString(), true));
        back += (m_back.at(r) * l.unitValue).round2();
    }
    const std::optional<Money> reduction = parseMoney(m_reduction->text());
    if (reduction && *reduction > Money())
        back = *reduction;
    m_values->setText(Lang::pick("มูลค่าเดิม %1   ลดหนี้แล้ว %2   ลดหนี้ครั้งนี้ %3",
                                 "Original value %1   credited %2   this credit note %3",
                                 "ມູນຄ່າເດີມ %1   ຫຼຸດໜີ້ແລ້ວ %2   ຫຼຸດໜີ້ຄັ້ງນີ້ %3")
                          .arg(figure(o.total), figure(o.creditedValue), figure(back)));
    m_save->setEnabled(true);
}

// Lists sales whose number has 1 or 2 as fifth character. The text is matched as a substring of
// number or customer name and exactly against the customer code, newest 200 by number. Empty text
// matches every such sale.
void CreditNoteWindow::search()
{
    const QString text = m_searchText->text().trimmed();
    QList<QStringList> rows;
    try {
        QSqlQuery q = m_db->exec(
            QStringLiteral("SELECT inv_no, inv_date, cust_name, sum_total FROM invoice "
                           "WHERE substr(inv_no, 5, 1) IN ('1', '2') AND (inv_no LIKE :t OR cust_name LIKE :t "
                           "OR cust_no = :c) ORDER BY inv_no DESC LIMIT 200"),
            {{QStringLiteral("t"), QLatin1Char('%') + text + QLatin1Char('%')}, {QStringLiteral("c"), text}});
        while (q.next())
            rows << QStringList{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                                q.value(2).toString().trimmed(), figure(Money::fromDouble(q.value(3).toDouble()))};
    } catch (const DbError &e) {
        tell(e.message);
        return;
    }
    // Nothing found leaves the list and focus as they were.
    if (rows.isEmpty()) {
        tell(Lang::pick("ไม่พบเอกสารขายที่ค้นหา", "No sale matches the search.", "ບໍ່ພົບເອກະສານຂາຍທີ່ຄົ້ນຫາ"));
        return;
    }
    m_found->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 4; ++c)
            m_found->setItem(r, c, cell(rows.at(r).at(c), c == 3));
    }
    m_found->resizeColumnsToContents();
    m_found->show();
    // The first row is current and focused so Enter takes it at once.
    m_found->setCurrentCell(0, 0);
    m_found->setFocus();
}

// The number comes from column 0 of the current row; with no row nothing happens.
void CreditNoteWindow::useFound()
{
    const int r = m_found->currentRow();
    if (r < 0)
        return;
    const QString number = m_found->item(r, 0)->text();
    m_found->hide();
    loadOriginal(number);
}

// Out-of-range rows are ignored, so Up on the first line or Down on the last does nothing. The
// quantity field shows the chosen line's back quantity, or stays blank for zero.
void CreditNoteWindow::selectLine(int row)
{
    if (!m_original || row < 0 || row >= m_lines->rowCount())
        return;
    m_lines->setCurrentCell(row, ColBack);
    m_lines->selectRow(row);
    m_qty->setText(m_back.at(row) > Money() ? quantity(m_back.at(row)) : QString());
    m_qty->selectAll();
}

// Stores the typed quantity for the current line; an empty field stores zero, which removes that
// line from the request.
void CreditNoteWindow::quantityEntered()
{
    if (!m_original)
        return;
    const int row = m_lines->currentRow();
    if (row < 0)
        return;
    const std::optional<Money> qty = parseMoney(m_qty->text());
    if (!qty) {
        tell(Lang::pick("จำนวนไม่ถูกต้อง", "The quantity is not a number.", "ຈຳນວນບໍ່ຖືກຕ້ອງ"));
        m_qty->selectAll();
        return;
    }
    m_back[row] = *qty;
    // A positive quantity clears the reduction field, since showOriginal lets a reduction replace
    // the line value.
    if (*qty > Money())
        m_reduction->clear();
    showOriginal();
    // Enter steps down line by line; after the last line focus moves to the reason.
    if (row + 1 < m_lines->rowCount()) {
        selectLine(row + 1);
    } else {
        m_lines->setCurrentCell(row, ColBack);
        m_reason->setFocus();
        m_reason->lineEdit()->selectAll();
    }
}

// Prints only a note saved in this window; NotFound from the printer shows the session's not-found
// text.
void CreditNoteWindow::print()
{
    if (m_saved.isEmpty())
        return;
    try {
        if (DocumentPrinter(*m_db).printCreditNote(m_saved) == PrintOutcome::NotFound)
            tell(notFoundMessage());
    } catch (const DbError &e) {
        tell(e.message);
    }
}

// Proposes the note saved here, else the newest note for the loaded original, but any typed number
// is used. Without edit permission the number waits in m_pendingDelete until the authority panel
// grants it.
void CreditNoteWindow::deleteNote()
{
    QString proposed = m_saved;
    try {
        if (proposed.isEmpty() && m_original)
            proposed = m_session->newestFor(m_original->number);
    } catch (const DbError &e) {
        tell(e.message);
        return;
    }
    const std::optional<QString> typed =
        Prompter::instance().input(Lang::pick("ลบใบลดหนี้", "Delete credit note", "ລົບໃບຫຼຸດໜີ້"),
                                   Lang::pick("เลขที่ใบลดหนี้", "Credit note no.", "ເລກທີໃບຫຼຸດໜີ້"), proposed);
    if (!typed || typed->trimmed().isEmpty())
        return;
    const QString number = typed->trimmed();
    if (!Users::documentEditPermission()) {
        m_pendingDelete = number;
        m_authority->prepare();
        m_authority->show();
        m_authority->userEdit()->setFocus();
        return;
    }
    deleteConfirmed(number);
}

// The question defaults to No. After a delete the print button is disabled if that note was the
// one saved here, and the original is reloaded so "credited" and "left" drop back.
void CreditNoteWindow::deleteConfirmed(const QString &number)
{
    if (Prompter::instance().askDefaultNo(CreditNoteSession::deleteQuestion(number)) != Prompter::Answer::Yes)
        return;
    const CreditNoteSession::DeleteResult r = m_session->deleteCreditNote(number);
    tell(CreditNoteSession::message(r));
    if (!r.ok())
        return;
    if (m_saved == number) {
        m_saved.clear();
        m_print->setEnabled(false);
    }
    // The original again, with what is left to credit now.
    if (m_original)
        loadOriginal(m_original->number);
}

// Zeroes every line's back quantity; a positive reduction entered in its field does this.
void CreditNoteWindow::clearChoice()
{
    for (Money &m : m_back)
        m = Money();
}

// Returns true only when the session stored the note. Only lines with a positive back quantity go
// into the request, together with the reduction, the reason and today's date (dd/MM/yyyy) and
// time.
bool CreditNoteWindow::save()
{
    if (!m_original) {
        tell(notFoundMessage());
        m_number->setFocus();
        return false;
    }
    const std::optional<Money> reduction = parseMoney(m_reduction->text());
    if (!reduction) {
        tell(Lang::pick("จำนวนเงินไม่ถูกต้อง", "The amount is not a number.", "ຈຳນວນເງິນບໍ່ຖືກຕ້ອງ"));
        m_reduction->setFocus();
        return false;
    }
    CreditRequest request;
    request.original = m_original->number;
    for (int i = 0; i < m_original->lines.size(); ++i) {
        if (m_back.at(i) > Money())
            request.returns << CreditReturn{m_original->lines.at(i).proNo, m_original->lines.at(i).attrib,
                                            m_back.at(i)};
    }
    request.priceReduction = *reduction;
    request.reason = m_reason->currentText();
    request.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    request.time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    const CreditNoteSession::Result r = m_session->save(request);
    tell(CreditNoteSession::message(r));
    // Each refusal puts focus where the clerk can correct it.
    switch (r.status) {
    case CreditNoteSession::Status::Saved:
        break;
    case CreditNoteSession::Status::NoReason:
        m_reason->setFocus();
        return false;
    case CreditNoteSession::Status::TooMuch:
        m_reduction->setFocus();
        return false;
    // r.proNo and r.attrib name the refused line; the grid line with the same code and lot is
    // selected, the last one if several match.
    case CreditNoteSession::Status::TooMany:
    case CreditNoteSession::Status::NotOnOriginal:
        for (int i = 0; i < m_original->lines.size(); ++i) {
            if (m_original->lines.at(i).proNo == r.proNo && m_original->lines.at(i).attrib == r.attrib)
                selectLine(i);
        }
        m_qty->setFocus();
        return false;
    default:
        m_qty->setFocus();
        return false;
    }
    m_saved = r.number;
    // m_saved is what Print and the delete proposal use.
    m_print->setEnabled(true);
    // The original again, with what this credit note took.
    const QString number = m_original->number;
    m_reason->setCurrentIndex(-1);
    m_reason->setEditText(QString());
    // Reloading resets the back quantities to zero and shows the new credited totals, so the same
    // return is not entered twice.
    loadOriginal(number);
    return true;
}

// Handles only key presses and consumes the keys it acts on. Enter moves the work along: number
// loads, search text searches, list loads its row, quantity stores and advances, reduction
// refreshes, reason goes to Save. Escape in the list hides it and returns to the search text.
bool CreditNoteWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == m_number && enter) {
        loadOriginal(m_number->text().trimmed());
        return true;
    }
    if (watched == m_searchText && enter) {
        search();
        return true;
    }
    if (watched == m_found && enter) {
        useFound();
        return true;
    }
    if (watched == m_found && k->key() == Qt::Key_Escape) {
        m_found->hide();
        m_searchText->setFocus();
        return true;
    }
    // Arrows and Enter on the quantity or grid act only while a document is loaded.
    if ((watched == m_qty || watched == m_lines) && m_original) {
        if (enter && watched == m_qty) {
            quantityEntered();
            return true;
        }
        if (enter && watched == m_lines) {
            m_qty->setFocus();
            m_qty->selectAll();
            return true;
        }
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            selectLine(m_lines->currentRow() + (k->key() == Qt::Key_Up ? -1 : 1));
            m_qty->setFocus();
            return true;
        }
    }
    if (watched == m_reduction && enter) {
        const std::optional<Money> reduction = parseMoney(m_reduction->text());
        if (!reduction) {
            tell(Lang::pick("จำนวนเงินไม่ถูกต้อง", "The amount is not a number.", "ຈຳນວນເງິນບໍ່ຖືກຕ້ອງ"));
            m_reduction->selectAll();
            return true;
        }
        // A positive reduction clears every line's back quantity.
        if (*reduction > Money())
            clearChoice();
        if (m_original)
            showOriginal();
        m_reason->setFocus();
        m_reason->lineEdit()->selectAll();
        return true;
    }
    // Save is auto-default, so a further Enter on the focused button saves.
    if ((watched == m_reason || watched == m_reason->lineEdit()) && enter) {
        m_save->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Window shortcuts, reached only when the focused child did not consume the key; Escape in the
// search list hides the list instead of closing the window.
void CreditNoteWindow::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && event->key() == Qt::Key_S) {
        save();
        return;
    }
    if (ctrl && event->key() == Qt::Key_R) {
        m_reduction->setFocus();
        m_reduction->selectAll();
        return;
    }
    if (event->key() == Qt::Key_F6) {
        print();
        return;
    }
    if (event->key() == Qt::Key_F8) {
        deleteNote();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        m_searchText->setFocus();
        m_searchText->selectAll();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
