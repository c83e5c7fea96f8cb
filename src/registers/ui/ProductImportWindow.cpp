/*
 * Imports products from a CSV file through a preview. The constructor opens its own Database and
 * shows an empty preview. The Open button hands a chosen file to load, which decodes it and asks
 * ProductImport to judge each row against the codes already stored; showPreview then fills the
 * table and the summary from m_preview. importRows writes the accepted rows with the skip or
 * update choice and loads the same file again, so the table shows the new stored state. m_preview
 * and m_file are the state these steps share.
 */
#include "ProductImportWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column indexes of the preview table, in the order showPreview builds each row's cells;
// ColumnCount is the column count the table is created with, so a new column belongs before it.
enum Column { LineColumn, CodeColumn, NameColumn, UnitColumn, PriceColumn, CostColumn, StatusColumn, ColumnCount };

// Rounds the value to two places, takes its text and drops the last two characters of that text
// before it goes into a table cell.
QString amount(Money m)
{
    return m.round2().toString().chopped(2);
}

} // namespace

// The database path comes from AppContext; a failed open throws DbError out of the constructor, so
// no window is built.
ProductImportWindow::ProductImportWindow(QWidget *parent)
    : QWidget(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(QStringLiteral("product_import"));
    QString error;
    if (!m_db->open(&error))
        throw DbError(error, QString(), false);
    // build must come before applyLanguage, which sets texts on the widgets build creates.
    // showPreview with the still empty m_preview and m_file gives an empty table and the
    // choose-a-file hint.
    build();
    applyLanguage();
    resize(1000, 640);
    showPreview();
}

ProductImportWindow::~ProductImportWindow()
{
    // m_db is owned by the window: it is closed here and freed by the unique_ptr afterwards.
    if (m_db)
        m_db->close();
}

void ProductImportWindow::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_open = new QPushButton(this);
    m_skip = new QRadioButton(this);
    m_update = new QRadioButton(this);
    // Skip is the default for codes already stored; both radio buttons have the window as parent,
    // so checking one unchecks the other.
    m_skip->setChecked(true);
    top->addWidget(m_open);
    top->addSpacing(20);
    top->addWidget(m_skip);
    top->addWidget(m_update);
    top->addStretch(1);
    layout->addLayout(top);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("tbPreview"));
    // The preview is read-only and selected by whole rows; the name column takes the spare width
    // while the others fit their contents.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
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

    // The dialog starts in the CSV folder. A cancelled dialog gives an empty name, so nothing is
    // loaded and the current preview stays.
    connect(m_open, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, m_open->text(), Paths::csvFolder(),
                                                          QStringLiteral("CSV (*.csv *.txt);;*"));
        if (!file.isEmpty())
            load(file);
    });
    connect(m_import, &QPushButton::clicked, this, &ProductImportWindow::importRows);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void ProductImportWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(QStringLiteral("นำเข้าทะเบียนสินค้าจาก CSV"), QStringLiteral("Import products from CSV"),
                              QStringLiteral("ນຳເຂົ້າທະບຽນສິນຄ້າຈາກ CSV")));
    m_open->setText(Lang::pick(QStringLiteral("เปิดแฟ้ม CSV..."), QStringLiteral("&Open CSV file..."),
                               QStringLiteral("ເປີດແຟ້ມ CSV...")));
    m_skip->setText(Lang::pick(QStringLiteral("รหัสที่มีอยู่แล้ว: ข้าม"), QStringLiteral("Existing codes: &skip"),
                               QStringLiteral("ລະຫັດທີ່ມີຢູ່ແລ້ວ: ຂ້າມ")));
    m_update->setText(Lang::pick(QStringLiteral("รหัสที่มีอยู่แล้ว: ปรับปรุง"), QStringLiteral("Existing codes: &update"),
                                 QStringLiteral("ລະຫັດທີ່ມີຢູ່ແລ້ວ: ປັບປຸງ")));
    m_table->setHorizontalHeaderLabels({
        Lang::pick(QStringLiteral("บรรทัด"), QStringLiteral("Line"), QStringLiteral("ແຖວ")),
        Lang::pick(QStringLiteral("รหัสสินค้า"), QStringLiteral("Code"), QStringLiteral("ລະຫັດສິນຄ້າ")),
        Lang::pick(QStringLiteral("ชื่อสินค้า"), QStringLiteral("Name"), QStringLiteral("ຊື່ສິນຄ້າ")),
        Lang::pick(QStringLiteral("หน่วย"), QStringLiteral("Unit"), QStringLiteral("ຫົວໜ່ວຍ")),
        Lang::pick(QStringLiteral("ราคาขาย"), QStringLiteral("Price"), QStringLiteral("ລາຄາຂາຍ")),
        Lang::pick(QStringLiteral("ราคาทุน"), QStringLiteral("Cost"), QStringLiteral("ລາຄາທຶນ")),
        Lang::pick(QStringLiteral("ผลการตรวจ"), QStringLiteral("Check"), QStringLiteral("ຜົນການກວດ")),
    });
    m_import->setText(Lang::pick(QStringLiteral("นำเข้า"), QStringLiteral("&Import"), QStringLiteral("ນຳເຂົ້າ")));
    m_close->setText(Lang::pick(QStringLiteral("เลิก"), QStringLiteral("E&xit"), QStringLiteral("ເລີກ")));
}

// On a file that cannot be opened, or on a DbError, the message is shown and m_preview and m_file
// keep their earlier values, so the table still matches the last good load.
bool ProductImportWindow::load(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Prompter::instance().info(Lang::pick(QStringLiteral("เปิดแฟ้ม %1 ไม่ได้"), QStringLiteral("Cannot open %1"),
                                             QStringLiteral("ເປີດແຟ້ມ %1 ບໍ່ໄດ້"))
                                      .arg(file));
        return false;
    }
    try {
        const QString text = ProductImport::decode(f.readAll());
        m_preview = ProductImport::preview(text, ProductImport::storedCodes(*m_db));
    } catch (const DbError &e) {
        // A busy database gets the shared lock message instead of the error's own text.
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
        return false;
    }
    // m_file is set and the preview is shown even when the header has no code column, so the user
    // sees the rows before being told why the load returns false.
    m_file = file;
    showPreview();
    if (!m_preview.hasCodeColumn) {
        Prompter::instance().info(Lang::pick(QStringLiteral("ไม่พบคอลัมน์รหัสสินค้าในบรรทัดหัวของแฟ้ม"),
                                             QStringLiteral("The file's header has no product code column."),
                                             QStringLiteral("ບໍ່ພົບຖັນລະຫັດສິນຄ້າໃນແຖວຫົວຂອງແຟ້ມ")));
        return false;
    }
    return true;
}

void ProductImportWindow::showPreview()
{
    // Setting zero rows first drops every old item, then the new count makes empty rows for the
    // loop to fill.
    m_table->setRowCount(0);
    m_table->setRowCount(int(m_preview.rows.size()));
    const QString fresh = Lang::pick(QStringLiteral("ใหม่"), QStringLiteral("new"), QStringLiteral("ໃໝ່"));
    const QString stored =
        Lang::pick(QStringLiteral("มีอยู่แล้ว"), QStringLiteral("stored already"), QStringLiteral("ມີຢູ່ແລ້ວ"));
    for (int r = 0; r < m_preview.rows.size(); ++r) {
        const ProductImport::Row &row = m_preview.rows.at(r);
        // The cells follow the Column order. The check column shows "stored already" or "new" for
        // an accepted row, depending on whether its code exists, and the refusal text for a
        // refused row.
        const QStringList cells{QString::number(row.line),
                                row.code,
                                row.name,
                                row.unit,
                                amount(row.price),
                                amount(row.cost),
                                row.accepted() ? (row.exists ? stored : fresh) : ProductImport::refusalText(row)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // Numbers are right-aligned, and every cell of a refused row is drawn in red.
            if (c == PriceColumn || c == CostColumn || c == LineColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!row.accepted())
                item->setForeground(QColor(0xb7, 0x1c, 0x1c));
            m_table->setItem(r, c, item);
        }
    }
    // The refused count is whatever is not accepted: 12 rows with 9 accepted give "9 rows to
    // import, 3 refused".
    const int refused = int(m_preview.rows.size()) - m_preview.accepted();
    m_summary->setText(
        m_file.isEmpty()
            ? Lang::pick(QStringLiteral("เลือกแฟ้ม CSV ที่มีบรรทัดหัว เช่น รหัสสินค้า, ชื่อสินค้า, หน่วย, ราคาขาย, ราคาทุน"),
                         QStringLiteral("Choose a CSV file with a header line such as code, name, unit, price, cost."),
                         QStringLiteral("ເລືອກແຟ້ມ CSV ທີ່ມີແຖວຫົວ ເຊັ່ນ ລະຫັດສິນຄ້າ, ຊື່ສິນຄ້າ, ຫົວໜ່ວຍ, ລາຄາຂາຍ"))
            : Lang::pick(QStringLiteral("%1: นำเข้าได้ %2 แถว ไม่รับ %3 แถว"),
                         QStringLiteral("%1: %2 rows to import, %3 refused"),
                         QStringLiteral("%1: ນຳເຂົ້າໄດ້ %2 ແຖວ ບໍ່ຮັບ %3 ແຖວ"))
                  .arg(QFileInfo(m_file).fileName())
                  .arg(m_preview.accepted())
                  .arg(refused));
    // When the file has a quantity column, a second summary line says its opening quantities are
    // left out and must be entered as a stock receipt.
    if (m_preview.hasQuantityColumn)
        m_summary->setText(
            m_summary->text() + u'\n'
            + Lang::pick(
                QStringLiteral("จำนวนยกมาในแฟ้มยังไม่ถูกนำเข้า: ให้รับสินค้าเข้า Stock ตามปกติ"),
                QStringLiteral("The file's opening quantities are not imported: enter them as a stock receipt."),
                QStringLiteral("ຈຳນວນຍົກມາໃນແຟ້ມຍັງບໍ່ຖືກນຳເຂົ້າ: ໃຫ້ຮັບສິນຄ້າເຂົ້າສະຕ່ອກຕາມປົກກະຕິ")));
    // Import is usable only while at least one row is accepted.
    m_import->setEnabled(m_preview.accepted() > 0);
}

void ProductImportWindow::importRows()
{
    // The same guard as the button's enabled state, so a direct call with nothing accepted does
    // nothing.
    if (m_preview.accepted() == 0)
        return;
    // The radio choice decides what happens to rows whose code is stored already.
    const ProductImport::Outcome out = ProductImport::import(
        *m_db, m_preview, m_update->isChecked() ? ProductImport::Existing::Update : ProductImport::Existing::Skip);
    Prompter &p = Prompter::instance();
    // On failure the preview is left as it was, so the user can change the choice and import
    // again.
    if (!out.ok) {
        p.info(Lang::pick(QStringLiteral("นำเข้าไม่สำเร็จ ไม่มีการบันทึกแถวใด: %1"),
                          QStringLiteral("The import failed; no row was written: %1"),
                          QStringLiteral("ນຳເຂົ້າບໍ່ສຳເລັດ ບໍ່ມີການບັນທຶກແຖວໃດ: %1"))
                   .arg(out.error));
        return;
    }
    p.info(Lang::pick(QStringLiteral("นำเข้าแล้ว: ใหม่ %1 ปรับปรุง %2 ข้าม %3"),
                      QStringLiteral("Imported: %1 new, %2 updated, %3 skipped"),
                      QStringLiteral("ນຳເຂົ້າແລ້ວ: ໃໝ່ %1 ປັບປຸງ %2 ຂ້າມ %3"))
               .arg(out.inserted)
               .arg(out.updated)
               .arg(out.skipped));
    // Reading the file again judges it against the new stored codes, so rows just inserted now
    // show as "stored already".
    if (!m_file.isEmpty())
        load(m_file);
}
