#pragma once

#include "core/AmountLimit.h"
#include "registers/RegisterStore.h"
#include "rows/RegisterMode.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// One line of a product set (table suit1).
struct ProductSetLine
{
    qint64 autoKey = 0; // AUTO
    QString setNo; // SUIT_NO
    QString proNo;
    QString proName;
    double quantity = 0;
    QString unit;
    QString group;
    double unitPrice = 0;
    double sum = 0;
    double taxRate = 0;
    QString cutStock;
};

// The product fields a set line copies.
struct ProductSetProduct
{
    QString proNo;
    QString proName;
    QString unit;
    QString group;
    double taxRate = 0;
    QString cutStock;
    double sellingPrice = 0; // PRO_SPRICE
};

// The rules of the product-set register (tables suit and suit1).
class ProductSetRegister
{
public:
    explicit ProductSetRegister(Database &db);

    bool exists(const QString &setNo);
    // Lines of a set in AUTO order. Throws DbError.
    QList<ProductSetLine> lines(const QString &setNo);
    // The product row, none when the code is not registered. Throws DbError.
    std::optional<ProductSetProduct> product(const QString &proNo);

    // Add inserts the set, Edit renames the set keyBefore. An empty code is EmptyCode; a code
    // another set has (also one another workstation wrote meanwhile) is Duplicate.
    RegisterSaveOutcome saveSet(RegisterMode mode, const QString &keyBefore, const QString &setNo, const QString &name);

    enum class RemoveOutcome { Removed, HasLines, Failed };
    RemoveOutcome removeSet(const QString &setNo);

    struct LineOutcome
    {
        enum class Status {
            Saved,
            NoSet,
            UnknownProduct,
            BadQuantity,
            BadPrice,
            TooLarge, // quantity, price, their product or the set's total beyond AmountLimit (`field`)
            Gone,
            Failed,
        };
        Status status = Status::Saved;
        bool busy = false;
        QString error;
        AmountLimit::Field field = AmountLimit::Field::Total; // TooLarge: the value refused
    };
    // Line add (autoKey 0) inserts, line edit updates the line with autoKey. The quantity must be
    // a number above 0 and the price a number not below 0; sum = quantity × price. Neither they,
    // the sum nor the total of the set's sums may leave AmountLimit.
    LineOutcome saveLine(const QString &setNo, qint64 autoKey, const QString &proNo, const QString &quantityText,
                         const QString &priceText);
    bool removeLine(qint64 autoKey, QString *error = nullptr);

    static QString duplicateMessage();
    static QString emptyCodeMessage();
    static QString hasLinesMessage();
    static QString deleteQuestion();
    static QString deletedMessage();
    static QString deleteFailedMessage();
    static QString noSetMessage();
    static QString lineMessage(LineOutcome::Status status);
    // The same for an outcome; TooLarge names its field.
    static QString lineMessage(const LineOutcome &outcome);

private:
    Database &m_db;
};
