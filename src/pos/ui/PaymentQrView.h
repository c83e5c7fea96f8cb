#pragma once

#include "core/Money.h"

#include <QString>
#include <QWidget>
#include <memory>

class Database;
struct BarcodeSymbol;

// A large payment QR code for an amount, for the counter's payment page: the PromptPay payload
// of the shop's ID with the amount filled in, drawn on white with the amount below it. Without
// an ID in the settings it shows nothing (and isEmpty() says so).
class PaymentQrView : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentQrView(QWidget *parent = nullptr);
    ~PaymentQrView() override;

    // The QR for amount with the PromptPay ID stored in the shop's settings. Reads the settings
    // each time (a changed ID shows at the next bill). A database error leaves the view empty.
    void showAmount(Database &db, Money amount);
    // The QR of a ready payload and the caption under it; an empty payload clears the view.
    void showPayload(const QString &payload, const QString &caption);
    void clear();

    bool isEmpty() const { return m_payload.isEmpty(); }
    QString payload() const { return m_payload; }
    QString caption() const { return m_caption; }

    QSize sizeHint() const override { return {280, 320}; }
    QSize minimumSizeHint() const override { return {160, 190}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_payload;
    QString m_caption;
    std::shared_ptr<const BarcodeSymbol> m_symbol;
};
