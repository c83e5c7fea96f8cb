#include "QuickPosLines.h"

#include "core/Database.h"
#include "core/FormatFloat.h"

#include <QSqlQuery>

namespace {

Money moneyOf(const QVariant &v)
{
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

} // namespace

QList<QuickPosLine> QuickPosLine::load(Database &db, const QString &billNo)
{
    QList<QuickPosLine> lines;
    QSqlQuery q = db.exec(QStringLiteral("SELECT auto, pro_no, pro_name, pro_unit, pro_mix, pro_qty, unit_price,"
                                         " discount, price, tax_rate, tax, total FROM invoice1"
                                         " WHERE inv_no = :b ORDER BY auto"),
                          {{QStringLiteral("b"), billNo}});
    while (q.next()) {
        QuickPosLine l;
        l.lineAuto = q.value(0).toLongLong();
        l.proNo = q.value(1).toString();
        l.proName = q.value(2).toString();
        l.proUnit = q.value(3).toString();
        l.proMix = q.value(4).toString();
        l.proQty = moneyOf(q.value(5));
        l.unitPrice = moneyOf(q.value(6));
        l.discount = moneyOf(q.value(7));
        l.price = moneyOf(q.value(8));
        l.taxRate = moneyOf(q.value(9));
        l.tax = moneyOf(q.value(10));
        l.total = moneyOf(q.value(11));
        lines.append(l);
    }
    return lines;
}

QuickPosLineModel::QuickPosLineModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void QuickPosLineModel::setLines(const QList<QuickPosLine> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void QuickPosLineModel::setLanguage(const QString &language)
{
    m_mask = language == QLatin1String("2") ? QStringLiteral("#,###.##") : QStringLiteral("#,##0.00");
    if (!m_lines.isEmpty())
        emit dataChanged(index(0, Quantity), index(m_lines.size() - 1, Amount));
}

void QuickPosLineModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int QuickPosLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int QuickPosLineModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString QuickPosLineModel::number(Money value) const
{
    return FormatFloat(m_mask, value);
}

QVariant QuickPosLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return QVariant();
    const QuickPosLine &l = m_lines.at(index.row());
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case Quantity:
        case UnitPrice:
        case Discount:
        case Amount:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case Code:
        return l.proNo;
    case Name:
        return l.proName;
    case Quantity:
        return number(l.proQty);
    case Unit:
        return l.proUnit;
    case UnitPrice:
        return number(l.unitPrice);
    case Discount:
        return number(l.discount);
    case Amount:
        return number(l.price);
    default:
        return QVariant();
    }
}

QVariant QuickPosLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
