/*
 * Creates each widget as a child of the given parent, which then owns it, sets its objectName for
 * lookup, and gives it a fixed geometry. Edits are always 24 pixels high and labels 20, while
 * buttons take the height passed in.
 */
#include "PlacedWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace PlacedWidgets {

QPushButton *button(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(true);
    return b;
}

QLineEdit *edit(QWidget *parent, const char *name, int x, int y, int w)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, w, 24);
    return e;
}

QLabel *label(QWidget *parent, const char *name, int x, int y, int w)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, 20);
    return l;
}

} // namespace PlacedWidgets
