#include "registers/ui/ProductPictureBox.h"

#include "core/Lang.h"
#include "core/Prompter.h"
#include "registers/ProductRegister.h"
#include "registers/ui/ProductPicturePage.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *boxButton(QWidget *box, const char *objectName)
{
    auto *b = new QPushButton(box);
    b->setObjectName(QLatin1String(objectName));
    // Enter on a focused button presses it, as on the register's other buttons.
    b->setAutoDefault(true);
    return b;
}

} // namespace

ProductPictureBox::ProductPictureBox(QWidget *parent)
    : QWidget(parent)
{
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgProduct"));
    // At this fixed size a picture is scaled to fit 196 by 160 minus 4, that is 196 by 156,
    // leaving room for the box frame.
    m_picture->setFixedSize(200, 160);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->installEventFilter(this);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblPicture"));
    m_howTo = boxButton(this, "btnPictureHowTo");
    m_barcode = boxButton(this, "btnBarcode");
    m_mix = boxButton(this, "btnMix");
    // The mixed-sale page has no visible opening button.
    m_mix->hide();
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("lblCounter"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_picture);
    column->addWidget(m_caption);
    column->addWidget(m_howTo);
    column->addWidget(m_barcode);
    column->addWidget(m_mix);
    column->addWidget(m_counter);
    column->addStretch(1);
    // The how-to button only shows ProductRegister's instructions; it changes no state.
    connect(m_howTo, &QPushButton::clicked, this, [] { Prompter::instance().info(ProductRegister::pictureHowTo()); });
}

void ProductPictureBox::applyLanguage()
{
    m_howTo->setText(Lang::pick("เพิ่ม / แก้ไขรูปสินค้า", "Add / change the product picture", "ເພີ່ມ / ແກ້ໄຂຮູບສິນຄ້າ"));
    m_barcode->setText(Lang::pick("พิมพ์บาร์โค๊ด", "Print barcodes", "ພິມບາໂຄ້ດ"));
    m_mix->setText(Lang::pick("การขายแบบคละชิ้น", "Mixed-item sale", "ການຂາຍແບບຄະລະ"));
}

void ProductPictureBox::showProduct(const QString &code)
{
    const QString file = ProductRegister::existingPicture(code);
    QPixmap pm;
    // An empty file name skips loading and leaves the pixmap null, so it takes the same path as an
    // unreadable file.
    if (!file.isEmpty())
        pm.load(file);
    if (pm.isNull()) {
        m_caption->setText(QStringLiteral("Not Found ..."));
        ProductPicturePage::showFile(m_picture, ProductRegister::standInPicture());
    } else {
        // The caption is built from the trimmed code, not from the file found: code " A1 " shows
        // "A1.jpg".
        m_caption->setText(code.trimmed() + QStringLiteral(".jpg"));
        m_picture->setPixmap(pm.scaled(m_picture->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void ProductPictureBox::showFile(const QString &file)
{
    ProductPicturePage::showFile(m_picture, file);
}

void ProductPictureBox::setWriting(bool writing)
{
    m_picture->setCursor(writing ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The barcode button is usable only outside writing.
    m_barcode->setEnabled(!writing);
}

bool ProductPictureBox::eventFilter(QObject *watched, QEvent *event)
{
    // Every press on the picture is swallowed and signalled whatever the mode; the register
    // decides whether to act on it.
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress) {
        emit pictureClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
