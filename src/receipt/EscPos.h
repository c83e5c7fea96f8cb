#pragma once

#include <QByteArray>
#include <QImage>

// The command bytes of ESC/POS roll printers that a slip uses.
namespace EscPos {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char DLE = 0x10;
constexpr char EOT = 0x04;
constexpr char LF = 0x0A;

QByteArray initialise(); // ESC @
QByteArray codePage(int n); // ESC t n
QByteArray font(int n); // ESC M n: 0 font A, 1 font B
QByteArray bold(bool on); // ESC E n
QByteArray size(bool tall, bool wide); // GS ! n
QByteArray lineSpacing(int dots); // ESC 3 n
QByteArray defaultLineSpacing(); // ESC 2
QByteArray leftMargin(int dots); // GS L nL nH
QByteArray align(int n); // ESC a n: 0 left, 1 centre, 2 right
QByteArray feedLines(int n); // ESC d n
QByteArray cut(bool full, int feedDots); // GS V 65/66 n: feed, then cut
// ESC p m t1 t2: pin 2 (m 0) or pin 5 (m 1), on and off times in milliseconds (2 ms steps).
QByteArray drawerKick(int pin, int onMs, int offMs);
// QR by the printer's own command (GS ( k): model 2, module size, error level M, store, print.
QByteArray qr(const QByteArray &data, int moduleDots);
// A 1-bit picture (black = 1) as GS v 0 raster, in bands of at most bandRows rows.
QByteArray raster(const QImage &mono, int bandRows = 256);
QByteArray status(int n); // DLE EOT n

// A picture reduced to black and white (black where the grey is darker than the middle).
QImage toMono(const QImage &image);

} // namespace EscPos
