/*
 * Builds the system setup window on the settings frame: six prefix fields with sample numbers, a
 * cash-drawer port list, a help picture and a grid of choice controls kept by the SettingsForm.
 * The constructor builds the widgets, captions them in the current language and then fills them
 * through reload, which reads SystemSetupValues from the database. startEdit copies the prefixes
 * before the form becomes editable, and save hands that copy with the current values to
 * SystemSetup::save. A successful save reports and ends the program; Cancel reloads and leaves
 * editing.
 */
#include "SystemSetupWindow.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "widgets/SettingsForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Entries give a column name, two titles and two lists of option captions, handed to
// captionChoices in applyLanguage. The list is a function-local static, so it is built once and
// every call returns the same list.
const QList<SettingsChoiceText> &choiceTexts()
{
    static const QList<SettingsChoiceText> texts{
        {"TYPE_VAT",
         "  รูปแบบภาษี  ",
         " Type of TAX ",
         {"ไม่รวม (EXT VAT)", "รวมแล้ว (INC VAT)"},
         {"Exclude Vat", "Include Vat"}},
        {"HAVE_VAT", "  ระบบภาษี    ", " System TAX ", {"เหมาจ่าย", "มูลค่าเพิ่ม"}, {"No Vat", "Vat"}},
        {"LANGQUE",
         "  ระบบภาษาหน้าจอ  / Screen Langquage ",
         " Screen Langquage / ระบบภาษาหน้าจอ ",
         {"ไทย", "English", "ລາວ"},
         {"ไทย", "English", "ລາວ"}},
        {"LANG_BILL",
         "  ระบบภาษา บิล/ใบสำคัญ Bill Langquage ",
         "Bill Langquage  ระบบภาษาบน บิล/ใบสำคัญ   ",
         {"ไทย", "English", "ລາວ"},
         {"ไทย", "English", "ລາວ"}},
        {"POS_CHK_STK",
         "ระบบ POS ตรวจจำนวนสินค้าก่อน หรือ ไม่  ",
         " P.O.S Check Qty Before sale ",
         {"ไม่นับ", "ตรวจนับ"},
         {"No", "Yes"}},
        {"POS_PASS",
         "  การกำหนดพนักงานระบบ  P.O.S   ",
         " Choose sale for new bill <P.O.S> ",
         {"ครั้งเดียว", "ทุกครั้งที่เปิดบิล"},
         {"One Time", "Every Time"}},
        {"AUTO_MIX", "  การขายแบบมีโปรโมชั่น    ", " Promotion ", {"ปิด", "เปิด"}, {"Close", "Open"}},
        {"TOUCH", "ใช้ระบบสัมผัส หรือ ไม่  ", " Touch Screen ", {"ไม่ใช้", "ใช้"}, {"No", "Yes"}},
        {"SKIN_RENT", "  ระบบนำทางอัตโนมัติ ", " Auto Pilot ", {"ไม่", "นำทางอัตโนมัติ"}, {"No", "Auto"}},
        {"SKIN_BUSINESS",
         "  SKIN (User Interface)",
         "  SKIN (User Interface)",
         {"1", "2", "3", "4", "5"},
         {"1", "2", "3", "4", "5"}},
        {"FG_STOCK",
         "  เบิก STOCK สินค้าจาก    ",
         "  เบิก STOCK สินค้าจาก    ",
         {"ส่วนกลาง", "เฉพาะแต่ละสาขา"},
         {"ส่วนกลาง", "เฉพาะแต่ละสาขา"}},
    };
    return texts;
}

// Caption of one prefix field in three languages, plus a sample number shown as fixed text to the
// right of the field.
struct PrefixText
{
    const char *th;
    const char *en;
    const char *lo;
    const char *sample;
};

// Indexed like m_prefixes, m_prefixLabels and m_samples, so entry i captions and samples prefix
// field i.
const PrefixText kPrefixTexts[SystemSetup::PrefixCount] = {
    {"ขายโดยใบส่งของ", "Delivery no vat", "Delivery no vat", "-1-000001"},
    {"ขายโดยใบกำกับภาษี", "Delivery vat", "Delivery vat", "-2-000001"},
    {"ซื้อโดยใบส่งของ", "Order no vat", "Order no vat", "-3-000001"},
    {"ซื้อโดยใบกำกับภาษี", "Order vat", "Order vat", "-4-000001"},
    {"ใบสั่งซื้อ", "Temp Orde", "Temp Order", "-5-000001"},
    {"ใบเสนอราคา", "Quotation", "Quotation", "-7-000001"},
};

} // namespace

SystemSetupWindow::SystemSetupWindow(QWidget *parent)
    : SettingsFrame(QStringLiteral("Ref_sys"), true, parent)
{
    // build must come first because applyLanguage writes into the labels it creates. reload comes
    // last so the values land in fields that already exist.
    build();
    applyLanguage();
    resize(1000, 700);
    reload();
}

SystemSetupWindow::~SystemSetupWindow() = default;

void SystemSetupWindow::build()
{
    QVBoxLayout *layout = frameLayout();
    // Refresh is kept hidden, as Cancel already reads the row again.
    m_form->refreshButton()->hide();

    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    auto *prefixBox = new QGroupBox(this);
    prefixBox->setObjectName(QStringLiteral("gbPrefix"));
    auto *pg = new QGridLayout(prefixBox);
    for (int i = 0; i < SystemSetup::PrefixCount; ++i) {
        auto *label = new QLabel(prefixBox);
        auto *edit = new QLineEdit(prefixBox);
        edit->setObjectName(QStringLiteral("edPrefix%1").arg(i + 1));
        // Four characters at most, matching the group caption's "<4 Digit>".
        edit->setMaxLength(4);
        edit->setFixedWidth(70);
        auto *sample = new QLabel(QString::fromLatin1(kPrefixTexts[i].sample), prefixBox);
        pg->addWidget(label, i, 0);
        pg->addWidget(edit, i, 1);
        pg->addWidget(sample, i, 2);
        m_prefixLabels << label;
        m_prefixes << edit;
        m_samples << sample;
        // Every prefix is read-only until Edit.
        m_form->addEditField(edit);
    }
    top->addWidget(prefixBox);

    auto *portBox = new QGroupBox(this);
    portBox->setObjectName(QStringLiteral("gbComPort"));
    auto *portLayout = new QVBoxLayout(portBox);
    m_portTitle = new QLabel(portBox);
    m_port = new QComboBox(portBox);
    m_port->setObjectName(QStringLiteral("cbComPort"));
    // Items are added from 0 upward, so an item's index equals its port number. values() and
    // showValues use currentIndex directly as the port, and 0 stands for no cash drawer, as the
    // note says.
    for (int i = 0; i <= SystemSetup::HighestPort; ++i)
        m_port->addItem(QString::number(i));
    m_portNote = new QLabel(portBox);
    portLayout->addWidget(m_portTitle);
    portLayout->addWidget(m_port);
    portLayout->addWidget(m_portNote);
    portLayout->addStretch(1);
    top->addWidget(portBox, 0, Qt::AlignTop);

    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("imHelp"));
    m_help->setMaximumSize(220, 160);
    m_help->setScaledContents(true);
    // The picture is looked up in the program folder without regard to case. If it is not found
    // the pixmap is null and the label stays empty.
    const QPixmap help(Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("pict_help.jpg")));
    if (!help.isNull())
        m_help->setPixmap(help);
    top->addWidget(m_help, 0, Qt::AlignTop);
    top->addStretch(1);

    auto *choiceGrid = new QGridLayout;
    layout->addLayout(choiceGrid, 1);
    int n = 0;
    // Shown choices fill a three-column grid left to right: the fifth shown choice (n = 4) lands
    // at row 1, column 1. Hidden choices skip the increment, so they leave no gap.
    for (const SetupChoice &c : SystemSetup::choices()) {
        SettingsChoice *choice = m_form->addChoice(QString::fromLatin1(c.column), c.count, c.fallback, this);
        const QString column = choice->column();
        // The skin and stock-source choices are kept as read, out of sight.
        if (column == QLatin1String("SKIN_BUSINESS") || column == QLatin1String("FG_STOCK")) {
            choice->hide();
            if (column == QLatin1String("FG_STOCK"))
                choice->setEnabled(false);
            continue;
        }
        choiceGrid->addWidget(choice, n / 3, n % 3);
        ++n;
    }
    // The stretch goes on the row after the last used row and pushes the choices to the top. With
    // nine shown choices, n = 9, rows 0 to 2 hold them and row 4 takes the stretch.
    choiceGrid->setRowStretch(n / 3 + 1, 1);
}

void SystemSetupWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(" ข้อมูลอ้างอิงตั้งค่าระบบ", " System SETUP ", " System SETUP "));
    m_form->captionButtons();
    // The box is found by the object name set in build.
    if (auto *box = findChild<QGroupBox *>(QStringLiteral("gbPrefix")))
        box->setTitle(Lang::pick("[ หมวดนำหน้าใบสำคัญ  ]", " Prefix Bill <4 Digit> ", " Prefix Bill <4 Digit> "));
    for (int i = 0; i < SystemSetup::PrefixCount; ++i)
        m_prefixLabels[i]->setText(Lang::pick(QString::fromUtf8(kPrefixTexts[i].th),
                                              QString::fromUtf8(kPrefixTexts[i].en),
                                              QString::fromUtf8(kPrefixTexts[i].lo)));
    m_portTitle->setText(
        Lang::pick("  ลิ้นชักเก็บเงินต่อที่ ComPort 1-8   ", " Choose cash Drawer port 1-8", " Choose cash Drawer port 1-8"));
    m_portNote->setText(Lang::pick("0 ไม่ต่อลิ้นชักเก็บเงิน", "0 = Not use Cashdrawer", "0 = Not use Cashdrawer"));
    captionChoices(choiceTexts());
}

SystemSetupValues SystemSetupWindow::values() const
{
    SystemSetupValues v;
    for (int i = 0; i < SystemSetup::PrefixCount; ++i)
        v.prefixes[i] = m_prefixes.at(i)->text();
    v.choices = m_form->values();
    // The port is the combo index, which equals the port number.
    v.comPort = m_port->currentIndex();
    return v;
}

void SystemSetupWindow::showValues(const SystemSetupValues &v)
{
    for (int i = 0; i < SystemSetup::PrefixCount; ++i)
        m_prefixes[i]->setText(v.prefixes.value(i));
    m_form->setValues(v.choices);
    m_port->setCurrentIndex(v.comPort);
}

void SystemSetupWindow::reload()
{
    try {
        showValues(SystemSetup::read(*m_db));
    } catch (const DbError &e) {
        // A busy database shows the shared lock message instead of the error's own text, and any
        // other exception shows its what() text. In both cases the fields keep what they showed
        // before.
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
    }
}

void SystemSetupWindow::startEdit()
{
    // Prefixes as they were when editing began. save passes them to SystemSetup::save along with
    // the new values, and the outcome reports prefixChanged.
    m_prefixesAtEdit.clear();
    for (QLineEdit *e : m_prefixes)
        m_prefixesAtEdit << e->text();
    m_form->setEditing(true);
    m_prefixes.first()->setFocus();
}

void SystemSetupWindow::cancelEdit()
{
    reload();
    m_form->setEditing(false);
}

void SystemSetupWindow::save()
{
    // Save outside editing does nothing.
    if (!m_form->editing())
        return;
    try {
        const SystemSetupValues v = values();
        Prompter &p = Prompter::instance();
        // Choice values are strings. Turning the stock check off ("0") only shows a warning; the
        // save still goes ahead.
        if (v.choices.value(QStringLiteral("POS_CHK_STK")) == QLatin1String("0"))
            p.info(SystemSetup::stockCheckOffMessage());
        using S = SystemSetup::SaveOutcome::Status;
        const SystemSetup::SaveOutcome out = SystemSetup::save(*m_db, v, m_prefixesAtEdit);
        switch (out.status) {
        case S::BadPrefix:
            p.info(SystemSetup::badPrefixMessage());
            // Focus goes to the prefix field the outcome names, and the window stays in editing so
            // it can be corrected.
            m_prefixes.value(out.prefixIndex)->setFocus();
            return;
        case S::Failed:
            // The message depends on whether the database was busy.
            p.info(Database::failureMessage(out.busy, SystemSetup::saveFailedMessage()));
            return;
        case S::FileFailed:
            // The row is saved; the window stays in editing so that Save can write the file again.
            p.info(SystemSetup::portFileFailedMessage(out.error));
            return;
        case S::Saved:
            break;
        }
        // Only after a full save: an optional prefix notice, then the closing message, then
        // editing ends and the program is shut down.
        if (out.prefixChanged)
            p.info(SystemSetup::prefixChangedMessage());
        p.info(SystemSetup::closingMessage());
        m_form->setEditing(false);
        SettingsForm::endProgram(this);
    } catch (const DbError &e) {
        // Database errors thrown during the save also pass through failureMessage.
        Prompter::instance().info(Database::failureMessage(e, SystemSetup::saveFailedMessage()));
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
    }
}
