#pragma once

#include "print/ReportItem.h"

// A picture from a file or an image. A file that is missing or unreadable leaves the place
// empty; printing goes on.
class PictureItem : public ReportItem
{
public:
    enum class Fit {
        Stretch, // fill the item's rectangle
        KeepAspect, // as large as fits, centred, proportions kept
        Original, // its own size at 96 dots per inch, from the top-left corner
    };

    PictureItem(const QRectF &geometry, const QString &fileName);
    PictureItem(const QRectF &geometry, const QImage &image);

    QString fileName() const { return m_file; }
    PictureItem &setFileName(const QString &fileName);
    PictureItem &setImage(const QImage &image);
    PictureItem &fit(Fit f);
    PictureItem &hide();
    PictureItem &named(const QString &name);

    bool prepare(const ItemEnv &env, PreparedItem &out) const override;
    void draw(QPainter &painter, const PreparedItem &item, double scale) const override;

private:
    QString m_file;
    QImage m_image;
    Fit m_fit = Fit::KeepAspect;
};
