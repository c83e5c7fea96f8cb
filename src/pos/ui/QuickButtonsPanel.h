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

    // Shows the faces. On a panel of one page the empty buttons (no row, or the row named
    // "ว่าง") are left out and the panel narrows to the columns the others need, giving the
    // room to the bill beside it; with no button in use the panel is not shown.
    void setFaces(const QList<QuickButtonFace> &faces);
    // How many buttons show (are in use).
    int shownCount() const;
    QToolButton *button(int index) const { return m_buttons.value(index); }
    int count() const { return int(m_buttons.size()); }

    int pageCount() const;
    int currentPage() const;
    // Shows page `page` (0 based) and its caption "n (Fx)".
    void showPage(int page);
    // The first button of the page shown that is in use.
    QToolButton *firstOfPage() const;

signals:
    // The button with this code ("001" ...) was pressed.
    void sell(const QString &code);

private:
    void arrange(const QList<bool> &used);

    QList<QToolButton *> m_buttons;
    int m_perPage;
    int m_columns;
    int m_fullWidth = -1; // the width the window gave the panel for every button
    QStackedWidget *m_pages;
    QLabel *m_caption;
};
