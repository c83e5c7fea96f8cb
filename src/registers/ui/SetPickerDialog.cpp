/*
 * A dialog listing product set codes on the left and, on the right, the lines of the highlighted
 * set. It opens its own Database at the configured path and closes it again on destruction.
 * Choosing a set hands the set code and the caller's document to ProductSetPicker::addSet. Only
 * the Added outcome reloads the document and accepts the dialog. Every other outcome reports
 * through Prompter and keeps the dialog open, so another set can be tried.
 */
#include "registers/ui/SetPickerDialog.h"

#include "core/AmountLimit.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "registers/ProductSetPicker.h"
#include "registers/ui/RegisterForm.h"
#include "widgets/RegisterGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SetPickerDialog::SetPickerDialog(SetPickerDocument &document, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(QStringLiteral("suit_pick"));
    setWindowTitle(Lang::pick("รายการสินค้าที่จัดเป็นชุด", "Product sets", "ລາຍການສິນຄ້າທີ່ຈັດເປັນຊຸດ"));
    QString error;
    // If the database cannot be opened, construction fails with a DbError and no dialog is shown.
    if (!m_db->open(&error))
        throw DbError(error, QString(), false);
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(Lang::pick("รหัสสินค้าที่จัดเป็นชุด", "Set codes", "ລະຫັດຊຸດສິນຄ້າ"), this));
    m_sets = new QListWidget(this);
    m_sets->setObjectName(QStringLiteral("lbSuit"));
    left->addWidget(m_sets, 1);
    layout->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    m_lines = new RegisterGrid(QStringLiteral("PRO_NO"), this);
    m_lines->setObjectName(QStringLiteral("gridLines"));
    right->addWidget(m_lines, 1);
    auto *buttons = new QHBoxLayout;
    m_use = new QPushButton(Lang::pick("กลับ -ใช้รายการยานี้", "Use this set", "ໃຊ້ຊຸດນີ້"), this);
    m_use->setObjectName(QStringLiteral("btnUse"));
    m_close = new QPushButton(Lang::pick("กลับ / ยกเลิก", "Back / Cancel", "ກັບ / ຍົກເລີກ"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch(1);
    buttons->addWidget(m_use);
    buttons->addWidget(m_close);
    right->addLayout(buttons);
    layout->addLayout(right, 3);
    connect(m_use, &QPushButton::clicked, this, &SetPickerDialog::useSet);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sets, &QListWidget::currentRowChanged, this, &SetPickerDialog::showLines);
    // Activating a list item, by double-click or Enter, adds the set just as the button does.
    connect(m_sets, &QListWidget::itemActivated, this, &SetPickerDialog::useSet);
    resize(900, 520);
    // A read failure leaves the list empty after telling the user, showing the lock message when
    // the database was busy.
    try {
        ProductSetPicker picker(*m_db);
        m_sets->addItems(picker.setCodes());
    } catch (const DbError &e) {
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
    }
    // Selecting the first row emits currentRowChanged, which is already connected, so the first
    // set's lines appear at once.
    if (m_sets->count() > 0)
        m_sets->setCurrentRow(0);
    m_sets->setFocus();
}

SetPickerDialog::~SetPickerDialog()
{
    if (m_db)
        m_db->close();
}

void SetPickerDialog::showLines()
{
    // With no current item an empty code is bound to the query.
    const QString code = m_sets->currentItem() ? m_sets->currentItem()->text() : QString();
    try {
        // Lines are shown in stored order, by the auto column, with captions in the chosen
        // language.
        m_lines->load(
            *m_db,
            QStringLiteral(
                "SELECT pro_no, pro_name, unit_price, pro_qty, pro_unit FROM suit1 WHERE suit_no = :s ORDER BY auto"),
            {RegisterCaptions::productNo(), RegisterCaptions::productName(),
             Lang::pick("ราคาต่อหน่วย", "Unit price", "ລາຄາຕໍ່ໜ່ວຍ"), Lang::pick("จำนวน", "Quantity", "ຈຳນວນ"),
             Lang::pick("หน่วยนับ", "Unit", "ຫົວໜ່ວຍ")},
            {{QStringLiteral("s"), code}});
    } catch (const DbError &e) {
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
    }
}

void SetPickerDialog::useSet()
{
    // With nothing chosen the button does nothing.
    if (!m_sets->currentItem())
        return;
    using S = ProductSetPicker::Outcome::Status;
    ProductSetPicker picker(*m_db);
    const ProductSetPicker::Outcome out = picker.addSet(m_sets->currentItem()->text(), m_document);
    // An empty set ends silently. A short product names that product, and a failure distinguishes
    // a busy database from other errors.
    switch (out.status) {
    case S::Added:
        m_document.reloadAfterSet();
        accept();
        return;
    case S::Short:
        Prompter::instance().info(ProductSetPicker::shortMessage(out.proNo));
        return;
    case S::NoDocument:
        Prompter::instance().info(ProductSetPicker::noDocumentMessage());
        return;
    case S::EmptySet:
        return;
    case S::TooLarge:
        Prompter::instance().info(AmountLimit::message(AmountLimit::Field::Total));
        return;
    case S::Failed:
        Prompter::instance().info(Database::failureMessage(out.busy, ProductSetPicker::failedMessage()));
        return;
    }
}
