/*
 * Runs pdftotext to get one page of a PDF as UTF-8 text and maps the private-use code points of
 * Thai variant glyphs back to standard characters.
 */
#include "PdfText.h"

#include <QProcess>
#include <QStringList>

#include <iterator>

QString readableThai(QString text)
{
    static const char16_t variants[] = {u'\u0E10', u'\u0E34', u'\u0E35', u'\u0E36', u'\u0E37', u'\u0E48', u'\u0E49',
                                        u'\u0E4A', u'\u0E4B', u'\u0E4C', u'\u0E48', u'\u0E49', u'\u0E4A', u'\u0E4B',
                                        u'\u0E4C', u'\u0E0D', u'\u0E31', u'\u0E4D', u'\u0E47', u'\u0E48', u'\u0E49',
                                        u'\u0E4A', u'\u0E4B', u'\u0E4C', u'\u0E38', u'\u0E39', u'\u0E3A'};
    // A character from U+F700 up to U+F700 plus the table's length minus one is replaced by the
    // table entry at its offset; every other character stays as it is.
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xF700 && u < 0xF700 + std::size(variants))
            c = QChar(variants[u - 0xF700]);
    }
    // Sara am is drawn as nikhahit and sara aa, and read back so.
    text.replace(QStringLiteral("\u0E4D\u0E32"), QStringLiteral("\u0E33"));
    return text;
}

QString pdfPageText(const QString &pdf, int page)
{
    QProcess p;
    // -f and -l both take the page, so only that page is read; "-" sends the text to standard
    // output. A run that does not finish within 30 s yields an empty string.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
