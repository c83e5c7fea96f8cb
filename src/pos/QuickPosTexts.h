#pragma once

#include "core/ShopCurrency.h"

#include <QString>
#include <QStringList>

// The quick counter's captions and messages, by screen language ("0" Thai, "1" English,
// "2" Lao). A text the counter has only in Thai is shown in Thai on every screen.
namespace QuickPosTexts {

// Messages.
QString customerNotFound();
QString customerGone(const QString &language);
QString productNotFound(const QString &language);
QString billLock(); // creating a bill (Thai on every screen)
QString lineLock(const QString &language); // adding, changing or deleting lines
// Work entered before the connection to the server was lost (its saving could not be confirmed)
// turned out saved; the bill now shows it.
QString earlierWorkSaved(const QString &language);
QString quantityNotNumber(const QString &language);
QString discountNotNumber(const QString &language);
QString quantityNotPositive(const QString &language);
QString discountOutOfRange(const QString &language); // a percent outside 0 ... 100
QString cashDiscountOutOfRange(const QString &language); // below 0 or above the bill total
QString numberTooLarge(const QString &language); // beyond what an amount can hold
QString storedValueUnreadable(const QString &language); // a stored amount out of range
QString deleteLineQuestion(const QString &language);
QString deleteLineCaption(const QString &language);
QString deleteLineCancelled(const QString &language);
QString deleteBillQuestion(const QString &language);
QString billDeleted(const QString &language);
QString cannotProcess(const QString &language);
QString endQuestion(const QString &language);
QString endCaption(const QString &language);
QString cannotEnd(const QString &language);
QString cashShort(const QString &language);
QString cashError();
QString printQuestion(const QString &language);
QString printCaption(const QString &language);
QString holdQuestion();
QString holdCaption();
QString noDataToPrint(const QString &language);
QString pictureNotFound();
QString closeQuestion(const QString &language); // empty on English screens: no question
QString loading();

// Captions of the main page.
struct Captions
{
    QString windowTitle;
    QString kindName;
    QString customerCode, walkIn, productCode, quantity, lineDiscount;
    QString customerSearch, reprint, deleteBill, productSearch, deleteLine;
    QString cashDiscount, percentDiscount, close, hold, resume;
    QString cashDiscountLabel, cashDiscountUnit, percentLabel, percentUnit;
    QString credit, dueDate, tax, discountTotal, grandTotal;
    QStringList lineColumns;
    QString searchText, searchBy, searchUse, searchCancel, refresh;
    QString productByCode, productByName;
    QString customerByCode, customerByName, customerByTel;
    QStringList customerColumns;
    QStringList productColumns;
    QString reprintNote1, reprintNote2, reprintPrint, reprintClose;
    QStringList reprintColumns;
    QString productLookupHint, helpHint;
};
Captions captions(const QString &language, int kind);

// What the detailed counter adds or says differently.
struct DetailedCaptions
{
    QString windowTitle;
    QString customerName, taxId, staff;
    QString openBills; // the button of the open-bill page
    QString openBillsNote;
    QStringList openBillColumns;
    QString openBillResume, openBillDelete, openBillsClose;
};
DetailedCaptions detailedCaptions(const QString &language);
QString detailedPrintQuestion(const QString &language);
QString detailedCustomerNotFound();
QString detailedCashError(); // writing the cash failed
QString noOpenBills(const QString &language);
QString deleteOpenBillQuestion(const QString &language, const QString &billNo);
QString heldBillGone(const QString &language);

// Captions of the payment page.
struct PaymentCaptions
{
    QString total, cash, change, back, clear, ok, finish;
    QString exchangeGroup;
    QStringList exchangeItems; // the shop's own currency first
    QString openingTitle; // the page title when the page opens (choice 0)
};
PaymentCaptions paymentCaptions(const QString &language, ShopCurrency::Currency own);

} // namespace QuickPosTexts
