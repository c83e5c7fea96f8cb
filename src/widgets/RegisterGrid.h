#pragma once

#include <QStringList>
#include <QTableView>
#include <QVariantMap>

class Database;
class RegisterRowsModel;

// A read-only grid of a small register's rows beside its fields: read in one go, one row per
// register row, the row with a given code selected. Choosing a row (click or keys) reports its code.
class RegisterGrid : public QTableView
{
    Q_OBJECT
public:
    // codeField: the column (as the query names it) that holds the row's code.
    explicit RegisterGrid(const QString &codeField, QWidget *parent = nullptr);

    // Runs sql and shows the rows; headers one per column. Throws DbError.
    void load(Database &db, const QString &sql, const QStringList &headers, const QVariantMap &binds = {});
    // Selects the row with this code without reporting it.
    void selectCode(const QString &code);
    RegisterRowsModel *rows() const { return m_model; }

signals:
    void codeChosen(const QString &code);

private:
    RegisterRowsModel *m_model;
    QString m_codeField;
    bool m_selecting = false;
};
