#pragma once

#include "core/Money.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class QSqlQuery;

// One stored line of a counter bill, as the bill grid and the totals read it.
struct QuickPosLine
{
    qint64 lineAuto = 0;
    QString proNo;
    QString proName;
    QString proUnit;
    QString proMix;
    Money proQty;
    Money unitPrice;
    Money discount; // percent
    Money price;
    Money taxRate;
    Money tax;
    Money total;

    // The lines of a bill in AUTO order. Throws DbError.
    static QList<QuickPosLine> load(Database &db, const QString &billNo);
    // The statement load() runs (one positional bind: the bill number), for callers that keep
    // it prepared, and the reading of its rows.
    static QString loadSql();
    static QList<QuickPosLine> read(QSqlQuery &q);
};

// The bill grid: product code, name, quantity, unit, unit price, discount %, amount.
class QuickPosLineModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Code, Name, Quantity, Unit, UnitPrice, Discount, Amount, ColumnCount };

    explicit QuickPosLineModel(QObject *parent = nullptr);

    void setLines(const QList<QuickPosLine> &lines);
    // One new row at the end.
    void appendLine(const QuickPosLine &line);
    // Row `row` takes new values (the same line, repriced).
    void replaceLine(int row, const QuickPosLine &line);
    const QList<QuickPosLine> &lines() const { return m_lines; }
    // Column titles in the screen language; numbers "#,##0.00", or "#,###.##" on Lao screens.
    void setLanguage(const QString &language);
    void setHeaders(const QStringList &headers);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString number(Money value) const;

    QList<QuickPosLine> m_lines;
    QStringList m_headers;
    QString m_mask = QStringLiteral("#,##0.00");
};
