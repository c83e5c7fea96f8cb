/*
 * Describes a picture on a report, taken from an image or a file. prepare picks the image for one
 * print: an image override from the environment first, then the item's own image, then the file
 * read at that moment. draw scales the item's rectangle and fits the picture into it by the chosen
 * mode.
 */
#include "PictureItem.h"

#include <QImageReader>
#include <QPainter>

PictureItem::PictureItem(const QRectF &geometry, const QString &fileName)
    : ReportItem(Kind::Picture, geometry)
    , m_file(fileName)
{ }

PictureItem::PictureItem(const QRectF &geometry, const QImage &image)
    : ReportItem(Kind::Picture, geometry)
    , m_image(image)
{ }

PictureItem &PictureItem::setFileName(const QString &fileName)
{
    // The stored image is cleared because prepare prefers it over the file; keeping it would mean
    // the new file is never read.
    m_file = fileName;
    m_image = QImage();
    return *this;
}

PictureItem &PictureItem::setImage(const QImage &image)
{
    m_image = image;
    // Clearing the file means the image alone is the source from now on.
    m_file.clear();
    return *this;
}

PictureItem &PictureItem::fit(Fit f)
{
    m_fit = f;
    return *this;
}
PictureItem &PictureItem::hide()
{
    setVisible(false);
    return *this;
}
PictureItem &PictureItem::named(const QString &name)
{
    setName(name);
    return *this;
}

bool PictureItem::prepare(const ItemEnv &env, PreparedItem &out) const
{
    out.item = this;
    out.rect = geometry();
    if (env.imageOverride) {
        out.image = *env.imageOverride;
    } else if (!m_image.isNull()) {
        out.image = m_image;
    } else if (!m_file.isEmpty()) {
        // A missing or unreadable file leaves the place empty.
        QImageReader reader(m_file);
        // Auto-transform applies the orientation stored in the file when it is read.
        reader.setAutoTransform(true);
        out.image = reader.read();
    }
    return true;
}

void PictureItem::draw(QPainter &painter, const PreparedItem &item, double scale) const
{
    if (item.image.isNull())
        return;
    const QRectF box(item.rect.x() * scale, item.rect.y() * scale, item.rect.width() * scale,
                     item.rect.height() * scale);
    QRectF target = box;
    const QSizeF natural(item.image.width(), item.image.height());
    // A box with no width or height falls into this branch whatever the fit. The picture is then
    // drawn at its natural size times scale from the box corner.
    if (m_fit == Fit::KeepAspect || box.width() <= 0 || box.height() <= 0) {
        QSizeF s = natural;
        if (box.width() > 0 && box.height() > 0)
            s.scale(box.size(), Qt::KeepAspectRatio);
        else
            s *= scale;
        // Centring example: a 400×100 image in a 200×100 box scales to 200×50, so y is offset by
        // (100−50)/2 = 25.
        target = QRectF(box.x() + (box.width() > 0 ? (box.width() - s.width()) / 2 : 0),
                        box.y() + (box.height() > 0 ? (box.height() - s.height()) / 2 : 0), s.width(), s.height());
    } else if (m_fit == Fit::Original) {
        // Original uses the pixel size times scale. The clip below cuts off whatever falls outside
        // the box, and Stretch keeps target equal to box.
        target = QRectF(box.topLeft(), natural * scale);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (m_fit == Fit::Original)
        painter.setClipRect(box);
    painter.drawImage(target, item.image);
    painter.restore();
}
