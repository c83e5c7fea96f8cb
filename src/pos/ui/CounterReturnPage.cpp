/*
 * Takes goods back from a paid bill and pays cash back, recorded as a credit note. The user types
 * a bill number or picks one of today's bills with F3. loadBill fetches the bill through m_logic
 * and keeps m_original, m_net and m_back, which holds one quantity per bill line in the same order
 * as the rows of the line grid. quantityEntered and takeAll change m_back, and showBill redraws
 * the lines and the refund and decides whether Confirm is enabled. confirm checks the input, asks,
 * saves and then runs m_afterSave before closing the dialog. Keys are handled in eventFilter and
 * keyPressEvent.
 */
#include "pos/ui/CounterReturnPage.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "pos/CashDrawer.h"
#include "receipt/CounterSlip.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Columns of the line grid; ColCount is the number of columns.
enum Column { ColCode, ColLot, ColName, ColSold, ColBefore, ColLeft, ColBack, ColCount };

QString figure(Money m)
{
    // An English locale pins the separators whatever the system locale: 1234.5 becomes "1,234.50".
    return QLocale(QLocale::English).toString(m.toDouble(), 'f', 2);
}

QString quantity(Money m)
{
    // Whole quantities without decimals, others with what they have.
    const double v = m.toDouble();
    // The cast truncates, so only whole values compare equal: 2 gives "2" and 2.5 gives "2.500".
    return QString::number(v, 'f', v == qint64(v) ? 0 : 3);
}

QTableWidgetItem *cell(const QString &text, bool right = false)
{
    auto *i = new QTableWidgetItem(text);
    // Without ItemIsEditable the cells cannot be edited; quantities are typed in m_qty instead.
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (right)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Commas are dropped ("1,250" reads as 1250) and empty text reads as Money(). Text that is not a
// number, a negative value or an overflow gives nullopt.
std::optional<Money> readQuantity(const QString &text)
{
    const QString t = text.trimmed().remove(QLatin1Char(','));
    if (t.isEmpty())
        return Money();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    try {
        return Money::fromDouble(v);
    } catch (const MoneyOverflow &) {
        return std::nullopt;
    }
}

} // namespace

CounterReturnPage::CounterReturnPage(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_logic(db)
{
    setObjectName(QStringLiteral("pageReturn"));
    // After a successful save, this opens the drawer and prints the credit note under its new
    // number.
    m_afterSave = [this](const QString &number) {
        OpenCashDrawer();
        PrintCounterCreditNote(m_db, number);
    };
    build();
    m_bill->setFocus();
}

void CounterReturnPage::build()
{
    setWindowTitle(Lang::pick("รับคืนสินค้า / คืนเงินสด", "Goods Returned / Cash Back", "ຮັບຄືນສິນຄ້າ / ຄືນເງິນສົດ"));
    resize(980, 640);
    auto *outer = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    m_bill = new QLineEdit(this);
    m_bill->setObjectName(QStringLiteral("returnBill"));
    m_bill->setMaxLength(11);
    // Each filter sends Enter and the arrow keys to eventFilter before the widget or the dialog
    // sees them.
    m_bill->installEventFilter(this);
    top->addWidget(new QLabel(Lang::pick("เลขที่บิลขาย", "Bill no.", "ເລກທີບິນຂາຍ"), this));
    top->addWidget(m_bill);
    m_dayButton = new QPushButton(Lang::pick("F3 บิลวันนี้", "F3 Today's bills", "F3 ບິນມື້ນີ້"), this);
    m_dayButton->setObjectName(QStringLiteral("returnDayBills"));
    top->addWidget(m_dayButton);
    top->addStretch(1);
    outer->addLayout(top);

    m_day = new QTableWidget(0, 4, this);
    m_day->setObjectName(QStringLiteral("returnDayGrid"));
    m_day->setHorizontalHeaderLabels({Lang::pick("เลขที่", "Number", "ເລກທີ"), Lang::pick("เวลา", "Time", "ເວລາ"),
                                      Lang::pick("ลูกค้า", "Customer", "ລູກຄ້າ"), Lang::pick("ยอดสุทธิ", "Net", "ຍອດສຸດທິ")});
    m_day->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_day->setSelectionMode(QAbstractItemView::SingleSelection);
    m_day->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_day->verticalHeader()->hide();
    m_day->horizontalHeader()->setStretchLastSection(true);
    m_day->setMaximumHeight(170);
    m_day->installEventFilter(this);
    m_day->hide();
    outer->addWidget(m_day);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("returnInfo"));
    m_info->setWordWrap(true);
    outer->addWidget(m_info);

    m_lines = new QTableWidget(0, ColCount, this);
    m_lines->setObjectName(QStringLiteral("returnLines"));
    m_lines->setHorizontalHeaderLabels({Lang::pick("รหัสสินค้า", "Code", "ລະຫັດສິນຄ້າ"), Lang::pick("Lot", "Lot", "Lot"),
                                        Lang::pick("ชื่อสินค้า", "Product", "ຊື່ສິນຄ້າ"), Lang::pick("ขาย", "Sold", "ຂາຍ"),
                                        Lang::pick("คืนแล้ว", "Back before", "ຄືນແລ້ວ"),
                                        Lang::pick("คืนได้อีก", "Left", "ຄືນໄດ້ອີກ"),
                                        Lang::pick("รับคืน", "Back now", "ຮັບຄືນ")});
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->verticalHeader()->hide();
    m_lines->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_lines->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    m_lines->installEventFilter(this);
    outer->addWidget(m_lines, 1);

    auto *entry = new QGridLayout;
    m_qty = new QLineEdit(this);
    m_qty->setObjectName(QStringLiteral("returnQty"));
    m_qty->installEventFilter(this);
    m_allButton = new QPushButton(Lang::pick("F5 คืนทั้งหมด", "F5 All", "F5 ຄືນທັງໝົດ"), this);
    m_allButton->setObjectName(QStringLiteral("returnAll"));
    m_reason = new QComboBox(this);
    m_reason->setObjectName(QStringLiteral("returnReason"));
    m_reason->setEditable(true);
    m_reason->addItems(CounterReturn::reasons());
    // No reason is preselected, so the text starts empty until the user picks or types one.
    m_reason->setCurrentIndex(-1);
    m_reason->lineEdit()->setMaxLength(50);
    m_reason->installEventFilter(this);
    // Keys typed into an editable combo box reach its line edit, so both are filtered.
    m_reason->lineEdit()->installEventFilter(this);
    entry->addWidget(new QLabel(Lang::pick("จำนวนรับคืน", "Quantity back", "ຈຳນວນຮັບຄືນ"), this), 0, 0);
    entry->addWidget(m_qty, 0, 1);
    entry->addWidget(m_allButton, 0, 2);
    entry->addWidget(new QLabel(Lang::pick("เหตุผล", "Reason", "ເຫດຜົນ"), this), 1, 0);
    entry->addWidget(m_reason, 1, 1, 1, 2);
    entry->setColumnStretch(1, 1);
    outer->addLayout(entry);

    m_refund = new QLabel(this);
    m_refund->setObjectName(QStringLiteral("returnRefund"));
    QFont big = m_refund->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    m_refund->setFont(big);
    outer->addWidget(m_refund);

    auto *buttons = new QHBoxLayout;
    m_confirm = new QPushButton(Lang::pick("F10 ยืนยัน คืนเงินสด", "F10 Confirm, pay cash back", "F10 ຢືນຢັນ ຄືນເງິນສົດ"), this);
    m_confirm->setObjectName(QStringLiteral("returnConfirm"));
    m_confirm->setEnabled(false);
    m_close = new QPushButton(Lang::pick("Esc ปิด", "Esc Close", "Esc ປິດ"), this);
    m_close->setObjectName(QStringLiteral("returnClose"));
    for (QPushButton *b : {m_dayButton, m_allButton, m_confirm, m_close}) {
        // Each button acts as the default only while it has the focus, so Enter presses the
        // focused button; with the focus elsewhere, no button is the default.
        b->setAutoDefault(true);
        b->setDefault(false);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);

    connect(m_dayButton, &QPushButton::clicked, this, [this] { showDayBills(); });
    connect(m_allButton, &QPushButton::clicked, this, [this] { takeAll(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // The page starts empty, with Confirm disabled.
    clearBill();
}

void CounterReturnPage::tell(const QString &text) const
{
    Prompter::instance().info(text);
}

void CounterReturnPage::clearBill()
{
    // Once m_original is reset, the other handlers return at their null checks.
    m_original.reset();
    m_back.clear();
    m_lines->setRowCount(0);
    m_info->clear();
    m_qty->clear();
    m_refund->setText(Lang::pick("คืนเงินสด 0.00", "Cash back 0.00", "ຄືນເງິນສົດ 0.00"));
    m_confirm->setEnabled(false);
}

void CounterReturnPage::loadBill(const QString &number)
{
    CounterReturn::Loaded loaded;
    try {
        loaded = m_logic.load(number);
    } catch (const DbError &e) {
        tell(e.message);
        return;
    }
    if (loaded.status != CounterReturn::LoadStatus::Loaded) {
        // The message names the trimmed number, and the box is selected so the number can be typed
        // again.
        tell(CounterReturn::loadMessage(loaded.status, number.trimmed()));
        m_bill->setFocus();
        m_bill->selectAll();
        return;
    }
    m_original = loaded.bill;
    m_net = loaded.net;
    // One quantity per line, each starting at Money(), meaning nothing is coming back yet.
    m_back = QList<Money>(m_original->lines.size());
    // The box shows the bill's own number as loaded, in place of what was typed.
    m_bill->setText(m_original->number);
    showBill();
    selectLine(0);
    m_qty->setFocus();
    m_qty->selectAll();
}

void CounterReturnPage::showBill()
{
    const CreditOriginal &o = *m_original;
    const Money net = m_net;
    m_info->setText(Lang::pick("บิล %1  วันที่ %2  ลูกค้า %3  ยอดสุทธิ %4", "Bill %1  date %2  customer %3  net %4",
                               "ບິນ %1  ວັນທີ %2  ລູກຄ້າ %3  ຍອດສຸດທິ %4")
                        .arg(o.number, o.date, o.custName, figure(net)));
    m_lines->setRowCount(int(o.lines.size()));
    for (int r = 0; r < o.lines.size(); ++r) {
        const CreditableLine &l = o.lines.at(r);
        m_lines->setItem(r, ColCode, cell(l.proNo));
        m_lines->setItem(r, ColLot, cell(l.attrib));
        m_lines->setItem(r, ColName, cell(l.proName));
        m_lines->setItem(r, ColSold, cell(quantity(l.sold), true));
        m_lines->setItem(r, ColBefore, cell(quantity(l.credited), true));
        m_lines->setItem(r, ColLeft, cell(quantity(l.left()), true));
        // A line with nothing coming back shows an empty cell.
        m_lines->setItem(r, ColBack, cell(m_back.at(r) > Money() ? quantity(m_back.at(r)) : QString(), true));
    }
    const Money refund = CounterReturn::refund(o, net, m_back);
    m_refund->setText(Lang::pick("คืนเงินสด %1", "Cash back %1", "ຄືນເງິນສົດ %1").arg(figure(refund)));
    // Confirm is enabled only when the refund or the value of the goods coming back is above zero,
    // so a return with no quantities cannot be saved.
    m_confirm->setEnabled(refund > Money() || CounterReturn::goodsValue(o, m_back) > Money());
}

void CounterReturnPage::showDayBills()
{
    QList<CounterDayBill> bills;
    try {
        bills = m_logic.dayBills(QDate::currentDate());
    } catch (const DbError &e) {
        tell(e.message);
        return;
    }
    // Without bills, the grid keeps its previous state and stays hidden if it was hidden.
    if (bills.isEmpty()) {
        tell(Lang::pick("วันนี้ยังไม่มีบิลขายที่รับเงินแล้ว", "No paid bill today.", "ມື້ນີ້ຍັງບໍ່ມີບິນຂາຍທີ່ຮັບເງິນແລ້ວ"));
        return;
    }
    m_day->setRowCount(int(bills.size()));
    for (int r = 0; r < bills.size(); ++r) {
        const CounterDayBill &b = bills.at(r);
        m_day->setItem(r, 0, cell(b.number));
        m_day->setItem(r, 1, cell(b.time));
        m_day->setItem(r, 2, cell(b.customer));
        m_day->setItem(r, 3, cell(figure(b.net), true));
    }
    m_day->resizeColumnsToContents();
    m_day->show();
    // The last row is selected first.
    m_day->setCurrentCell(int(bills.size()) - 1, 0);
    m_day->setFocus();
}

void CounterReturnPage::useDayBill()
{
    const int r = m_day->currentRow();
    // Without a current row, nothing is loaded and the grid stays open.
    if (r < 0)
        return;
    const QString number = m_day->item(r, 0)->text();
    m_day->hide();
    loadBill(number);
}

void CounterReturnPage::selectLine(int row)
{
    // Out-of-range rows are ignored: Up on the first line gives -1 and Down on the last gives
    // rowCount, and both leave the selection where it is.
    if (!m_original || row < 0 || row >= m_lines->rowCount())
        return;
    m_lines->setCurrentCell(row, ColBack);
    m_lines->selectRow(row);
    // The stored quantity is shown again, so returning to a line edits its earlier value.
    m_qty->setText(m_back.at(row) > Money() ? quantity(m_back.at(row)) : QString());
    m_qty->selectAll();
}

void CounterReturnPage::quantityEntered()
{
    if (!m_original)
        return;
    const int row = m_lines->currentRow();
    if (row < 0)
        return;
    // An empty box reads as Money(), which clears the line's quantity.
    const std::optional<Money> qty = readQuantity(m_qty->text());
    if (!qty) {
        tell(Lang::pick("จำนวนไม่ถูกต้อง", "The quantity is not a number.", "ຈຳນວນບໍ່ຖືກຕ້ອງ"));
        m_qty->selectAll();
        return;
    }
    const CreditableLine &line = m_original->lines.at(row);
    // For example, with 5 sold and 2 already credited, left() is 3, so typing 4 is refused.
    if (*qty > line.left()) {
        tell(Lang::pick("สินค้า %1 %2 รับคืนได้อีกไม่เกิน %3", "Product %1 %2: at most %3 can come back.",
                        "ສິນຄ້າ %1 %2 ຮັບຄືນໄດ້ອີກບໍ່ເກີນ %3")
                 .arg(line.proNo, line.attrib, quantity(line.left())));
        m_qty->selectAll();
        return;
    }
    // The quantity is stored and redrawn; then the focus moves to the next line, or to the reason
    // after the last line.
    m_back[row] = *qty;
    showBill();
    if (row + 1 < m_lines->rowCount()) {
        selectLine(row + 1);
        m_qty->setFocus();
    } else {
        m_reason->setFocus();
        m_reason->lineEdit()->selectAll();
    }
}

void CounterReturnPage::takeAll()
{
    if (!m_original)
        return;
    for (qsizetype i = 0; i < m_original->lines.size(); ++i)
        m_back[i] = m_original->lines.at(i).left();
    showBill();
    m_reason->setFocus();
    m_reason->lineEdit()->selectAll();
}

void CounterReturnPage::confirm()
{
    if (!m_original)
        return;
    CreditNoteSession::Result refused;
    // The quantities and the reason are checked before the question; the status is wrapped in a
    // Result so CreditNoteSession::message can word the refusal.
    refused.status = CounterReturn::check(m_back, m_reason->currentText());
    if (!refused.ok()) {
        tell(CreditNoteSession::message(refused));
        if (refused.status == CreditNoteSession::Status::NoReason) {
            m_reason->setFocus();
            m_reason->lineEdit()->selectAll();
        }
        return;
    }
    const Money net = m_net;
    // The refund is worked out again, so the question shows the current amount.
    const Money refund = CounterReturn::refund(*m_original, net, m_back);
    if (Prompter::instance().ask(Lang::pick("รับคืนสินค้าจากบิล %1 และคืนเงินสด %2 ?",
                                            "Take the goods of bill %1 back and pay %2 in cash?",
                                            "ຮັບຄືນສິນຄ້າຈາກບິນ %1 ແລະ ຄືນເງິນສົດ %2 ?")
                                     .arg(m_original->number, figure(refund)))
        != Prompter::Answer::Yes)
        return;
    // The save is stamped with the current time and can still be refused; a missing reason sends
    // the focus back to the reason box.
    const CounterReturn::Outcome out =
        m_logic.save(*m_original, m_back, m_reason->currentText(), QDateTime::currentDateTime());
    if (!out.ok()) {
        tell(out.message());
        if (out.result.status == CreditNoteSession::Status::NoReason) {
            m_reason->setFocus();
            m_reason->lineEdit()->selectAll();
        }
        return;
    }
    m_saved = out.result.number;
    if (m_afterSave)
        m_afterSave(m_saved);
    tell(Lang::pick("บันทึกใบลดหนี้ %1 แล้ว  คืนเงินสด %2", "Credit note %1 saved: pay %2 back in cash.",
                    "ບັນທຶກໃບຫຼຸດໜີ້ %1 ແລ້ວ  ຄືນເງິນສົດ %2")
             .arg(m_saved, figure(out.paidOut)));
    accept();
}

bool CounterReturnPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; every other event goes to QDialog.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == m_bill && enter) {
        loadBill(m_bill->text());
        // Returning true consumes Enter, so no button is pressed by it.
        return true;
    }
    if (watched == m_day && enter) {
        useDayBill();
        return true;
    }
    // Esc in the day grid closes only the grid and returns to the bill box; it does not reject the
    // dialog.
    if (watched == m_day && k->key() == Qt::Key_Escape) {
        m_day->hide();
        m_bill->setFocus();
        return true;
    }
    // Enter and the arrow keys in the quantity box or the line grid act only once a bill is
    // loaded.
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
            // Up and Down move one line through selectLine's range check, and the focus returns to
            // the quantity box.
            selectLine(m_lines->currentRow() + (k->key() == Qt::Key_Up ? -1 : 1));
            m_qty->setFocus();
            return true;
        }
    }
    // Enter in the reason box moves the focus to Confirm only when it is enabled; Confirm itself
    // is pressed only by a further Enter or a click.
    if ((watched == m_reason || watched == m_reason->lineEdit()) && enter) {
        if (m_confirm->isEnabled())
            m_confirm->setFocus();
        return true;
    }
    if (enter && (watched == m_qty || watched == m_lines))
        return true; // no bill yet: Enter does not press a button
    return QDialog::eventFilter(watched, event);
}

void CounterReturnPage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The page takes the keyboard from the counter at once: the bill number is typed first.
    activateWindow();
    m_bill->setFocus();
}

void CounterReturnPage::keyPressEvent(QKeyEvent *event)
{
    // F3 and F5 work from any widget in the dialog. F10 is checked against Confirm's enabled state
    // because confirm() does not check it.
    switch (event->key()) {
    case Qt::Key_F3:
        showDayBills();
        return;
    case Qt::Key_F5:
        takeAll();
        return;
    case Qt::Key_F10:
        if (m_confirm->isEnabled())
            confirm();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

QString CounterReturnPage::keyCaption(const QString &language)
{
    // The key caption for the counter, in the language it is given rather than the current one.
    return Lang::pickIn(language, QStringLiteral("F10 รับคืน"), QStringLiteral("F10 Return"), QStringLiteral("F10 ຮັບຄືນ"));
}
