/*
 * Edits the print settings in two tabs. One holds the document choices, the bill offsets and this
 * workstation's POS ID; the other holds the receipt printer panel. The shared form m_form gathers
 * every choice and edit field, so values() reads them back as one struct, and startEdit,
 * cancelEdit and save move the form in and out of editing. reload() fills the widgets from
 * PrintSetup::read and the stored receipt profile. save() checks the receipt profile, writes the
 * settings, saves the receipt profile, and reloads only after both succeed.
 */
#include "PrintSetupWindow.h"

#include "ReceiptPrinterPanel.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/PosId.h"
#include "core/Prompter.h"
#include "widgets/SettingsForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QList<SettingsChoiceText> &choiceTexts()
{
    static const QList<SettingsChoiceText> texts{
        {"LINE5",
         "  รูปแบบใบสำคัญ ระบบหลังร้าน (Back Office) ",
         " Type of FORM Bill <Back office> ",
         {"1    Paper 3\"", "2    Paper 8.5\" * 5.5\"", "3    Paper 8.5\" * 11\"", "4    Paper 8.5\" * 11\" big Font",
          "5    Paper Customer "},
         {"1    Paper 3\"", "2    Paper 8.5\" * 5.5\"", "3    Paper 8.5\" * 11\"", "4    Paper 8.5\" * 11\" big Font",
          "5    Paper Customer "}},
        {"LINE6",
         " รูปแบบใบสำคัญ ระบบหน้าร้าน (P.O.S)   ",
         " Type of FORM Bill <P.O.S> ",
         {"1    Paper 3\"", "2    Paper 8.5\" * 5.5\"", "3    Paper 8.5\" * 11\"", "4    Paper 8.5\" * 11\" big Font ",
          "5    Custom 8.5\" * 11\""},
         {"1    Paper 3\"", "2    Paper 8.5\" * 5.5\"", "3    Paper 8.5\" * 11\"", "4    Paper 8.5\" * 11\" big Font ",
          "5    Custom 8.5\" * 11\""}},
        {"LINE1",
         "  การพิมพ์ ใบสำคัญซื้อ / ใบสำคัญขาย  ",
         "Print On paper",
         {"ฟอร์ม", "กระดาษเปล่า"},
         {"Form Paper", "Blank Paper"}},
        {"VIEW1", " ใบสำคัญ ", "Printing", {"ดูก่อนพิมพ์", "พิมพ์เลย", "ไม่ใช้"}, {"View", "Print now", "Not print"}},
        {"LINE4", "  โลโก้  ", "Print Logo", {"ไม่มีโลโก้", "มีโลโก้"}, {"No", "Yes"}},
        {"HIDE_DATE", "  แสดงวันที่ในใบสำคัญ  ", "Print Date on Bill", {"ไม่แสดง", "แสดง"}, {"No", "Yes"}},
        {"FG_SN", "แสดง LOT / SN  ", "Show lot-S/N", {"ไม่แสดง", "แสดง"}, {"No", "Yes"}},
        {"VIEW2", "รายการสินค้าแสดงเป็น Item หรือ รหัสสินค้า", "Show Item or Code", {"รหัสสินค้า", "item"}, {"Code", "Item"}},
        {"LINE2", " แสดงจำนวนเงิน", "Show Amount", {"ไม่แสดง", "แสดง"}, {"No", "Yes"}},
        {"POS_PRINT",
         "  รูปแบบค่าปริยายการพิมพ์ ระบบ POS  ",
         "Default Bill P.O.S",
         {"ใบส่งของ", "ใบเสร็จ", "เอกสารชุด"},
         {"Temp Order", "Receive", "Tax Invoice"}},
    };
    return texts;
}

} // namespace

PrintSetupWindow::PrintSetupWindow(QWidget *parent)
    : SettingsFrame(QStringLiteral("Ref_print"), false, parent)
{
    // Order matters: build() creates the widgets that applyLanguage() captions and reload() fills,
    // so calling either before it would use null members.
    build();
    applyLanguage();
    resize(1000, 640);
    reload();
}

PrintSetupWindow::~PrintSetupWindow() = default;

void PrintSetupWindow::build()
{
    QVBoxLayout *layout = frameLayout();

    // The documents' settings on the first page, this workstation's receipt printer on the second.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsPrint"));
    layout->addWidget(m_tabs, 1);
    auto *documents = new QWidget(m_tabs);
    auto *grid = new QGridLayout(documents);
    m_tabs->addTab(documents, QString());
    m_receipt = new ReceiptPrinterPanel(*m_form, m_tabs);
    m_tabs->addTab(m_receipt, QString());
    // n counts the placed widgets and picks each one's cell in a three-column grid: row n / 3,
    // column n % 3. The fifth placed widget (n = 4) lands in row 1, column 1. Hidden choices skip
    // the increment, so they leave no gap.
    int n = 0;
    for (const SetupChoice &c : PrintSetup::choices()) {
        SettingsChoice *choice = m_form->addChoice(QString::fromLatin1(c.column), c.count, c.fallback, documents);
        // The counter's form and default print are kept as read, out of sight.
        if (choice->column() == QLatin1String("LINE6") || choice->column() == QLatin1String("POS_PRINT")) {
            choice->hide();
            continue;
        }
        grid->addWidget(choice, n / 3, n % 3);
        ++n;
    }

    auto *offsets = new QGroupBox(documents);
    offsets->setObjectName(QStringLiteral("gbPosition"));
    m_offsetBox = offsets;
    auto *og = new QGridLayout(offsets);
    m_topLabel = new QLabel(offsets);
    m_leftLabel = new QLabel(offsets);
    m_top = new QLineEdit(offsets);
    m_top->setObjectName(QStringLiteral("edPrnTop"));
    m_left = new QLineEdit(offsets);
    m_left->setObjectName(QStringLiteral("edPrnLeft"));
    // Both offset edits accept at most six characters and join the form, so they follow its
    // editing state and appear in its values. Their range is checked by PrintSetup::save, which
    // reports BadTop or BadLeft, not here.
    for (QLineEdit *e : {m_top, m_left}) {
        e->setMaxLength(6);
        e->setFixedWidth(80);
        m_form->addEditField(e);
    }
    og->addWidget(m_topLabel, 0, 0);
    og->addWidget(m_top, 0, 1);
    og->addWidget(m_leftLabel, 1, 0);
    og->addWidget(m_left, 1, 1);
    // The counter's number on its abbreviated tax invoices: this workstation's own setting.
    m_posIdLabel = new QLabel(offsets);
    m_posId = new QLineEdit(offsets);
    m_posId->setObjectName(QStringLiteral("edPosId"));
    m_posId->setMaxLength(PosId::MaxLength);
    m_posId->setFixedWidth(180);
    m_form->addEditField(m_posId);
    og->addWidget(m_posIdLabel, 2, 0);
    og->addWidget(m_posId, 2, 1);
    // The offset box takes the cell after the last visible choice, and the help picture the cell
    // after that.
    grid->addWidget(offsets, n / 3, n % 3);
    ++n;

    auto *help = new QLabel(documents);
    help->setObjectName(QStringLiteral("imHelp"));
    help->setMaximumSize(220, 160);
    help->setScaledContents(true);
    // If the picture file is missing or unreadable the pixmap is null, and the label stays empty
    // without an error.
    const QPixmap picture(Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("pict_help.jpg")));
    if (!picture.isNull())
        help->setPixmap(picture);
    grid->addWidget(help, n / 3, n % 3);
    // Stretching the empty row below the last cell keeps all cells at the top, and equal column
    // stretch shares the width evenly.
    grid->setRowStretch(n / 3 + 1, 1);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
}

void PrintSetupWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(" ตั้งค่าระบบการพิมพ์", " Set Printing ", " Set Printing "));
    m_form->captionButtons();
    captionChoices(choiceTexts());
    // m_offsetBox is the QGroupBox made in build(), so the cast holds.
    static_cast<QGroupBox *>(m_offsetBox)
        ->setTitle(Lang::pick(" ระยะการพิมพ์บิล ", " Position print bill ", " Position print bill "));
    m_topLabel->setText(Lang::pick("ตั้งระยะพิมพ์กั้นบน  ( 0.00-50.00 )", "Print Top  0.00-50.00", "Print Top  0.00-50.00"));
    m_leftLabel->setText(Lang::pick("ตั้งระยะพิมพ์กั้นซ้าย ( 0.00-30.00 )", "Print Left 0.00-30.00", "Print Left 0.00-30.00"));
    // Index 0 is the documents page and 1 the receipt panel, in the order build() added them.
    m_tabs->setTabText(0, Lang::pick("ใบสำคัญ", "Documents", "ໃບສຳຄັນ"));
    m_tabs->setTabText(1, Lang::pick("เครื่องพิมพ์ใบเสร็จ", "Receipt printer", "ເຄື່ອງພິມໃບບິນ"));
    m_receipt->applyLanguage();
    m_posIdLabel->setText(Lang::pick(QStringLiteral("POS ID (เครื่องนี้)"), QStringLiteral("POS ID (this workstation)"),
                                     QStringLiteral("POS ID (ເຄື່ອງນີ້)")));
}

PrintSetupValues PrintSetupWindow::values() const
{
    PrintSetupValues v;
    v.choices = m_form->values();
    v.top = m_top->text();
    v.left = m_left->text();
    v.posId = m_posId->text();
    // The cheque offsets have no field here. values() passes back what reload() last read, so a
    // save keeps them as they were.
    v.chequeTop = m_chequeTop;
    v.chequeLeft = m_chequeLeft;
    return v;
}

void PrintSetupWindow::reload()
{
    // If reading throws partway, the widgets set before the throw keep their new values and the
    // rest keep the old ones; the error is shown, not rethrown. A busy database gets the shared
    // lock message instead of the error's own text.
    try {
        const PrintSetupValues v = PrintSetup::read(*m_db);
        m_form->setValues(v.choices);
        m_top->setText(v.top);
        m_left->setText(v.left);
        m_posId->setText(v.posId);
        m_chequeTop = v.chequeTop;
        m_chequeLeft = v.chequeLeft;
        m_receipt->setProfile(ReceiptProfile::load());
    } catch (const DbError &e) {
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
    }
}

void PrintSetupWindow::startEdit()
{
    m_form->setEditing(true);
    m_top->setFocus();
}

void PrintSetupWindow::cancelEdit()
{
    // Reloading before leaving edit mode throws away anything typed since startEdit.
    reload();
    m_form->setEditing(false);
}

void PrintSetupWindow::save()
{
    if (!m_form->editing())
        return;
    try {
        using S = PrintSetup::SaveOutcome::Status;
        // The receipt printer is checked before anything is written.
        const ReceiptProfile receipt = m_receipt->profile();
        // A receipt problem switches to the receipt tab so the message has its fields in view,
        // then returns while still editing; nothing has been written yet.
        if (const std::optional<QString> problem = receipt.problem()) {
            m_tabs->setCurrentWidget(m_receipt);
            Prompter::instance().info(*problem);
            return;
        }
        const PrintSetup::SaveOutcome out = PrintSetup::save(*m_db, values());
        // A bad top, left or POS ID value returns with the form still editing and focus on the
        // field at fault. A failed write also returns, with a message that differs when the
        // database is busy.
        switch (out.status) {
        case S::BadTop:
        case S::BadLeft:
            Prompter::instance().info(PrintSetup::badOffsetMessage(out.status));
            (out.status == S::BadTop ? m_top : m_left)->setFocus();
            return;
        case S::BadPosId:
            Prompter::instance().info(PrintSetup::badPosIdMessage());
            m_posId->setFocus();
            return;
        case S::FileFailed:
            // The settings row is saved; only the workstation's file is missing.
            Prompter::instance().info(PrintSetup::posIdFileMessage(out.error));
            // Goes on to the receipt save and leaves edit mode, unlike the other failures.
            break;
        case S::Failed:
            Prompter::instance().info(
                Database::failureMessage(out.busy, QStringLiteral("ไม่สามารถบันทึกข้อมูลได้  ต้องดำเนินการใหม่อีกครั้ง...")));
            return;
        case S::Saved:
            break;
        }
        // By now the settings row is written, so a failed receipt save leaves it stored but keeps
        // the window editing.
        if (const std::optional<QString> failed = receipt.save()) {
            Prompter::instance().info(*failed);
            return;
        }
        // Leaving edit mode and reloading show what was actually stored.
        m_form->setEditing(false);
        reload();
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
    }
}
