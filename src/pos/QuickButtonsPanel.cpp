/*
 * Lays out the quick-sale buttons in a grid of Columns per row and turns a press into the sell
 * signal with the button's code. The constructor makes one button per QuickButtonsTable code,
 * numbered from 1. setFaces later gives each button its picture or its text.
 */
#include "QuickButtonsPanel.h"

#include <QGridLayout>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>

QuickButtonsPanel::QuickButtonsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quickButtons"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    for (int i = 0; i < QuickButtonsTable::Count; ++i) {
        auto *b = new QToolButton(this);
        const QString code = QuickButtonsTable::codeOf(i);
        b->setObjectName(QStringLiteral("btnQuick%1").arg(code));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setMinimumSize(80, 48);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setText(QString::number(i + 1));
        // The code is captured by value, so each button always emits its own code.
        connect(b, &QToolButton::clicked, this, [this, code] { emit sell(code); });
        // For example, index 5 with four columns lands in row 1, column 1.
        grid->addWidget(b, i / Columns, i % Columns);
        m_buttons.append(b);
    }
}

void QuickButtonsPanel::setFaces(const QList<QuickButtonFace> &faces)
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *b = m_buttons.at(i);
        // value(i) gives a default face when the list is shorter than the buttons, so such a
        // button falls back to its number.
        const QuickButtonFace face = faces.value(i);
        const QString name = face.label.trimmed();
        // For example, button 3 named Coffee shows "3  Coffee", and a blank name shows just "3".
        const QString text = name.isEmpty() ? QString::number(i + 1) : QStringLiteral("%1  %2").arg(i + 1).arg(name);
        b->setToolTip(text);
        QPixmap picture;
        // A file that fails to load leaves the pixmap null, so the button shows text, like one
        // without a picture.
        if (!face.picture.isEmpty())
            picture.load(face.picture);
        if (picture.isNull()) {
            b->setIcon(QIcon());
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setText(text);
        } else {
            b->setIcon(QIcon(picture));
            b->setIconSize(QSize(72, 40));
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setText(text);
        }
    }
}
