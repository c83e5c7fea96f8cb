#pragma once

#include "pos/QuickButtonsTable.h"

#include <QList>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;

// The picture buttons beside the counter's bill: one page of 28 at the quick counter, two pages
// of ten ("1 (F6)" and "2 (F7)") at the detailed counter. A button without a picture shows its
// name as plain text.
class QuickButtonsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Columns = 4;

    // `count` buttons ("001" ...), `perPage` on each page, `columns` across.
    explicit QuickButtonsPanel(QWidget *parent = nullptr, int count = QuickButtonsTable::Count,
                               int perPage = QuickButtonsTable::Count, int columns = Columns);

    void setFaces(const QList<QuickButtonFace> &faces);
    QToolButton *button(int index) const { return m_buttons.value(index); }
    int count() const { return int(m_buttons.size()); }

    int pageCount() const;
    int currentPage() const;
    // Shows page `page` (0 based) and its caption "n (Fx)".
    void showPage(int page);
    // The first button of the page shown.
    QToolButton *firstOfPage() const;

signals:
    // The button with this code ("001" ...) was pressed.
    void sell(const QString &code);

private:
    QList<QToolButton *> m_buttons;
    int m_perPage;
    QStackedWidget *m_pages;
    QLabel *m_caption;
};
