/*
 * Runs the picture page. Open asks RegisterWindow for an image file, keeps it in m_chosen and
 * previews it. The use and cancel buttons only emit signals. The register then calls use with the
 * product's code, and reset clears m_chosen each time the page is opened again.
 */
#include "registers/ui/ProductPicturePage.h"

#include "core/Lang.h"
#include "core/Prompter.h"
#include "registers/ProductRegister.h"
#include "widgets/RegisterWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *pageButton(QWidget *page, const char *objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, page);
    b->setObjectName(QLatin1String(objectName));
    // Enter on a focused button presses it, as on the register's other buttons.
    b->setAutoDefault(true);
    return b;
}

} // namespace

ProductPicturePage::ProductPicturePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pagePicture"));
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("imgPreview"));
    m_preview->setMinimumSize(400, 320);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::Box);
    QPushButton *open = pageButton(this, "btnPictureOpen", QStringLiteral("เปิดแฟ้มรูปภาพ ..."));
    QPushButton *use = pageButton(this, "btnPictureUse", QStringLiteral("กลับ/ใช้รูปนี้"));
    QPushButton *cancel = pageButton(this, "btnPictureCancel", QStringLiteral("กลับ/ยกเลิก"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(use);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons);
    connect(open, &QPushButton::clicked, this, &ProductPicturePage::choose);
    connect(use, &QPushButton::clicked, this, &ProductPicturePage::useRequested);
    connect(cancel, &QPushButton::clicked, this, &ProductPicturePage::cancelRequested);
}

// Shared with the picture box. The file is loaded and scaled, keeping its aspect ratio, into the
// label size less 4 pixels each way; a 400 by 320 label gives at most 396 by 316. An empty name or
// an unreadable file clears the label.
void ProductPicturePage::showFile(QLabel *label, const QString &file)
{
    QPixmap pm;
    if (!file.isEmpty())
        pm.load(file);
    if (pm.isNull())
        label->clear();
    else
        label->setPixmap(pm.scaled(label->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ProductPicturePage::preview(const QString &file)
{
    showFile(m_preview, file);
}

void ProductPicturePage::choose()
{
    // The result replaces m_chosen as it comes, and the preview follows it; a name that gives no
    // picture clears the preview.
    m_chosen = RegisterWindow::chooseImageFile(window(), ProductRegister::pictureFolder());
    preview(m_chosen);
}

bool ProductPicturePage::use(const QString &code)
{
    // With nothing chosen, use succeeds without copying, so the register goes back to the detail
    // page and the product keeps its present picture.
    if (m_chosen.isEmpty())
        return true;
    // BadName and Failed show their message and return false, so the register stays on this page
    // and the choice can be changed.
    switch (ProductRegister::copyPicture(m_chosen, code)) {
    case ProductRegister::PictureCopy::BadName:
        Prompter::instance().info(ProductRegister::badPictureNameMessage(code));
        return false;
    case ProductRegister::PictureCopy::Failed:
        Prompter::instance().info(Lang::pick(QStringLiteral("คัดลอกรูปไม่ได้ ") + m_chosen,
                                             QStringLiteral("The picture could not be copied: ") + m_chosen));
        return false;
    case ProductRegister::PictureCopy::Copied:
        break;
    }
    return true;
}
