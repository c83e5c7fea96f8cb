/*
 * The settings page for the shop's own record: name, branch office number, tax id, address,
 * contacts and PromptPay id. build() creates one caption and one length-capped edit per kFields
 * entry, keyed by the entry's key, so applyLanguage, entry() and showEntry() can find them.
 * reload() shows the stored record and the logo picture. save() checks the PromptPay id and the
 * tax id before ShopData::save writes the record, and on success tells the user and ends the
 * program. An event filter on every edit makes Enter move to the next field.
 */
#include "registers/ui/ShopDataWindow.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/PromptPay.h"
#include "core/Prompter.h"
#include "registers/ui/RegisterForm.h"
#include "widgets/SettingsForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One shop field: the key ties its caption, edit and entry member together, and the two texts are
// its captions.
struct FieldDef
{
    const char *key;
    const char *objectName;
    int maxLength; // 0: no limit beyond the column's width
    const char *th;
    const char *en;
};

// The order of this table is both the grid's row order and the Enter order.
const FieldDef kFields[] = {
    {"name", "edOfName", 80, "ชื่อสถานประกอบการ", "Office Name"},
    {"officeNo", "edOfNo", 3, "รหัส สนง. / สาขา", "Office No / Branch normal = 000"},
    {"taxId", "edOfTaxId", 13, "เลขประจำตัวผู้เสียภาษี", "Tax ID."},
    {"add1", "edOfAdd1", 80, "ที่อยู่", "Address"},
    {"add2", "edOfAdd2", 80, "ต./แขวง  อ./เขต", "Address2"},
    {"add4", "edOfAdd4", 40, "จังหวัด", "Province"},
    {"zip", "edOfZip", 5, "รหัสไปรษณีย์", "Post Code"},
    {"tel", "edOfTel", 25, "โทร.", "Tel."},
    {"fax", "edOfFax", 25, "แฟกซ์", "Fax"},
    {"email", "edOfEmail", 50, "E-Mail", "Email"},
    {"promptPay", "edPromptPay", 20, "พร้อมเพย์ (เบอร์มือถือ หรือ เลขผู้เสียภาษี)", "PromptPay ID (mobile or tax ID)"},
};

} // namespace

ShopDataWindow::ShopDataWindow(QWidget *parent)
    : SettingsFrame(QStringLiteral("Ref_office"), true, parent)
{
    build();
    applyLanguage();
    resize(900, 600);
    reload();
}

ShopDataWindow::~ShopDataWindow() = default;

void ShopDataWindow::build()
{
    QVBoxLayout *layout = frameLayout();

    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    for (const FieldDef &f : kFields) {
        const QString key = QString::fromLatin1(f.key);
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbl_") + key);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(f.objectName));
        edit->setMaxLength(f.maxLength);
        // The window filters each edit's keys so that Enter advances focus, as handled in
        // eventFilter.
        edit->installEventFilter(this);
        // Widths follow the length: 80 gives at least 480 pixels; 3 or 5 at most 90; 13 at most
        // 160; 20 to 25 at most 260.
        if (f.maxLength >= 40)
            edit->setMinimumWidth(480);
        else
            edit->setMaximumWidth(f.maxLength <= 5 ? 90 : (f.maxLength <= 13 ? 160 : 260));
        // The PromptPay edit is capped at 260 by the rule above and also given at least 200.
        if (key == QLatin1String("promptPay"))
            edit->setMinimumWidth(200); // a tax id typed with its dashes shows whole
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, Qt::AlignLeft);
        m_fields.insert(key, edit);
        m_captions.insert(key, label);
        if (key == QLatin1String("officeNo")) {
            // The office code is the branch number that tax invoices print ("000" head office).
            auto *note = new QLabel(this);
            note->setObjectName(QStringLiteral("lbl_officeNote"));
            grid->addWidget(note, row, 2);
            m_captions.insert(QStringLiteral("officeNote"), note);
        }
        m_form->addEditField(edit);
        m_order << edit;
        ++row;
    }
    grid->setColumnStretch(2, 1);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lbl_note"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    auto *logoRow = new QHBoxLayout;
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("imLogo"));
    m_logo->setFixedSize(200, 120);
    m_logo->setFrameShape(QFrame::Box);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logoHint = new QLabel(this);
    m_logoHint->setWordWrap(true);
    logoRow->addWidget(m_logo);
    logoRow->addWidget(m_logoHint, 1);
    layout->addLayout(logoRow);
    layout->addStretch(1);
}

void ShopDataWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(" ข้อมูลอ้างอิง สถานประกอบการ", " OFFICE "));
    m_form->captionButtons();
    for (const FieldDef &f : kFields)
        m_captions.value(QString::fromLatin1(f.key))->setText(Lang::pick(f.th, f.en));
    m_captions.value(QStringLiteral("officeNote"))->setText(Lang::pick("3 หลัก (เช่น 000  001  002  999)", "<3 digits>"));
    m_fields.value(QStringLiteral("officeNo"))
        ->setToolTip(Lang::pick("ถ้ามีสาขาเดียว หรือเป็น สนง.ใหญ่ ให้ใส่รหัส  000 สาขาต่อ ๆ ไป 001  002  003 ... 999", "", ""));
    m_note->setText(Lang::pick("***** หมายเหตุ   การพิมพ์ชื่อกิจการ และที่อยู่ หากมีเว้นวรรค จะเว้นเพียงเคาะเดียว เท่านั้น ...", "", ""));
    m_logoHint->setText(Lang::pick("นำแฟ้มรูปภาพที่ต้องการ เก็บไว้ที่ c:\\vorlak10\\logo.bmp",
                                   "Put the logo picture file at c:\\vorlak10\\logo.bmp"));
}

ShopEntry ShopDataWindow::entry() const
{
    auto t = [this](const char *k) { return m_fields.value(QString::fromLatin1(k))->text(); };
    ShopEntry e;
    e.officeNo = t("officeNo");
    e.name = t("name");
    e.taxId = t("taxId");
    e.add1 = t("add1");
    e.add2 = t("add2");
    e.add4 = t("add4");
    e.zip = t("zip");
    e.tel = t("tel");
    e.fax = t("fax");
    e.email = t("email");
    e.promptPayId = t("promptPay");
    return e;
}

void ShopDataWindow::showEntry(const ShopEntry &e)
{
    auto set = [this](const char *k, const QString &v) { m_fields.value(QString::fromLatin1(k))->setText(v); };
    set("officeNo", e.officeNo);
    set("name", e.name);
    set("taxId", e.taxId);
    set("add1", e.add1);
    set("add2", e.add2);
    set("add4", e.add4);
    set("zip", e.zip);
    set("tel", e.tel);
    set("fax", e.fax);
    set("email", e.email);
    set("promptPay", e.promptPayId);
}

void ShopDataWindow::reload()
{
    try {
        showEntry(ShopData::read(*m_db));
    } catch (const DbError &e) {
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
    }
    // The logo file name is matched case-insensitively in the program folder. A file that is
    // missing or unreadable gives a null pixmap, and only the name is shown.
    const QPixmap logo(Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("logo.bmp")));
    if (logo.isNull())
        m_logo->setText(QStringLiteral("logo.bmp"));
    else
        m_logo->setPixmap(logo.scaled(m_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ShopDataWindow::startEdit()
{
    m_form->setEditing(true);
    m_fields.value(QStringLiteral("name"))->setFocus();
}

void ShopDataWindow::cancelEdit()
{
    m_form->setEditing(false);
    // Reloading discards what was typed and shows the stored record again.
    reload();
}

void ShopDataWindow::save()
{
    // Saving only applies while the form is being edited.
    if (!m_form->editing())
        return;
    try {
        const ShopEntry e = entry();
        Prompter &p = Prompter::instance();
        QLineEdit *promptPay = m_fields.value(QStringLiteral("promptPay"));
        // An empty PromptPay id is accepted; a non-empty one must pass the check before anything
        // is written.
        if (!e.promptPayId.trimmed().isEmpty() && !PromptPay::checkId(e.promptPayId)) {
            p.info(PromptPay::invalidIdMessage());
            promptPay->setFocus();
            return;
        }
        // An invalid tax id can still be saved if the user answers Yes; any other answer returns
        // to the tax id field.
        if (!e.taxId.trimmed().isEmpty() && !ShopData::taxIdValid(e.taxId.trimmed())
            && p.ask(ShopData::taxIdQuestion()) != Prompter::Answer::Yes) {
            m_fields.value(QStringLiteral("taxId"))->setFocus();
            return;
        }
        using S = ShopData::SaveOutcome::Status;
        const ShopData::SaveOutcome out = ShopData::save(*m_db, e, e.officeNo);
        if (out.status == S::EmptyName) {
            p.info(ShopData::emptyNameMessage());
            m_fields.value(QStringLiteral("name"))->setFocus();
            return;
        }
        if (out.status == S::BadOffice) {
            p.info(ShopData::badOfficeMessage());
            m_fields.value(QStringLiteral("officeNo"))->setFocus();
            return;
        }
        // The save itself may also refuse the PromptPay id, which is reported as the earlier check
        // is.
        if (out.status == S::InvalidPromptPay) {
            p.info(PromptPay::invalidIdMessage());
            promptPay->setFocus();
            return;
        }
        if (out.status == S::Failed) {
            // Rolled back; what was typed stays in the fields for another try.
            p.info(Database::failureMessage(out.busy, ShopData::saveFailedMessage()));
            return;
        }
        // A successful save tells the user, leaves edit mode and ends the program.
        p.info(ShopData::closingMessage());
        m_form->setEditing(false);
        SettingsForm::endProgram(this);
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
    }
}

bool ShopDataWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Widgets that are not line edits give a null pointer, which is not found in m_order,
            // and pass through.
            const int i = m_order.indexOf(qobject_cast<QLineEdit *>(watched));
            if (i >= 0) {
                // For example, Enter in the email edit moves to PromptPay. Enter in PromptPay, the
                // last edit, moves to the save button only while editing, and the key is consumed
                // either way.
                if (i + 1 < m_order.size())
                    m_order.at(i + 1)->setFocus();
                else if (m_form->editing())
                    m_form->saveButton()->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
