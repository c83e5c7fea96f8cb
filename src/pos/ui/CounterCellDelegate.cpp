#include "CounterCellDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {
// Laid-out texts kept at most; a bill of a few hundred lines stays well below it.
constexpr int maxLayouts = 4000;
// The gap Qt's item delegate leaves between the text and the cell's edges.
int textMargin(const QWidget *widget)
{
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}
} // namespace

CounterCellDelegate::CounterCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

const QStaticText &CounterCellDelegate::laidOut(const QString &text, const QFont &font, int width) const
{
    if (m_keyFontText.isEmpty() || !(font == m_keyFont)) {
        m_keyFont = font;
        m_keyFontText = font.key();
    }
    Key key{text, m_keyFontText, width};
    auto it = m_layouts.constFind(key);
    if (it != m_layouts.constEnd())
        return it.value();
    if (m_layouts.size() >= maxLayouts)
        m_layouts.clear();
    const QFontMetrics metrics(font);
    QStaticText laid(metrics.horizontalAdvance(text) > width ? metrics.elidedText(text, Qt::ElideRight, width) : text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), font);
    return m_layouts.insert(key, laid).value();
}

void CounterCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    const QWidget *widget = opt.widget;
    // The view has drawn the row's base or alternate colour; the delegate adds the selection
    // and the text from its layout. The grids take no focus, so no focus frame is drawn.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::Highlight));
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);
    if (text.isEmpty())
        return;
    const int margin = textMargin(widget);
    const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);
    if (area.width() <= 0)
        return;
    const QStaticText &laid = laidOut(text, opt.font, area.width());
    const QSizeF size = laid.size();
    qreal x = area.left();
    if (opt.displayAlignment & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    else if (opt.displayAlignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2;
    const qreal y = area.top() + (area.height() - size.height()) / 2;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawStaticText(QPointF(x, y), laid);
    painter->restore();
}
