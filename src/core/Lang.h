#pragma once

#include <QString>

// Captions and messages are written beside their window or rule as Thai/English/Lao triples.
namespace Lang {

// Thai "0", English "1", Lao "2". An empty Lao text falls back to Thai; any other language code
// takes the Thai text.
QString pickIn(const QString &language, const QString &th, const QString &en, const QString &lo = QString());

// The same, in the screen language of AppContext.
QString pick(const QString &th, const QString &en, const QString &lo = QString());

// The same, in the bill language of AppContext (printed documents).
QString pickBill(const QString &th, const QString &en, const QString &lo = QString());

// The same three, for texts written as UTF-8 literals beside the window. A null or empty Lao
// text falls back to Thai.
QString pickIn(const QString &language, const char *th, const char *en, const char *lo = nullptr);
QString pick(const char *th, const char *en, const char *lo = nullptr);
QString pickBill(const char *th, const char *en, const char *lo = nullptr);

} // namespace Lang
