#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text measured in printed cells, as a receipt printer lays it out: every letter takes one cell,
// and the Thai and Lao marks written above or below a letter (vowels and tone marks) take none.
namespace SlipCells {

// A mark that stands above or below the letter before it and takes no cell of its own.
bool isMark(QChar c);
// A mark printed under its letter (Thai sara u, sara uu, phinthu; Lao u, uu, the under-letter lo).
bool isLowerMark(QChar c);
// A Lao letter or mark (the roll printers carry no Lao characters).
bool isLao(QChar c);
bool hasLao(const QString &text);

// The number of cells text takes.
int width(const QString &text);

// The text cut into cells: each entry a letter with the marks that follow it. A mark with no
// letter before it takes a cell of its own.
QStringList clusters(const QString &text);

// Padded with blanks to `cells` (text longer than that is returned whole).
QString padRight(const QString &text, int cells);
QString padLeft(const QString &text, int cells);
QString centre(const QString &text, int cells);
// The first `cells` cells of text.
QString left(const QString &text, int cells);

// Lines of at most `cells` cells: broken after the last blank that fits, or, in a word longer
// than the line, between two cells (never between a letter and its marks). Blanks at a break
// are dropped. An empty text gives one empty line.
QStringList wrap(const QString &text, int cells);

// Thai text in the printers' single-byte Thai code (TIS-620, the same letters as Windows-874):
// ASCII as it is, Thai letters at 0xA1 ... 0xFB, everything else '?'.
QByteArray toThaiCode(const QString &text);
QString fromThaiCode(const QByteArray &bytes);

// A line split for printers that give every mark its own cell: the letters, the marks under
// them, the first mark above them, and a second mark above (a tone over an upper vowel), each
// a line of the same cells (blank where a cell has no such mark).
struct MarkLines
{
    QString top;
    QString upper;
    QString base;
    QString lower;
};
MarkLines splitMarks(const QString &text);

} // namespace SlipCells
