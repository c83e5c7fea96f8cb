#pragma once

#include "pos/QuickButtonsTable.h"

#include <QList>
#include <QWidget>

class QToolButton;

// The page of 28 picture buttons beside the counter's bill. A button without a picture shows
// its name as plain text.
class QuickButtonsPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Columns = 4;

    explicit QuickButtonsPanel(QWidget *parent = nullptr);

    void setFaces(const QList<QuickButtonFace> &faces);
    QToolButton *button(int index) const { return m_buttons.value(index); }
    int count() const { return int(m_buttons.size()); }

signals:
    // The button with this code ("001" ...) was pressed.
    void sell(const QString &code);

private:
    QList<QToolButton *> m_buttons;
};
