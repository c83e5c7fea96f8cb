/*
 * Builds the plain widgets the sales-document window is laid out with and turns Money values into
 * the texts they are typed and shown in. Each widget function returns a new widget with no parent,
 * so the layout it is added to takes it over.
 */
#include "sales/ui/SalesFields.h"

#include "core/FormatFloat.h"
#include "rows/DocumentLinesModel.h"

#include <QLabel>
#include <QLineEdit>

namespace SalesFields {

QLineEdit *edit(const QString &name, bool readOnly, int maxLength)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    // A maxLength of zero or less leaves Qt's default length limit in place.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    // ClickFocus keeps Tab from stopping on fields the user cannot type into.
    if (readOnly)
        e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel *amount(const QString &name)
{
    auto *l = new QLabel(QStringLiteral("0.00"));
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(130);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QString plain2(Money m)
{
    // The pattern has no grouping separator and always two decimal places.
    return FormatFloat(QStringLiteral("########0.00"), m);
}

QString quantityText(Money m)
{
    return DocumentLinesModel::display(m.toDouble(), DocumentLinesModel::Format::Quantity);
}

} // namespace SalesFields
