/*
 * Imports products, customers or suppliers from a CSV file. m_kind selects the register table, the
 * stored codes and the import routine. load decodes the file into m_records and matches its header
 * line to register columns. fillMapping fills one combo per column. recheck rebuilds m_preview
 * from the combos, the records and the stored codes. showPreview paints the table and summary from
 * m_preview, and importRows writes the accepted rows before rechecking. The window opens its own
 * Database in the constructor and closes it in the destructor.
 */
#include "RegisterImportWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/NumberSeries.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "registers/ContactImport.h"
#include "registers/ProductImport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Register columns per line of the column choosers.
constexpr int kMappingPerLine = 4;

QString amount(Money m)
{
    // Rounds to two places and drops the last two characters of that text.
    return m.round2().toString().chopped(2);
}

ContactImport::Register contactRegister(RegisterImportWindow::Kind kind)
{
    // Any kind other than Customer maps to Supplier; callers use this only for the two contact
    // kinds.
    return kind == RegisterImportWindow::Kind::Customer ? ContactImport::Register::Customer
                                                        : ContactImport::Register::Supplier;
}

} // namespace

RegisterImportWindow::RegisterImportWindow(Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(kind == Kind::Product    ? QStringLiteral("product_import")
                  : kind == Kind::Customer ? QStringLiteral("customer_import")
                                           : QStringLiteral("supplier_import"));
    QString error;
    // A database that fails to open throws out of the constructor, so the caller must catch
    // DbError.
    if (!m_db->open(&error))
        throw DbError(error, QString(), false);
    m_preview.table = registerTable();
    // Every register column starts unmapped (-1), so before a file is loaded each combo shows
    // "(none)".
    m_preview.mapping = QList<int>(registerTable().columns.size(), -1);
    build();
    applyLanguage();
    resize(1000, 680);
    // With no file, showPreview shows the hint that lists example column names.
    showPreview();
}

RegisterImportWindow::~RegisterImportWindow()
{
    if (m_db)
        m_db->close();
}

const CsvImport::Table &RegisterImportWindow::registerTable() const
{
    return m_kind == Kind::Product ? ProductImport::table() : ContactImport::table(contactRegister(m_kind));
}

QSet<QString> RegisterImportWindow::storedCodes()
{
    return m_kind == Kind::Product ? ProductImport::storedCodes(*m_db)
                                   : ContactImport::storedCodes(*m_db, contactRegister(m_kind));
}

void RegisterImportWindow::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_open = new QPushButton(this);
    m_fileLabel = new QLabel(this);
    m_skip = new QRadioButton(this);
    m_update = new QRadioButton(this);
    m_skip->setChecked(true);
    top->addWidget(m_open);
    top->addWidget(m_fileLabel, 1);
    top->addWidget(m_skip);
    top->addWidget(m_update);
    layout->addLayout(top);

    // One chooser per register column: the file column it is read from, or none.
    m_columns = new QGroupBox(this);
    auto *grid = new QGridLayout(m_columns);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    const CsvImport::Table &t = registerTable();
    for (int c = 0; c < t.columns.size(); ++c) {
        auto *label = new QLabel(m_columns);
        auto *box = new QComboBox(m_columns);
        box->setObjectName(QStringLiteral("map_") + t.columns.at(c).key);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        label->setBuddy(box);
        // Four columns per grid row, as a label and box pair. For example, register column 5 goes
        // to row 1, with its label at grid column 2 and its box at 3.
        grid->addWidget(label, c / kMappingPerLine, 2 * (c % kMappingPerLine));
        grid->addWidget(box, c / kMappingPerLine, 2 * (c % kMappingPerLine) + 1);
        m_mappingLabels << label;
        m_mapping << box;
        // activated fires only on user choice, not on setCurrentIndex in fillMapping, so filling
        // the combos does not trigger a preview.
        connect(box, &QComboBox::activated, this, [this] { recheck(); });
    }
    layout->addWidget(m_columns);

    // The two extra columns hold the file line number and the check result.
    m_table = new QTableWidget(0, int(registerTable().columns.size()) + 2, this);
    m_table->setObjectName(QStringLiteral("tbPreview"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_table, 1);

    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_import = new QPushButton(this);
    m_close = new QPushButton(this);
    bottom->addWidget(m_import);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);

    connect(m_open, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, m_open->text(), Paths::csvFolder(),
                                                          QStringLiteral("CSV (*.csv *.txt);;*"));
        // A cancelled dialog returns an empty name and changes nothing.
        if (!file.isEmpty())
            load(file);
    });
    connect(m_import, &QPushButton::clicked, this, &RegisterImportWindow::importRows);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void RegisterImportWindow::applyLanguage()
{
    switch (m_kind) {
    case Kind::Product:
        setWindowTitle(Lang::pick(QStringLiteral("นำเข้าทะเบียนสินค้าจาก CSV"), QStringLiteral("Import products from CSV"),
                                  QStringLiteral("ນຳເຂົ້າທະບຽນສິນຄ້າຈາກ CSV")));
        break;
    case Kind::Customer:
        setWindowTitle(Lang::pick(QStringLiteral("นำเข้าทะเบียนลูกค้าจาก CSV"), QStringLiteral("Import customers from CSV"),
                                  QStringLiteral("ນຳເຂົ້າທະບຽນລູກຄ້າຈາກ CSV")));
        break;
    case Kind::Supplier:
        setWindowTitle(Lang::pick(QStringLiteral("นำเข้าทะเบียนผู้ขายจาก CSV"), QStringLiteral("Import suppliers from CSV"),
                                  QStringLiteral("ນຳເຂົ້າທະບຽນຜູ້ຂາຍຈາກ CSV")));
        break;
    }
    m_open->setText(Lang::pick(QStringLiteral("เปิดแฟ้ม CSV..."), QStringLiteral("&Open CSV file..."),
                               QStringLiteral("ເປີດແຟ້ມ CSV...")));
    m_skip->setText(Lang::pick(QStringLiteral("รหัสที่มีอยู่แล้ว: ข้าม"), QStringLiteral("Existing codes: &skip"),
                               QStringLiteral("ລະຫັດທີ່ມີຢູ່ແລ້ວ: ຂ້າມ")));
    m_update->setText(Lang::pick(QStringLiteral("รหัสที่มีอยู่แล้ว: ปรับปรุง"), QStringLiteral("Existing codes: &update"),
                                 QStringLiteral("ລະຫັດທີ່ມີຢູ່ແລ້ວ: ປັບປຸງ")));
    m_columns->setTitle(
        Lang::pick(QStringLiteral("คอลัมน์ในแฟ้ม"), QStringLiteral("Columns of the file"), QStringLiteral("ຖັນໃນແຟ້ມ")));
    const CsvImport::Table &t = registerTable();
    // The list starts with columns plus two empty strings, then each slot is filled by its index.
    QStringList headers(int(t.columns.size()) + 2);
    headers[0] = Lang::pick(QStringLiteral("บรรทัด"), QStringLiteral("Line"), QStringLiteral("ແຖວ"));
    headers[checkColumn()] =
        Lang::pick(QStringLiteral("ผลการตรวจ"), QStringLiteral("Check"), QStringLiteral("ຜົນການກວດ"));
    for (int c = 0; c < t.columns.size(); ++c) {
        headers[gridColumn(c)] = t.columns.at(c).caption();
        m_mappingLabels.at(c)->setText(t.columns.at(c).caption());
    }
    m_table->setHorizontalHeaderLabels(headers);
    m_import->setText(Lang::pick(QStringLiteral("นำเข้า"), QStringLiteral("&Import"), QStringLiteral("ນຳເຂົ້າ")));
    m_close->setText(Lang::pick(QStringLiteral("เลิก"), QStringLiteral("E&xit"), QStringLiteral("ເລີກ")));
    // Refilling the combos updates the "(none)" text to the current language and keeps each
    // choice.
    fillMapping();
}

void RegisterImportWindow::fillMapping()
{
    const QString none = Lang::pick(QStringLiteral("(ไม่มี)"), QStringLiteral("(none)"), QStringLiteral("(ບໍ່ມີ)"));
    // Row 0 is the file's header line; before a file is loaded it is empty, and each combo holds
    // only "(none)".
    const QStringList header = m_records.value(0);
    for (int c = 0; c < m_mapping.size(); ++c) {
        QComboBox *box = m_mapping.at(c);
        box->clear();
        box->addItem(none, -1);
        for (int i = 0; i < header.size(); ++i)
            box->addItem(QStringLiteral("%1: %2").arg(i + 1).arg(header.at(i).trimmed()), i);
        // A mapping that is not among the items makes findData return -1, which std::max turns
        // into index 0, "(none)".
        box->setCurrentIndex(std::max(0, box->findData(m_preview.mapping.value(c, -1))));
    }
}

bool RegisterImportWindow::load(const QString &file)
{
    QFile f(file);
    // On failure, the records and preview of any earlier file stay as they were.
    if (!f.open(QIODevice::ReadOnly)) {
        Prompter::instance().info(Lang::pick(QStringLiteral("เปิดแฟ้ม %1 ไม่ได้"), QStringLiteral("Cannot open %1"),
                                             QStringLiteral("ເປີດແຟ້ມ %1 ບໍ່ໄດ້"))
                                      .arg(file));
        return false;
    }
    m_records = CsvImport::records(CsvImport::decode(f.readAll(), &m_encoding));
    m_file = file;
    // The header line proposes a mapping, which the combos then show and the user can change.
    m_preview.mapping = CsvImport::matchHeader(registerTable(), m_records.value(0));
    fillMapping();
    recheck();
    // The records and preview stay loaded even without a code column, so the user can pick it in
    // the combos and recheck.
    if (!m_preview.hasCodeColumn()) {
        Prompter::instance().info(Lang::pick(QStringLiteral("ไม่พบคอลัมน์รหัสในบรรทัดหัวของแฟ้ม: เลือกคอลัมน์รหัส"),
                                             QStringLiteral("The file's header has no code column: choose it."),
                                             QStringLiteral("ບໍ່ພົບຖັນລະຫັດໃນແຖວຫົວຂອງແຟ້ມ: ເລືອກຖັນລະຫັດ")));
        return false;
    }
    return true;
}

void RegisterImportWindow::showProgress(int done, int total)
{
    m_summary->setText(CsvImport::progressText(done, total));
    // Repainting and processing events, while excluding user input, keep the progress text visible
    // during a long preview without letting clicks act mid-run.
    m_summary->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RegisterImportWindow::recheck()
{
    QList<int> mapping;
    for (QComboBox *box : m_mapping)
        mapping << box->currentData().toInt();
    try {
        m_preview = CsvImport::preview(registerTable(), m_records, mapping, storedCodes(),
                                       [this](int done, int total) { showProgress(done, total); });
    } catch (const DbError &e) {
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
        // After a database error the preview has no rows, so nothing can be imported until a
        // recheck succeeds.
        m_preview.rows.clear();
    }
    showPreview();
}

void RegisterImportWindow::showPreview()
{
    m_fileLabel->setText(m_file.isEmpty()
                             ? QString()
                             : QFileInfo(m_file).fileName() + QStringLiteral("  (")
                                   + (m_encoding == CsvImport::Encoding::Utf8 ? QStringLiteral("UTF-8")
                                                                              : QStringLiteral("Windows-874 / TIS-620"))
                                   + u')');
    const CsvImport::Table &t = registerTable();
    m_table->setUpdatesEnabled(false);
    // Setting the count to zero first drops every old item before the new rows are laid out.
    m_table->setRowCount(0);
    m_table->setRowCount(int(m_preview.rows.size()));
    const QString fresh = Lang::pick(QStringLiteral("ใหม่"), QStringLiteral("new"), QStringLiteral("ໃໝ່"));
    const QString stored =
        Lang::pick(QStringLiteral("มีอยู่แล้ว"), QStringLiteral("stored already"), QStringLiteral("ມີຢູ່ແລ້ວ"));
    const QString further =
        Lang::pick(QStringLiteral("Lot เพิ่ม"), QStringLiteral("further lot"), QStringLiteral("Lot ເພີ່ມ"));
    for (int r = 0; r < m_preview.rows.size(); ++r) {
        const CsvImport::Row &row = m_preview.rows.at(r);
        // An accepted row reads further lot, stored or new, in that order of precedence. A refused
        // row shows its refusal reason, and only accepted rows get their warning appended.
        const QString check =
            (row.accepted() ? (row.repeat   ? further
                               : row.exists ? stored
                                            : fresh)
                            : CsvImport::refusalText(row))
            + (row.accepted() && !row.warning.isEmpty() ? QStringLiteral(" - ") + row.warning : QString());
        auto put = [&](int column, const QString &text, bool right) {
            auto *item = new QTableWidgetItem(text);
            if (right)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A refused row is coloured in every cell; a warning colours only the check cell.
            if (!row.accepted())
                item->setForeground(QColor(0xb7, 0x1c, 0x1c));
            else if (!row.warning.isEmpty() && column == checkColumn())
                item->setForeground(QColor(0x8a, 0x5a, 0x00));
            m_table->setItem(r, column, item);
        };
        put(0, QString::number(row.line), true);
        put(checkColumn(), check, false);
        for (int c = 0; c < t.columns.size(); ++c)
            put(gridColumn(c), row.hasNumber(c) ? amount(row.number(c)) : row.value(c),
                t.columns.at(c).kind == CsvImport::Kind::Number);
    }
    m_table->setUpdatesEnabled(true);
    QString text = m_file.isEmpty() ? Lang::pick(QStringLiteral("เลือกแฟ้ม CSV ที่มีบรรทัดหัว เช่น %1"),
                                                 QStringLiteral("Choose a CSV file with a header line such as %1."),
                                                 QStringLiteral("ເລືອກແຟ້ມ CSV ທີ່ມີແຖວຫົວ ເຊັ່ນ %1"))
                                          .arg([&t] {
                                              QStringList names;
                                              // The hint names at most the first five register
                                              // columns.
                                              for (int c = 0; c < std::min<int>(5, int(t.columns.size())); ++c)
                                                  names << t.columns.at(c).caption();
                                              return names.join(QStringLiteral(", "));
                                          }())
                                    : Lang::pick(QStringLiteral("%1: นำเข้าได้ %2 แถว ไม่รับ %3 แถว"),
                                                 QStringLiteral("%1: %2 rows to import, %3 refused"),
                                                 QStringLiteral("%1: ນຳເຂົ້າໄດ້ %2 ແຖວ ບໍ່ຮັບ %3 ແຖວ"))
                                          .arg(QFileInfo(m_file).fileName())
                                          .arg(m_preview.accepted())
                                          .arg(m_preview.refused());
    if (m_kind == Kind::Product && ProductImport::hasOpeningStock(m_preview))
        text += u'\n'
                + Lang::pick(QStringLiteral("ยอดยกมาของสินค้าใหม่จะรับเข้า Stock เป็นใบรับสินค้าหนึ่งใบ ลงวันที่วันนี้"),
                             QStringLiteral("The opening stock of the new products is received as one stock receipt "
                                            "dated today."),
                             QStringLiteral("ຍອດຍົກມາຂອງສິນຄ້າໃໝ່ຈະຮັບເຂົ້າສະຕ່ອກເປັນໃບຮັບສິນຄ້າໜຶ່ງໃບ ລົງວັນທີມື້ນີ້"));
    m_summary->setText(text);
    // Import needs a mapped code column and at least one accepted row.
    m_import->setEnabled(m_preview.hasCodeColumn() && m_preview.accepted() > 0);
}

void RegisterImportWindow::importRows()
{
    // The same guard as the button's enabled state.
    if (!m_preview.hasCodeColumn() || m_preview.accepted() == 0)
        return;
    const CsvImport::Existing existing =
        m_update->isChecked() ? CsvImport::Existing::Update : CsvImport::Existing::Skip;
    Prompter &p = Prompter::instance();
    CsvImport::Outcome out;
    if (m_kind == Kind::Product) {
        QString number;
        if (ProductImport::hasOpeningStock(m_preview)) {
            // The receipt's number is settled before the write, as at the stock-in window: a
            // series not started yet asks for its first number here.
            const NumberSeries::Next next = NumberSeries::next(*m_db, ProductImport::receiptKind);
            // An invalid next number stops the import before anything is written.
            if (!next.valid)
                return;
            number = next.number;
        }
        out = ProductImport::import(*m_db, m_preview, existing, number);
    } else {
        out = ContactImport::import(*m_db, contactRegister(m_kind), m_preview, existing);
    }
    if (!out.ok) {
        p.info(Lang::pick(QStringLiteral("นำเข้าไม่สำเร็จ ไม่มีการบันทึกแถวใด: %1"),
                          QStringLiteral("The import failed; no row was written: %1"),
                          QStringLiteral("ນຳເຂົ້າບໍ່ສຳເລັດ ບໍ່ມີການບັນທຶກແຖວໃດ: %1"))
                   .arg(out.error));
        // On failure, the preview is repainted unchanged, since no row was written.
        showPreview();
        return;
    }
    QString done = Lang::pick(QStringLiteral("นำเข้าแล้ว: ใหม่ %1 ปรับปรุง %2 ข้าม %3"),
                              QStringLiteral("Imported: %1 new, %2 updated, %3 skipped"),
                              QStringLiteral("ນຳເຂົ້າແລ້ວ: ໃໝ່ %1 ປັບປຸງ %2 ຂ້າມ %3"))
                       .arg(out.inserted)
                       .arg(out.updated)
                       .arg(out.skipped);
    if (!out.stockReceipt.isEmpty())
        done += u'\n'
                + Lang::pick(QStringLiteral("ยอดยกมารับเข้า Stock ในใบรับสินค้า %1"),
                             QStringLiteral("Opening stock received in stock receipt %1"),
                             QStringLiteral("ຍອດຍົກມາຮັບເຂົ້າສະຕ່ອກໃນໃບຮັບສິນຄ້າ %1"))
                      .arg(out.stockReceipt);
    p.info(done);
    // The recheck reloads the stored codes, so the rows just imported now show as stored already.
    recheck();
}
