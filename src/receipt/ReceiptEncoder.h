#pragma once

#include "receipt/ReceiptProfile.h"
#include "receipt/ReceiptSlip.h"

#include <QByteArray>
#include <QImage>

// Turns a laid-out slip into the bytes of an ESC/POS roll printer, by the profile's Thai mode.
namespace ReceiptEncoder {

// The mode the slip prints in: the profile's, or a picture when the slip holds Lao text.
ReceiptProfile::ThaiMode modeFor(const ReceiptProfile &profile, const ReceiptSlip &slip);

// The whole print job: reset, the slip, feed to the cutter and the cut; with kickDrawer the
// drawer pulse first.
QByteArray slip(const ReceiptSlip &slip, const ReceiptProfile &profile, bool kickDrawer = false);

// The slip as one picture as wide as the roll (white paper, black print).
QImage render(const ReceiptSlip &slip, const ReceiptProfile &profile);
// The QR of payload as a picture `width` dots wide, the code centred, modules of whole dots.
QImage renderQr(const QString &payload, int width);
// A picture scaled to half of `width` (never enlarged past twice its size), centred on a white
// strip `width` dots wide.
QImage renderPicture(const QImage &picture, int width);
// The dots of one QR module for a code of payload on this roll.
int qrModuleDots(const QString &payload, const ReceiptProfile &profile);

// The test page: a line in font A and one in font B across the roll, the Thai sample in the
// profile's mode, a QR and the cut.
QByteArray testPage(const ReceiptProfile &profile);
// Only the drawer pulse.
QByteArray drawer(const ReceiptProfile &profile);

} // namespace ReceiptEncoder
