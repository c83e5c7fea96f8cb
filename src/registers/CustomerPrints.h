#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Report;

// The two printouts of the customer register, laid out as banded reports.
namespace CustomerPrints {

// The member card at the top of a portrait A4 page: front (shop name, code, name, ID-card
// number, issue and expiry dates, photograph) and back (shop name, Code 93 barcode of the code
// with the code under it, two signature lines, the reminder line), split by a vertical rule.
void memberCard(Report &report, const QVariantMap &customer, const QString &shopName, const QString &photoFile);

// The lines of the address envelope: the sender block (three lines), "กรุณาส่ง", then the
// addressee block. Empty parts are left out as the envelope prints them.
struct EnvelopeText
{
    QStringList sender;
    QString pleaseSend;
    QStringList addressee;
};
EnvelopeText envelopeText(const QVariantMap &shop, const QVariantMap &customer);

// The envelope on a landscape A4 page, one header band.
void envelope(Report &report, const QVariantMap &shop, const QVariantMap &customer);

} // namespace CustomerPrints
