/*
 * Measures and lays out text in printer cells, where a base letter takes a cell and the Thai and
 * Lao marks that follow it take none. isMark decides which characters join the letter before them.
 * width counts cells and clusters groups each letter with its marks, and the padding, cutting,
 * wrapping and mark-splitting routines build on these two so they agree on what one cell is.
 * toThaiCode and fromThaiCode convert between Unicode and the single-byte Thai code by a fixed
 * offset.
 */
#include "receipt/SlipCells.h"

namespace SlipCells {

bool isMark(QChar c)
{
    const ushort u = c.unicode();
    // The Thai and Lao ranges are listed by code point before the general category test, so those
    // marks count as marks whatever category the Qt tables give them.
    if (u == 0x0E31 || (u >= 0x0E34 && u <= 0x0E3A) || (u >= 0x0E47 && u <= 0x0E4E))
        return true;
    if (u == 0x0EB1 || (u >= 0x0EB4 && u <= 0x0EBC) || (u >= 0x0EC8 && u <= 0x0ECD))
        return true;
    return c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing;
}

bool isLowerMark(QChar c)
{
    const ushort u = c.unicode();
    // Only the marks under a letter; splitMarks treats every other mark that isMark accepts as a
    // mark above.
    return (u >= 0x0E38 && u <= 0x0E3A) || u == 0x0EB8 || u == 0x0EB9 || u == 0x0EBC;
}

bool isLao(QChar c)
{
    const ushort u = c.unicode();
    return u >= 0x0E80 && u <= 0x0EFF;
}

bool hasLao(const QString &text)
{
    for (QChar c : text) {
        if (isLao(c))
            return true;
    }
    return false;
}

int width(const QString &text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isLowSurrogate())
            continue;
        // The low half of a surrogate pair adds nothing, so a pair counts as one cell. A mark at
        // index 0 has no letter to sit on and counts as a cell, which matches clusters.
        if (!isMark(c) || i == 0)
            ++n;
    }
    return n;
}

QStringList clusters(const QString &text)
{
    QStringList out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A mark or low surrogate joins the previous entry, so a letter followed by a tone mark
        // becomes one entry of two characters. The same mark as the very first character opens an
        // entry of its own.
        if (!out.isEmpty() && (isMark(c) || c.isLowSurrogate()))
            out.last().append(c);
        else
            out.append(QString(c));
    }
    return out;
}

QString padRight(const QString &text, int cells)
{
    const int w = width(text);
    // Example: text of width 3 padded to 6 gains three blanks on the right. Width is counted in
    // cells, so marks in the text add no padding.
    return w >= cells ? text : text + QString(cells - w, QLatin1Char(' '));
}

QString padLeft(const QString &text, int cells)
{
    const int w = width(text);
    return w >= cells ? text : QString(cells - w, QLatin1Char(' ')) + text;
}

QString centre(const QString &text, int cells)
{
    const int w = width(text);
    if (w >= cells)
        return text;
    // Blanks go only on the left, half the spare cells rounded down: width 3 in 8 cells gets 2
    // blanks in front and nothing after.
    return QString((cells - w) / 2, QLatin1Char(' ')) + text;
}

QString left(const QString &text, int cells)
{
    const QStringList c = clusters(text);
    // Counts clusters rather than characters, so a letter is never cut away from its marks.
    return c.mid(0, cells).join(QString());
}

QStringList wrap(const QString &text, int cells)
{
    QStringList lines;
    // Works on clusters, so a break never falls between a letter and its marks. A cells value
    // below 1 becomes 1, so each pass of the loop takes at least one cell.
    QStringList rest = clusters(text.trimmed());
    if (cells < 1)
        cells = 1;
    while (rest.size() > cells) {
        // The last blank that leaves the line no longer than cells.
        int cut = -1;
        // Starts at index cells, the first cell that would not fit, so a blank there ends a full
        // line of cells cells. Example, cells 5 and "ab cd efgh": index 5 is a blank, the line is
        // "ab cd" and "efgh" remains as the last line.
        for (int i = cells; i > 0; --i) {
            if (rest.at(i) == QLatin1String(" ")) {
                cut = i;
                break;
            }
        }
        if (cut > 0) {
            lines << rest.mid(0, cut).join(QString()).trimmed();
            rest = rest.mid(cut + 1);
        } else {
            // No blank within reach, so the word is cut hard: "abcdefg" at 3 cells gives "abc",
            // "def", "g".
            lines << rest.mid(0, cells).join(QString());
            rest = rest.mid(cells);
        }
        // Blanks left at the start of the next line are dropped so it does not begin indented.
        while (!rest.isEmpty() && rest.first() == QLatin1String(" "))
            rest.removeFirst();
    }
    // The remainder fits and becomes the last line; an empty text still yields one empty line.
    if (!rest.isEmpty() || lines.isEmpty())
        lines << rest.join(QString());
    return lines;
}

QByteArray toThaiCode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        // ASCII passes unchanged. U+0E01 ... U+0E3A and U+0E3F ... U+0E5B shift by a fixed offset,
        // so U+0E01 becomes 0xA1 and U+0E5B becomes 0xFB. A low surrogate is dropped, so a
        // character outside the BMP gives a single '?'.
        if (u < 0x80)
            out.append(char(u));
        else if ((u >= 0x0E01 && u <= 0x0E3A) || (u >= 0x0E3F && u <= 0x0E5B))
            out.append(char(u - 0x0E01 + 0xA1));
        else if (u == 0x00A0)
            out.append(char(0xA0));
        else if (!c.isLowSurrogate())
            out.append('?');
    }
    return out;
}

QString fromThaiCode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const uchar b = uchar(ch);
        // The reverse of toThaiCode: the byte ranges are exactly the images of its two code-point
        // ranges, and any other high byte becomes U+FFFD.
        if (b < 0x80)
            out.append(QChar(b));
        else if (b == 0xA0)
            out.append(QChar(0x00A0));
        else if ((b >= 0xA1 && b <= 0xDA) || (b >= 0xDF && b <= 0xFB))
            out.append(QChar(ushort(b - 0xA1 + 0x0E01)));
        else
            out.append(QChar(0xFFFD));
    }
    return out;
}

MarkLines splitMarks(const QString &text)
{
    MarkLines m;
    // Each cluster yields one cell in every one of the four lines, so the lines stay the same
    // length and aligned cell for cell.
    for (const QString &cell : clusters(text)) {
        QChar base = QLatin1Char(' ');
        QChar upper = QLatin1Char(' ');
        QChar top = QLatin1Char(' ');
        QChar lower = QLatin1Char(' ');
        // The first mark above goes to upper and any later one to top, so a tone over an upper
        // vowel lands a line higher. A third mark above would replace the second.
        for (QChar c : cell) {
            if (!isMark(c))
                base = c;
            else if (isLowerMark(c))
                lower = c;
            else if (upper == QLatin1Char(' '))
                upper = c;
            else
                top = c;
        }
        m.top.append(top);
        m.upper.append(upper);
        m.base.append(base);
        m.lower.append(lower);
    }
    return m;
}

} // namespace SlipCells
