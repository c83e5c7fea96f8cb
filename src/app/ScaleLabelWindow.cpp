/*
 * Edits the ordered list of scale-label rules kept in the database through ScaleLabel. Each table
 * row holds editor widgets in four columns plus a read-only layout preview. ruleAt rebuilds a rule
 * from those widgets, and rules() collects all rows top to bottom. The SettingsForm toolbar drives
 * edit, cancel and save, and the editors and row buttons are enabled only while editing. The
 * window owns its own Database, opened in the constructor and closed in the destructor.
 */
#include "ScaleLabelWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "widgets/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// ColumnCount is last, so it equals the number of columns, which is 5.
enum Column { PrefixColumn, CodeColumn, KindColumn, CheckColumn, LayoutColumn, ColumnCount };

// setRow adds Weight first and Price second, so index 0 means Weight and index 1 means Price,
// which ruleAt relies on.
QString kindText(ScaleRule::Kind kind)
{
    return kind == ScaleRule::Kind::Weight
               ? Lang::pick(QStringLiteral("น้ำหนัก (กก. 3 ตำแหน่ง)"), QStringLiteral("Weight (kg, 3 decimals)"),
                            QStringLiteral("ນ້ຳໜັກ (ກກ. 3 ຕຳແໜ່ງ)"))
               : Lang::pick(QStringLiteral("ราคา (2 ตำแหน่ง)"), QStringLiteral("Price (2 decimals)"),
                            QStringLiteral("ລາຄາ (2 ຕຳແໜ່ງ)"));
}

} // namespace

ScaleLabelWindow::ScaleLabelWindow(QWidget *parent)
    : QWidget(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(QStringLiteral("Ref_scale_label"));
    QString error;
    // A failed open throws DbError out of the constructor.
    if (!m_db->open(&error))
        throw DbError(error, QString(), false);
    build();
    applyLanguage();
    resize(900, 520);
    reload();
}

ScaleLabelWindow::~ScaleLabelWindow()
{
    if (m_db)
        m_db->close();
}

void ScaleLabelWindow::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    layout->addLayout(toolbar);
    m_form = new SettingsForm(this, toolbar);
    connect(m_form, &SettingsForm::editRequested, this, &ScaleLabelWindow::startEdit);
    connect(m_form, &SettingsForm::cancelRequested, this, &ScaleLabelWindow::cancelEdit);
    connect(m_form, &SettingsForm::saveRequested, this, &ScaleLabelWindow::save);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("tbRules"));
    m_table->verticalHeader()->setDefaultSectionSize(32);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // All columns fit their contents except the preview column, which takes the remaining width.
    m_table->horizontalHeader()->setSectionResizeMode(LayoutColumn, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Following the current row keeps the Remove, Up and Down buttons in step with the selection.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
    layout->addWidget(m_table, 1);

    auto *rowButtons = new QHBoxLayout;
    m_add = new QPushButton(this);
    m_remove = new QPushButton(this);
    m_up = new QPushButton(this);
    m_down = new QPushButton(this);
    for (QPushButton *b : {m_add, m_remove, m_up, m_down})
        rowButtons->addWidget(b);
    rowButtons->addStretch(1);
    layout->addLayout(rowButtons);
    connect(m_add, &QPushButton::clicked, this, &ScaleLabelWindow::addRule);
    connect(m_remove, &QPushButton::clicked, this, &ScaleLabelWindow::removeRule);
    connect(m_up, &QPushButton::clicked, this, [this] { moveRule(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveRule(1); });

    m_help = new QLabel(this);
    m_help->setWordWrap(true);
    layout->addWidget(m_help);
}

void ScaleLabelWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(QStringLiteral("ฉลากจากเครื่องชั่ง (บาร์โค้ดน้ำหนัก / ราคา)"),
                              QStringLiteral("Scale labels (weight / price barcodes)"),
                              QStringLiteral("ສະຫຼາກຈາກເຄື່ອງຊັ່ງ (ບາໂຄດນ້ຳໜັກ / ລາຄາ)")));
    m_form->captionButtons();
    m_table->setHorizontalHeaderLabels({
        Lang::pick(QStringLiteral("คำนำหน้า"), QStringLiteral("Prefix"), QStringLiteral("ຄຳນຳໜ້າ")),
        Lang::pick(QStringLiteral("หลักรหัสสินค้า"), QStringLiteral("Code digits"), QStringLiteral("ຫຼັກລະຫັດສິນຄ້າ")),
        Lang::pick(QStringLiteral("ค่าบนฉลาก"), QStringLiteral("Value"), QStringLiteral("ຄ່າເທິງສະຫຼາກ")),
        Lang::pick(QStringLiteral("ตรวจเลขตรวจสอบ"), QStringLiteral("Check digit"), QStringLiteral("ກວດເລກກວດສອບ")),
        Lang::pick(QStringLiteral("รูปแบบฉลาก 13 หลัก"), QStringLiteral("13-digit label"),
                   QStringLiteral("ຮູບແບບສະຫຼາກ 13 ຫຼັກ")),
    });
    m_add->setText(Lang::pick(QStringLiteral("เพิ่มกฎ"), QStringLiteral("&Add rule"), QStringLiteral("ເພີ່ມກົດ")));
    m_remove->setText(Lang::pick(QStringLiteral("ลบกฎ"), QStringLiteral("&Remove rule"), QStringLiteral("ລົບກົດ")));
    m_up->setText(Lang::pick(QStringLiteral("เลื่อนขึ้น"), QStringLiteral("Move &up"), QStringLiteral("ເລື່ອນຂຶ້ນ")));
    m_down->setText(Lang::pick(QStringLiteral("เลื่อนลง"), QStringLiteral("Move &down"), QStringLiteral("ເລື່ອນລົງ")));
    m_help->setText(Lang::pick(
        QStringLiteral("ฉลาก 13 หลักที่ขึ้นต้นด้วยคำนำหน้า: รหัสสินค้า (P) ค่า (V) และเลขตรวจสอบ (C) กฎแรกที่ตรงกับคำนำหน้าเป็นผู้ตัดสิน"
                       " ฉลากราคาขายเป็นจำนวนที่ราคานั้นซื้อได้ตามราคาขายระดับ 1 ของสินค้า ใช้กับหน้าร้านและใบขายที่เปิดหลังบันทึก"),
        QStringLiteral(
            "A 13-digit label starting with the prefix: product code (P), value (V) and check digit (C). The first rule"
            " with the label's prefix decides. A price label sells the quantity the price buys at the product's"
            " level-1 price. Counter and sales windows opened after the save use the rules."),
        QStringLiteral("ສະຫຼາກ 13 ຫຼັກທີ່ຂຶ້ນຕົ້ນດ້ວຍຄຳນຳໜ້າ: ລະຫັດສິນຄ້າ (P) ຄ່າ (V) ແລະ ເລກກວດສອບ (C) ກົດທຳອິດທີ່ກົງກັບຄຳນຳໜ້າເປັນຜູ້ຕັດສິນ"
                       " ສະຫຼາກລາຄາຂາຍເປັນຈຳນວນທີ່ລາຄານັ້ນຊື້ໄດ້ຕາມລາຄາຂາຍລະດັບ 1 ຂອງສິນຄ້າ")));
}

void ScaleLabelWindow::setRow(int row, const ScaleRule &rule)
{
    // Fresh editors are made on each call. setCellWidget replaces and deletes any widget already
    // in the cell, and the spin boxes clamp stored values to ScaleLabel's bounds.
    auto *prefix = new QSpinBox(m_table);
    prefix->setRange(ScaleLabel::LowestPrefix, ScaleLabel::HighestPrefix);
    prefix->setValue(rule.prefix);
    auto *code = new QSpinBox(m_table);
    code->setRange(ScaleLabel::MinCodeDigits, ScaleLabel::MaxCodeDigits);
    code->setValue(rule.codeDigits);
    auto *kind = new QComboBox(m_table);
    kind->addItem(kindText(ScaleRule::Kind::Weight));
    kind->addItem(kindText(ScaleRule::Kind::Price));
    kind->setCurrentIndex(rule.kind == ScaleRule::Kind::Price ? 1 : 0);
    auto *check = new QCheckBox(m_table);
    check->setChecked(rule.checkDigit);
    m_table->setCellWidget(row, PrefixColumn, prefix);
    m_table->setCellWidget(row, CodeColumn, code);
    m_table->setCellWidget(row, KindColumn, kind);
    m_table->setCellWidget(row, CheckColumn, check);
    // updateLayoutCell writes its text into this item and skips a row that has none.
    m_table->setItem(row, LayoutColumn, new QTableWidgetItem);
    const bool editing = m_form->editing();
    for (QWidget *w : {static_cast<QWidget *>(prefix), static_cast<QWidget *>(code), static_cast<QWidget *>(kind),
                       static_cast<QWidget *>(check)})
        w->setEnabled(editing);
    // The row is found by its prefix widget at the time of the change, not captured as a number,
    // because removing or inserting rows shifts row numbers.
    auto refresh = [this, prefix] {
        for (int r = 0; r < m_table->rowCount(); ++r)
            if (m_table->cellWidget(r, PrefixColumn) == prefix)
                updateLayoutCell(r);
    };
    connect(prefix, &QSpinBox::valueChanged, this, refresh);
    connect(code, &QSpinBox::valueChanged, this, refresh);
    connect(kind, &QComboBox::currentIndexChanged, this, refresh);
    updateLayoutCell(row);
}

// Assumes setRow has filled the row: each cast expects the widget type that setRow placed in that
// column.
ScaleRule ScaleLabelWindow::ruleAt(int row) const
{
    ScaleRule r;
    r.prefix = static_cast<QSpinBox *>(m_table->cellWidget(row, PrefixColumn))->value();
    r.codeDigits = static_cast<QSpinBox *>(m_table->cellWidget(row, CodeColumn))->value();
    r.kind = static_cast<QComboBox *>(m_table->cellWidget(row, KindColumn))->currentIndex() == 1
                 ? ScaleRule::Kind::Price
                 : ScaleRule::Kind::Weight;
    r.checkDigit = static_cast<QCheckBox *>(m_table->cellWidget(row, CheckColumn))->isChecked();
    return r;
}

void ScaleLabelWindow::updateLayoutCell(int row)
{
    const ScaleRule r = ruleAt(row);
    // Example: prefix 20, 5 code digits, weight (3 decimals), and 5 value digits from valueDigits.
    // "VVVVV" gets a point at position 2, and the text reads "20 PPPPP VV.VVV C".
    const int value = ScaleLabel::valueDigits(r);
    const int decimals = r.kind == ScaleRule::Kind::Weight ? 3 : 2;
    // "20 PPPPP VV.VVV C": the value's decimal places shown where the point falls.
    QString v(value, u'V');
    // When the value is no longer than its decimals, no point is inserted. For example, a 2-digit
    // price shows "VV".
    if (value > decimals)
        v.insert(value - decimals, u'.');
    if (QTableWidgetItem *item = m_table->item(row, LayoutColumn))
        item->setText(QStringLiteral("%1 %2 %3 C").arg(r.prefix).arg(QString(r.codeDigits, u'P'), v));
}

// Rows are read top to bottom; this is the order that moveRule changes and that save receives.
QList<ScaleRule> ScaleLabelWindow::rules() const
{
    QList<ScaleRule> out;
    for (int r = 0; r < m_table->rowCount(); ++r)
        out << ruleAt(r);
    return out;
}

void ScaleLabelWindow::showRules(const QList<ScaleRule> &rules)
{
    // Emptying the table first drops the old cell widgets before the rows are rebuilt.
    m_table->setRowCount(0);
    m_table->setRowCount(int(rules.size()));
    for (int r = 0; r < rules.size(); ++r)
        setRow(r, rules.at(r));
    if (!rules.isEmpty())
        m_table->setCurrentCell(0, PrefixColumn);
    updateButtons();
}

void ScaleLabelWindow::updateButtons()
{
    const bool editing = m_form->editing();
    const int row = m_table->currentRow();
    // Add stays disabled once the table holds ScaleLabel::MaxRules rows.
    m_add->setEnabled(editing && m_table->rowCount() < ScaleLabel::MaxRules);
    m_remove->setEnabled(editing && row >= 0);
    m_up->setEnabled(editing && row > 0);
    m_down->setEnabled(editing && row >= 0 && row + 1 < m_table->rowCount());
    // The cell editors share the same enabled state as the row buttons, following edit mode.
    for (int r = 0; r < m_table->rowCount(); ++r)
        for (int c = PrefixColumn; c <= CheckColumn; ++c)
            if (QWidget *w = m_table->cellWidget(r, c))
                w->setEnabled(editing);
}

void ScaleLabelWindow::reload()
{
    try {
        // On a DbError the table keeps its previous rows; a busy database gets the lock message
        // instead of the raw error.
        showRules(ScaleLabel::stored(*m_db));
    } catch (const DbError &e) {
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
    }
}

void ScaleLabelWindow::startEdit()
{
    m_form->setEditing(true);
    updateButtons();
    if (m_table->rowCount() > 0)
        m_table->cellWidget(qMax(0, m_table->currentRow()), PrefixColumn)->setFocus();
    else
        m_add->setFocus();
}

void ScaleLabelWindow::cancelEdit()
{
    m_form->setEditing(false);
    // Cancelling discards unsaved rows by reading the stored rules again.
    reload();
}

void ScaleLabelWindow::addRule()
{
    // The edit-mode and limit checks are repeated here because the slot can run apart from the
    // button's enabled state.
    if (!m_form->editing() || m_table->rowCount() >= ScaleLabel::MaxRules)
        return;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    // A new rule starts from ScaleRule's defaults at the bottom of the table.
    setRow(row, ScaleRule{});
    m_table->setCurrentCell(row, PrefixColumn);
    m_table->cellWidget(row, PrefixColumn)->setFocus();
    updateButtons();
}

void ScaleLabelWindow::removeRule()
{
    const int row = m_table->currentRow();
    if (!m_form->editing() || row < 0)
        return;
    m_table->removeRow(row);
    updateButtons();
}

void ScaleLabelWindow::moveRule(int step)
{
    const int row = m_table->currentRow();
    const int to = row + step;
    if (!m_form->editing() || row < 0 || to < 0 || to >= m_table->rowCount())
        return;
    // The whole table is rebuilt from the moved list. For example, current row 2 with step -1
    // moves that rule to row 1.
    QList<ScaleRule> all = rules();
    all.move(row, to);
    showRules(all);
    // Needed after showRules, which always selects row 0.
    m_table->setCurrentCell(to, PrefixColumn);
    updateButtons();
}

void ScaleLabelWindow::save()
{
    if (!m_form->editing())
        return;
    try {
        // A refusal text keeps the window in edit mode so the rules can be corrected. Only a clean
        // save leaves edit mode and reloads.
        if (const std::optional<QString> refused = ScaleLabel::save(*m_db, rules())) {
            Prompter::instance().info(*refused);
            return;
        }
        m_form->setEditing(false);
        reload();
    } catch (const DbError &e) {
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
    }
}
