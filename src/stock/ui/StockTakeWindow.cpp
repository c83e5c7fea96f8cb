/*
 * Runs a stock take: the user picks or begins a count, enters counted quantities per product and
 * lot, reviews the differences grid and approves the count. All reads and writes go through a
 * StockTake bound to this window's own Database, opened on the path from AppContext. reloadCounts
 * fills the count selector and calls showCount, which loads the selected count and its differences
 * and enables entry only while that count is open and unapproved. findCode resolves the typed code
 * into m_found, and saveEntry relies on m_found to add a line, then redraws. Failures, whether a
 * thrown DbError or a StockTake::Result that is not ok, are shown to the user through Prompter.
 */
#include "stock/ui/StockTakeWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "core/PosId.h"
#include "core/Prompter.h"
#include "stock/StockGuard.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order must match the header labels in build() and the setItem columns in showCount; ColCount
// is the column count given to the table.
enum Column { ColCode, ColName, ColLot, ColOnHand, ColCounted, ColDifference, ColCost, ColValue, ColCount };

// The staff number when one is set, otherwise the login name; it is recorded with every begin,
// line and approval.
QString staff()
{
    const AppContext &ctx = AppContext::instance();
    return ctx.staffNo.isEmpty() ? ctx.loginName : ctx.staffNo;
}

// The POS id when present, otherwise the host name, cut to at most 20 characters.
QString workstation()
{
    const QString pos = PosId::read();
    return (pos.isEmpty() ? QSysInfo::machineHostName() : pos).left(20);
}

// Dates and times are handed to StockTake as formatted text, not as date values.
QString nowDate()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString nowTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

QString amount(Money v)
{
    return FormatFloat(QStringLiteral("#,##0.00"), v);
}

// Makes a new item for QTableWidget::setItem, which takes ownership of it; numeric cells are
// right-aligned.
QTableWidgetItem *cell(const QString &text, bool number)
{
    auto *item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// The window opens its own Database, and a failure throws runtime_error carrying the error text,
// so no window is built. m_take is created only after the open succeeds because it holds a
// reference to *m_db. The empty selection makes reloadCounts pick the default count.
StockTakeWindow::StockTakeWindow(QWidget *parent)
    : QWidget(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(QStringLiteral("stock_take"));
    QString error;
    if (!m_db->open(&error))
        throw std::runtime_error(error.toStdString());
    m_take = std::make_unique<StockTake>(*m_db);
    build();
    reloadCounts(QString());
}

StockTakeWindow::~StockTakeWindow() = default;

void StockTakeWindow::build()
{
    setWindowTitle(Lang::pick("ตรวจนับสินค้า (Stock Take)", "Stock Take", "ກວດນັບສິນຄ້າ (Stock Take)"));
    resize(1000, 700);
    auto *outer = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(Lang::pick("ใบตรวจนับ", "Count", "ໃບກວດນັບ"), this));
    m_counts = new QComboBox(this);
    m_counts->setObjectName(QStringLiteral("counts"));
    m_counts->setMinimumWidth(380);
    top->addWidget(m_counts, 1);
    m_new = new QPushButton(Lang::pick("เริ่มนับใหม่ (F2)", "New count (F2)", "ເລີ່ມນັບໃໝ່ (F2)"), this);
    m_new->setObjectName(QStringLiteral("newCount"));
    top->addWidget(m_new);
    outer->addLayout(top);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setWordWrap(true);
    outer->addWidget(m_info);

    auto *entry = new QGridLayout;
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("code"));
    m_code->setMaxLength(20);
    m_code->setMinimumWidth(160);
    m_lot = new QComboBox(this);
    m_lot->setObjectName(QStringLiteral("lot"));
    m_lot->setMinimumWidth(160);
    // The filter lets Enter on the lot box move on to the quantity; see eventFilter.
    m_lot->installEventFilter(this);
    m_qty = new QLineEdit(this);
    m_qty->setObjectName(QStringLiteral("quantity"));
    m_qty->setMaxLength(15);
    m_product = new QLabel(this);
    m_product->setObjectName(QStringLiteral("product"));
    m_save = new QPushButton(Lang::pick("บันทึก (Enter)", "Save (Enter)", "ບັນທຶກ (Enter)"), this);
    m_save->setObjectName(QStringLiteral("save"));
    entry->addWidget(new QLabel(Lang::pick("รหัสสินค้า / บาร์โค้ด", "Product code / barcode", "ລະຫັດສິນຄ້າ / ບາໂຄດ"), this), 0,
                     0);
    entry->addWidget(new QLabel(Lang::pick("Lot", "Lot", "Lot"), this), 0, 1);
    entry->addWidget(new QLabel(Lang::pick("จำนวนที่นับได้", "Counted quantity", "ຈຳນວນທີ່ນັບໄດ້"), this), 0, 2);
    entry->addWidget(m_code, 1, 0);
    entry->addWidget(m_lot, 1, 1);
    entry->addWidget(m_qty, 1, 2);
    entry->addWidget(m_save, 1, 3);
    entry->addWidget(m_product, 2, 0, 1, 4);
    outer->addLayout(entry);

    m_grid = new QTableWidget(0, ColCount, this);
    m_grid->setObjectName(QStringLiteral("differences"));
    m_grid->setHorizontalHeaderLabels(
        {Lang::pick("รหัสสินค้า", "Code", "ລະຫັດສິນຄ້າ"), Lang::pick("ชื่อสินค้า", "Product", "ຊື່ສິນຄ້າ"),
         Lang::pick("Lot", "Lot", "Lot"), Lang::pick("คงเหลือตอนเริ่มนับ", "On hand at start", "ຄົງເຫຼືອຕອນເລີ່ມນັບ"),
         Lang::pick("นับได้", "Counted", "ນັບໄດ້"), Lang::pick("ผลต่าง", "Difference", "ຜົນຕ່າງ"),
         Lang::pick("ทุนต่อหน่วย", "Unit cost", "ທຶນຕໍ່ຫົວໜ່ວຍ"), Lang::pick("มูลค่าผลต่าง", "Difference value", "ມູນຄ່າຜົນຕ່າງ")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    outer->addWidget(m_grid, 1);

    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("totals"));
    outer->addWidget(m_totals);

    auto *buttons = new QHBoxLayout;
    m_approve = new QPushButton(Lang::pick("อนุมัติผลการนับ (F9)", "Approve the count (F9)", "ອະນຸມັດຜົນການນັບ (F9)"), this);
    m_approve->setObjectName(QStringLiteral("approve"));
    m_close = new QPushButton(Lang::pick("ปิด (Esc)", "Close (Esc)", "ປິດ (Esc)"), this);
    m_close->setObjectName(QStringLiteral("close"));
    buttons->addStretch(1);
    buttons->addWidget(m_approve);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);

    // reloadCounts blocks this signal while it refills the box and then calls showCount once
    // itself.
    connect(m_counts, &QComboBox::currentIndexChanged, this, [this] { showCount(); });
    connect(m_new, &QPushButton::clicked, this, [this] { beginCount(); });
    // Enter in the code field only looks the product up; Enter in the quantity field, like the
    // Save button, adds the line.
    connect(m_code, &QLineEdit::returnPressed, this, [this] { findCode(); });
    connect(m_qty, &QLineEdit::returnPressed, this, [this] { saveEntry(); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveEntry(); });
    connect(m_approve, &QPushButton::clicked, this, [this] { approve(); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    setTabOrder(m_counts, m_code);
    setTabOrder(m_code, m_lot);
    setTabOrder(m_lot, m_qty);
    setTabOrder(m_qty, m_save);
}

void StockTakeWindow::tell(const QString &text) const
{
    Prompter::instance().info(text);
}

// The count number is stored as item data, so this is empty when nothing is selected.
QString StockTakeWindow::currentCount() const
{
    return m_counts->currentData().toString();
}

void StockTakeWindow::reloadCounts(const QString &select)
{
    QList<StockTake::Count> counts;
    // On a DbError the message is shown and the list stays empty, which leaves the selector empty
    // and showCount reporting that there is no count.
    try {
        counts = m_take->counts();
    } catch (const DbError &e) {
        tell(e.message);
    }
    // Blocks currentIndexChanged so clear and addItem do not trigger a reload for every item.
    const QSignalBlocker block(m_counts);
    m_counts->clear();
    for (const StockTake::Count &c : counts) {
        const QString state =
            c.approved ? Lang::pick("อนุมัติแล้ว", "approved", "ອະນຸມັດແລ້ວ") : Lang::pick("กำลังนับ", "open", "ກຳລັງນັບ");
        m_counts->addItem(QStringLiteral("%1  %2 %3  (%4)").arg(c.number, c.date, c.time, state), c.number);
    }
    // An explicit selection wins only if that number is in the list; otherwise the fallback search
    // runs.
    int at = select.isEmpty() ? -1 : m_counts->findData(select);
    if (at < 0) {
        // The newest open count, else the newest count.
        for (int i = 0; i < counts.size() && at < 0; ++i) {
            if (!counts.at(i).approved)
                at = i;
        }
        if (at < 0 && !counts.isEmpty())
            at = 0;
    }
    // at stays -1 only when the list is empty, which leaves the box with no selection.
    m_counts->setCurrentIndex(at);
    showCount();
}

void StockTakeWindow::showCount()
{
    const QString number = currentCount();
    // A default Count has an empty number, so an empty selection or a failed load counts as no
    // count and disables all entry.
    StockTake::Count count;
    StockTake::Differences d;
    try {
        if (!number.isEmpty()) {
            count = m_take->load(number);
            d = m_take->differences(number);
        }
    } catch (const DbError &e) {
        tell(e.message);
    }
    const bool open = !count.number.isEmpty() && !count.approved;
    m_code->setEnabled(open);
    // The lot box also needs the product currently looked up to use lots.
    m_lot->setEnabled(open && m_found.lotProduct());
    m_qty->setEnabled(open);
    m_save->setEnabled(open);
    m_approve->setEnabled(open);
    if (count.number.isEmpty()) {
        m_info->setText(
            Lang::pick("ยังไม่มีใบตรวจนับ กด F2 เพื่อเริ่มนับ", "No count yet: F2 begins one.", "ຍັງບໍ່ມີໃບກວດນັບ ກົດ F2 ເພື່ອເລີ່ມນັບ"));
    } else {
        QString info =
            Lang::pick("เริ่มนับ %1 %2  โดย %3  เครื่อง %4", "Began %1 %2 by %3 on %4", "ເລີ່ມນັບ %1 %2 ໂດຍ %3 ເຄື່ອງ %4")
                .arg(count.date, count.time, count.staff, count.workstation);
        if (count.approved) {
            info += Lang::pick("  —  อนุมัติแล้ว แก้ไขไม่ได้", "  —  approved, read-only", "  —  ອະນຸມັດແລ້ວ ແກ້ໄຂບໍ່ໄດ້");
            if (!count.surplusNo.isEmpty())
                info += Lang::pick("  ใบปรับเพิ่ม ", "  surplus ", "  ໃບປັບເພີ່ມ ") + count.surplusNo;
            if (!count.shortageNo.isEmpty())
                info += Lang::pick("  ใบปรับลด ", "  shortage ", "  ໃບປັບຫຼຸດ ") + count.shortageNo;
        }
        m_info->setText(info);
    }
    // Dropping to zero rows first discards every old item before the table is resized and
    // refilled.
    m_grid->setRowCount(0);
    m_grid->setRowCount(d.rows.size());
    for (int r = 0; r < d.rows.size(); ++r) {
        const StockTake::Difference &row = d.rows.at(r);
        m_grid->setItem(r, ColCode, cell(row.proNo, false));
        m_grid->setItem(r, ColName, cell(row.proName, false));
        m_grid->setItem(r, ColLot, cell(row.lot, false));
        m_grid->setItem(r, ColOnHand, cell(StockGuard::plainNumber(row.onHand), true));
        m_grid->setItem(r, ColCounted, cell(StockGuard::plainNumber(row.counted), true));
        // Difference and value come from the row's own methods, so the grid shows whatever
        // StockTake computes.
        m_grid->setItem(r, ColDifference, cell(StockGuard::plainNumber(row.difference()), true));
        m_grid->setItem(r, ColCost, cell(amount(row.unitCost), true));
        m_grid->setItem(r, ColValue, cell(amount(row.value()), true));
    }
    m_totals->setText(Lang::pick("รวม: คงเหลือตอนเริ่มนับ %1   นับได้ %2   ผลต่าง %3   มูลค่าผลต่าง %4",
                                 "Totals: on hand at start %1   counted %2   difference %3   value %4",
                                 "ລວມ: ຄົງເຫຼືອຕອນເລີ່ມນັບ %1   ນັບໄດ້ %2   ຜົນຕ່າງ %3   ມູນຄ່າຜົນຕ່າງ %4")
                          .arg(StockGuard::plainNumber(d.onHand), StockGuard::plainNumber(d.counted),
                               StockGuard::plainNumber(d.difference), amount(d.value)));
    if (open)
        m_code->setFocus();
}

void StockTakeWindow::clearEntry()
{
    // Resetting m_found forces the next saveEntry to look the code up again.
    m_found = StockTake::Found();
    m_code->clear();
    m_qty->clear();
    m_lot->clear();
    m_lot->setEnabled(false);
    m_product->clear();
}

bool StockTakeWindow::beginCount()
{
    // Nothing is created unless the user answers Yes.
    if (Prompter::instance().ask(Lang::pick("เริ่มใบตรวจนับใหม่ (ยอดคงเหลือ ณ เวลานี้) ?",
                                            "Begin a new count (stock as of now)?",
                                            "ເລີ່ມໃບກວດນັບໃໝ່ (ຍອດຄົງເຫຼືອ ນະ ເວລານີ້) ?"))
        != Prompter::Answer::Yes)
        return false;
    const StockTake::Result r = m_take->begin(staff(), workstation(), nowDate(), nowTime());
    if (!r.ok()) {
        tell(StockTake::message(r));
        return false;
    }
    clearEntry();
    // Selecting the new number makes it the current count and shows it.
    reloadCounts(r.number);
    return true;
}

bool StockTakeWindow::findCode()
{
    StockTake::Found found;
    try {
        found = m_take->find(m_code->text());
    } catch (const DbError &e) {
        // Folding a DbError into the message gives lookup failures and database errors one shared
        // path.
        found.message = e.message;
    }
    if (!found.found) {
        tell(found.message);
        m_code->selectAll();
        m_code->setFocus();
        return false;
    }
    m_found = found;
    // The code text is replaced with the product number, because saveEntry compares m_found.proNo
    // with this text to decide whether a new lookup is needed.
    m_code->setText(found.proNo);
    m_product->setText(found.proName + (found.unit.isEmpty() ? QString() : QStringLiteral("  (") + found.unit + u')'));
    m_lot->clear();
    for (const QString &l : found.lots)
        m_lot->addItem(l.isEmpty() ? Lang::pick("(ไม่มี Lot)", "(no lot)", "(ບໍ່ມີ Lot)") : l, l);
    // findData returns -1 when the default lot is absent, so the first lot is chosen instead.
    m_lot->setCurrentIndex(std::max(0, m_lot->findData(found.defaultLot)));
    m_lot->setEnabled(found.lotProduct());
    // A nonzero label quantity is filled in ahead of time; zero leaves the field empty for typing.
    m_qty->setText(found.labelQuantity.isZero() ? QString() : StockGuard::plainNumber(found.labelQuantity));
    if (found.lotProduct()) {
        m_lot->setFocus();
    } else {
        m_qty->setFocus();
        m_qty->selectAll();
    }
    return true;
}

bool StockTakeWindow::saveEntry()
{
    // A new lookup runs when nothing has been found yet or the code was edited since the last
    // lookup.
    if (!m_found.found || m_found.proNo != m_code->text().trimmed()) {
        if (!findCode())
            return false;
        // When the lookup fills no quantity, the save stops so the user can type one; a quantity
        // filled in from the label lets the same press go on to save.
        if (m_qty->text().trimmed().isEmpty())
            return false; // the quantity is typed next
    }
    const std::optional<Money> qty = Money::fromText(m_qty->text());
    if (!qty) {
        tell(Lang::pick("กรุณาระบุจำนวนที่นับได้เป็นตัวเลข", "Enter the counted quantity as a number.",
                        "ກະລຸນາລະບຸຈຳນວນທີ່ນັບໄດ້ເປັນຕົວເລກ"));
        m_qty->setFocus();
        m_qty->selectAll();
        return false;
    }
    // The lot comes from the box's item data when an item is selected, otherwise the found
    // product's default lot.
    const QString lot = m_lot->currentIndex() >= 0 ? m_lot->currentData().toString() : m_found.defaultLot;
    const StockTake::Result r =
        m_take->addLine(currentCount(), m_found.proNo, lot, *qty, staff(), workstation(), nowDate(), nowTime());
    if (!r.ok()) {
        tell(StockTake::message(r));
        // The count was approved since it was shown, so reloading it shows it as read-only.
        if (r.status == StockTake::Status::Approved)
            reloadCounts(currentCount());
        return false;
    }
    // The number is copied because clearEntry resets m_found; after showCount rebuilds the grid,
    // the first cell whose text matches it exactly gets selected.
    const QString proNo = m_found.proNo;
    clearEntry();
    showCount();
    const auto found = m_grid->findItems(proNo, Qt::MatchExactly);
    if (!found.isEmpty())
        m_grid->setCurrentCell(found.first()->row(), ColCode);
    m_code->setFocus();
    return true;
}

bool StockTakeWindow::approve()
{
    const QString number = currentCount();
    if (number.isEmpty())
        return false;
    // Approval asks with No as the default, because afterwards the count cannot be changed.
    if (Prompter::instance().askDefaultNo(
            Lang::pick("อนุมัติผลการนับ %1 ? ผลต่างจะถูกบันทึกเป็นใบปรับปรุงสต๊อก และแก้ไขใบตรวจนับไม่ได้อีก",
                       "Approve count %1? The differences are posted as stock adjustments and the count can no "
                       "longer be changed.",
                       "ອະນຸມັດຜົນການນັບ %1 ? ຜົນຕ່າງຈະຖືກບັນທຶກເປັນໃບປັບປຸງສະຕ໊ອກ ແລະ ແກ້ໄຂໃບກວດນັບບໍ່ໄດ້ອີກ")
                .arg(number))
        != Prompter::Answer::Yes)
        return false;
    const StockTake::Result r = m_take->approve(number, staff(), nowDate(), nowTime());
    if (!r.ok()) {
        tell(StockTake::message(r));
        return false;
    }
    clearEntry();
    // Reloading the same number shows its approved state and the numbers of the surplus and
    // shortage adjustment documents.
    reloadCounts(number);
    return true;
}

void StockTakeWindow::keyPressEvent(QKeyEvent *event)
{
    // F2, F9 and Esc are handled here; every other key goes to the base class.
    switch (event->key()) {
    case Qt::Key_F2:
        beginCount();
        return;
    case Qt::Key_F9:
        approve();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool StockTakeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Return or Enter on the lot box moves focus to the quantity with its text selected. Returning
    // true consumes the key so the combo box never handles it.
    if (watched == m_lot && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_qty->setFocus();
            m_qty->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
