/*
 * Reads a bill's stored lines from invoice1 and serves them to the bill grid. load() runs
 * loadSql() with the bill number and passes the query to read(), which turns each row into a
 * QuickPosLine; callers that keep the statement prepared call read() on it themselves.
 * QuickPosLineModel holds the lines in memory. Through setLines, appendLine and replaceLine it
 * tells attached views only which rows were inserted or changed. setLanguage swaps the number mask
 * of the numeric columns and setHeaders supplies the column titles.
 */
#include "QuickPosLines.h"

#include "core/Database.h"
#include "core/FormatFloat.h"

#include <QSqlQuery>

namespace {

// A NULL column reads as a zero amount. Any other value goes through fromDouble, and a
// MoneyOverflow it raises passes on to the caller of read().
Money moneyOf(const QVariant &v)
{
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

} // namespace

QString QuickPosLine::loadSql()
{
    // The column order here fixes the indexes read() uses: 0 is auto and 11 is total. ORDER BY
    // auto gives the lines in the order they were written, and setLines relies on that order to
    // match rows by position.
    return QStringLiteral("SELECT auto, pro_no, pro_name, pro_unit, pro_mix, pro_qty, unit_price, discount, price,"
                          " tax_rate, tax, total FROM invoice1 WHERE inv_no = ? ORDER BY auto");
}

QList<QuickPosLine> QuickPosLine::read(QSqlQuery &q)
{
    QList<QuickPosLine> lines;
    while (q.next()) {
        QuickPosLine l;
        // Each index follows loadSql's column list, so a column added or moved there shifts the
        // indexes below.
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
    // The result set is released so that a prepared query held by the caller can be run again.
    q.finish();
    return lines;
}

QList<QuickPosLine> QuickPosLine::load(Database &db, const QString &billNo)
{
    QSqlQuery q = db.execPositional(loadSql(), {billNo});
    return read(q);
}

QuickPosLineModel::QuickPosLineModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

namespace {

bool sameLine(const QuickPosLine &a, const QuickPosLine &b)
{
    // Compares the key and the fields the grid shows; proMix, taxRate, tax and total are not
    // compared.
    return a.lineAuto == b.lineAuto && a.proNo == b.proNo && a.proName == b.proName && a.proUnit == b.proUnit
           && a.proQty == b.proQty && a.unitPrice == b.unitPrice && a.discount == b.discount && a.price == b.price;
}

} // namespace

void QuickPosLineModel::setLines(const QList<QuickPosLine> &lines)
{
    // A scan appends one line and a change rewrites a few: the grid is told only what changed,
    // so it repaints those rows instead of the whole list.
    const qsizetype common = qMin(m_lines.size(), lines.size());
    bool sameRows = true;
    for (qsizetype i = 0; i < common && sameRows; ++i)
        sameRows = m_lines.at(i).lineAuto == lines.at(i).lineAuto;
    // A shorter list, or any key out of place, resets the whole model because removals are not
    // reported row by row.
    if (!sameRows || lines.size() < m_lines.size()) {
        beginResetModel();
        m_lines = lines;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < common; ++i) {
        // Each changed row in the shared part is replaced and reported on its own, across all
        // columns.
        if (!sameLine(m_lines.at(i), lines.at(i))) {
            m_lines[i] = lines.at(i);
            emit dataChanged(index(int(i), 0), index(int(i), ColumnCount - 1));
        }
    }
    if (lines.size() > common) {
        // The rows past the old end are announced as one insert. For example, an old size of 3 and
        // a new size of 5 gives rows 3 to 4.
        beginInsertRows(QModelIndex(), int(common), int(lines.size()) - 1);
        for (qsizetype i = common; i < lines.size(); ++i)
            m_lines.append(lines.at(i));
        endInsertRows();
    }
}

void QuickPosLineModel::appendLine(const QuickPosLine &line)
{
    // The key is not checked against the existing rows, so the caller passes a line that is not
    // yet in the model.
    const int row = int(m_lines.size());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.append(line);
    endInsertRows();
}

void QuickPosLineModel::replaceLine(int row, const QuickPosLine &line)
{
    // An index outside the list is ignored without any signal.
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row] = line;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void QuickPosLineModel::setLanguage(const QString &language)
{
    // Only language "2" gets the mask without forced zeros; every other value, an empty one
    // included, uses the default.
    m_mask = language == QLatin1String("2") ? QStringLiteral("#,###.##") : QStringLiteral("#,##0.00");
    // The refresh spans Quantity through Amount, which holds every formatted column; Unit sits
    // inside that range.
    if (!m_lines.isEmpty())
        emit dataChanged(index(0, Quantity), index(m_lines.size() - 1, Amount));
}

void QuickPosLineModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    // The list may hold fewer titles than there are columns; headerData then falls back to the
    // base class for the rest.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int QuickPosLineModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table, so a valid parent has no children.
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
    // Numeric columns align right and text columns align left, whatever the row.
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
    // Roles other than display and alignment carry no data.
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
    // Titles are taken by position from m_headers. A section without a title, the vertical header
    // and other roles go to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
