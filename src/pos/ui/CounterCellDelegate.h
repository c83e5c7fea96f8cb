#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// Draws the cells of the counter's grids from text laid out once: a cell whose text, font and
// width have not changed is painted from its prepared layout, so repainting the bill after a
// scan (Qt repaints every visible row when a row is added) does not shape the unchanged rows'
// Thai and Lao text again. Text longer than its cell ends in "…", as the standard delegate
// draws it.
class CounterCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CounterCellDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const QStaticText &laidOut(const QString &text, const QFont &font, int width) const;

    struct Key
    {
        QString text;
        QString font;
        int width;
        bool operator==(const Key &o) const { return width == o.width && text == o.text && font == o.font; }
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.text, k.font, k.width); }
    mutable QHash<Key, QStaticText> m_layouts;
    // The key of the last font asked for: building a font's key for every cell costs more than
    // comparing the font.
    mutable QFont m_keyFont;
    mutable QString m_keyFontText;
};
