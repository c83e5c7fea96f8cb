#pragma once

#include "core/Money.h"
#include "pos/QuickPosTexts.h"

#include <QList>
#include <QWidget>

class Database;
class PaymentQrView;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The payment page of the counters ("pagePayment"): the amount due, the cash box, the change,
// the currency choices (quick counter only), the banknote buttons and the finish button. The
// page shows; the window decides.
class CounterPaymentPage : public QWidget
{
    Q_OBJECT
public:
    explicit CounterPaymentPage(QWidget *parent = nullptr);

    void setCaptions(const QuickPosTexts::PaymentCaptions &captions);
    // Banknote pictures from the program folder; a missing picture leaves the value as text.
    void loadBanknotePictures();
    // The currency choices are offered (quick counter) or not (detailed counter).
    void setExchangeOffered(bool offered);

    // The page opens for a bill: choice 0, the title and the amount due, empty cash and change.
    void open(const QString &title, const QString &dueText);
    void setTitle(const QString &title);
    void setDue(const QString &dueText);

    // The shop's PromptPay QR for `amount`, shown large beside the cash when a PromptPay ID is
    // set in the settings; hidden otherwise.
    void showPaymentQr(Database &db, Money amount);
    PaymentQrView *paymentQr() const { return m_qr; }

    QLineEdit *cashBox() const { return m_cash; }
    QString cashText() const;
    void setCashText(const QString &text);
    QString changeText() const;
    void setChangeText(const QString &text);
    QPushButton *finishButton() const { return m_finish; }
    void setFinishEnabled(bool enabled);

signals:
    void exchangeChosen(int index);
    void banknote(int index);
    void cashEntered();
    // The cash box was changed by the user (typing, pasting, deleting).
    void cashEdited();
    void clearPressed();
    void okPressed();
    void backPressed();
    void finishPressed();

private:
    QLabel *m_title;
    QLabel *m_totalCaption;
    QLabel *m_total;
    QLabel *m_cashCaption;
    QLineEdit *m_cash;
    QLabel *m_changeCaption;
    QLabel *m_change;
    QGroupBox *m_exchangeGroup;
    QRadioButton *m_exchange[3] = {};
    QButtonGroup *m_exchangeButtons;
    QList<QToolButton *> m_banknotes;
    QPushButton *m_clear;
    QPushButton *m_ok;
    QPushButton *m_back;
    QPushButton *m_finish;
    PaymentQrView *m_qr;
};
