#pragma once

#include "registers/RegisterStore.h"
#include "rows/RegisterMode.h"

#include <QString>
#include <QVariantMap>

class Database;

// The field texts of one usage label.
struct UsageLabelEntry
{
    QString code; // HOW_NO
    QString type; // HOW_TYPE
    QString to1; // HOW_TO1
    QString to2; // HOW_TO2
    QString to3; // HOW_TO3
    QString to4; // HOW_TO4
};

// The rules of the usage-label register (table `how`): texts of use, dose and frequency that
// products point to through product.HOW_NO.
class UsageLabelRegister
{
public:
    static constexpr int CodeLength = 5;
    static constexpr int TimingLength = 40;

    explicit UsageLabelRegister(Database &db);

    static UsageLabelEntry fromRow(const QVariantMap &row);
    bool exists(const QString &code);
    // How many products carry this label. Throws DbError.
    int productsUsing(const QString &code);

    // Add inserts, Edit updates the row whose code is keyBefore. An empty code, or a code
    // another label already has, is refused here too (not only when leaving the field).
    RegisterSaveOutcome save(RegisterMode mode, const QString &keyBefore, const UsageLabelEntry &entry);
    bool remove(const QString &code, QString *error = nullptr);

    static QString duplicateMessage();
    static QString emptyCodeMessage();
    static QString saveFailedMessage();
    static QString deleteQuestion();
    static QString inUseQuestion(int products);

private:
    Database &m_db;
};
