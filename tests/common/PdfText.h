#pragma once

#include <QString>

// The text of one page (1-based) of a PDF file as pdftotext reads it (layout kept), with the
// Thai marks that the fonts draw as variant glyphs given their characters back.
QString pdfPageText(const QString &pdf, int page);

// Shaped Thai text read back from a PDF: the font draws some marks with variant glyphs that a
// reader finds under the private code points Thai fonts share for them (a lowered tone mark,
// a vowel moved left, a letter without its tail); this gives them their characters back.
QString readableThai(QString text);
