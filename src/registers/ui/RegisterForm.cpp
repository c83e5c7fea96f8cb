/*
 * Holds caption helpers that register windows share. CaptionGrid creates one label per key, named
 * "lbl_<key>", records it in the caller's hash and lays caption, field and optional note on
 * successive grid rows. applyCaption later finds each label by the same key and sets its text, so
 * the keys used in the layout must match the CaptionText tables. The button helpers set the base
 * window's toolbar captions.
 */
#include "registers/ui/RegisterForm.h"

#include "core/Lang.h"
#include "widgets/RegisterWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace RegisterCaptions {

QString productNo()
{
    return Lang::pick("รหัสสินค้า", "Product No", "ລະຫັດສິນຄ້າ");
}

QString productName()
{
    return Lang::pick("ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ");
}

QString searchNo()
{
    return Lang::pick("รหัสที่ต้องการค้นหา", "Search No ...");
}

QString searchName()
{
    return Lang::pick("ชื่อที่ต้องการค้นหา", "Search Name ...");
}

} // namespace RegisterCaptions

CaptionGrid::CaptionGrid(QWidget *page, QGridLayout *grid, QHash<QString, QLabel *> &captions)
    : m_page(page)
    , m_grid(grid)
    , m_captions(captions)
{ }

QLabel *CaptionGrid::caption(const char *key)
{
    auto *l = new QLabel(m_page);
    l->setObjectName(QStringLiteral("lbl_") + QString::fromLatin1(key));
    // A repeated key replaces the earlier hash entry. The older label stays in the layout but no
    // longer receives text.
    m_captions.insert(QString::fromLatin1(key), l);
    return l;
}

void CaptionGrid::line(const char *key, QWidget *field, const char *note)
{
    auto *edit = qobject_cast<QLineEdit *>(field);
    // For example, a code edit with length 15 keeps its own width, while a name edit with 80 gets
    // 420. A line edit with no length set reports the default 32767, so it is also widened.
    if (!edit || edit->maxLength() >= 25)
        field->setMinimumWidth(420);
    m_grid->addWidget(caption(key), row, 0);
    m_grid->addWidget(field, row, 1);
    if (note)
        m_grid->addWidget(caption(note), row, 2);
    ++row;
}

void CaptionGrid::continuation(QWidget *field)
{
    field->setMinimumWidth(420);
    m_grid->addWidget(field, row++, 1);
}

void applyCaption(const QHash<QString, QLabel *> &captions, const CaptionText &c)
{
    // Keys with no label in the hash are skipped.
    if (QLabel *l = captions.value(QString::fromLatin1(c.key)))
        l->setText(Lang::pick(c.th, c.en, c.lo));
}

void captionEditButtons(RegisterWindow &w, const char *saveThai)
{
    using B = RegisterWindow;
    // The "&" marks the mnemonic letter in the Thai texts.
    w.button(B::Add)->setText(Lang::pick("เ&พิ่ม", "Add"));
    w.button(B::Edit)->setText(Lang::pick("แ&ก้ไข", "Edit"));
    w.button(B::Delete)->setText(Lang::pick("ล&บ", "Delete"));
    w.button(B::Refresh)->setText(QStringLiteral("Refresh"));
    w.button(B::Cancel)->setText(Lang::pick("&ยกเลิก", "Cancel"));
    w.button(B::Save)->setText(Lang::pick(saveThai, "Save"));
}

void captionExitButton(RegisterWindow &w, const char *exitLao)
{
    // Nothing is set when the window has no Exit button. A choosing flag of "0" gives Exit; any
    // other value gives Use Data.
    if (QPushButton *exit = w.button(RegisterWindow::Exit)) {
        exit->setText(w.choosingFlag() == QLatin1String("0") ? Lang::pick("เลิก", "Exit", exitLao)
                                                             : Lang::pick("กลับใช้ข้อมูลนี้", "Use Data", "ກລັບໃຊ້ຂ້ອມູນນີ້"));
    }
}
