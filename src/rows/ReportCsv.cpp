/*
 * Writes report rows to a CSV file through CsvStream. CsvFileName picks the file name for the
 * screen language and joins it to the CSV folder. Writer maps the chosen fields to row columns
 * once, in its constructor, and writes the names line there. add() then writes each row by value
 * type: integers and doubles as short digit text, other values as UTF-8, NULLs empty. finish()
 * reports whether the stream was written, and the two save() functions feed a Writer from held
 * rows or from a page source.
 */
#include "rows/ReportCsv.h"

#include "core/AppContext.h"
#include "core/CsvWriter.h"
#include "core/Paths.h"
#include "rows/ReportRows.h"
#include "rows/RowPageSource.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>

QString CsvFileName::nameFor(const QString &language) const
{
    // Any language other than "1" or "2", the empty one included, gives the Thai name.
    if (language == QLatin1String("1"))
        return en;
    if (language == QLatin1String("2"))
        return lo.isEmpty() ? en : lo;
    return th;
}

QString CsvFileName::path() const
{
    return QDir(Paths::csvFolder()).filePath(nameFor(AppContext::instance().screenLanguage));
}

namespace ReportCsv {

Writer::Writer(const QString &path, const QStringList &rowFields, const QStringList &fields)
{
    // An empty choice means every row field, in order. Otherwise each chosen field is matched to a
    // row field ignoring case; one that is not found stays -1 and writes an empty header and an
    // empty cell on every line.
    if (fields.isEmpty()) {
        for (int i = 0; i < rowFields.size(); ++i)
            m_columns << i;
    } else {
        for (const QString &f : fields) {
            int c = -1;
            for (int i = 0; i < rowFields.size() && c < 0; ++i) {
                if (rowFields.at(i).compare(f, Qt::CaseInsensitive) == 0)
                    c = i;
            }
            m_columns << c;
        }
    }
    // The folder is made before the stream opens the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_out = std::make_unique<CsvStream>(path);
    for (int c : std::as_const(m_columns))
        m_out->add(c >= 0 ? rowFields.at(c) : QString());
    m_out->endLine();
}

Writer::~Writer() = default;

void Writer::add(const QVariantList &row)
{
    // An unmatched field, or a row shorter than the field list, writes an empty cell, so every
    // line has the same number of columns.
    for (int c : std::as_const(m_columns)) {
        if (c >= 0 && c < row.size())
            addValue(row.at(c));
        else
            m_out->addUtf8({});
    }
    m_out->endLine();
}

void Writer::addValue(const QVariant &v)
{
    // NULL is tested before the type, so a NULL of any type is written empty.
    if (v.isNull()) {
        m_out->addUtf8({});
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
        addNumber(*static_cast<const double *>(v.constData()));
        return;
    case QMetaType::LongLong:
    case QMetaType::Int: {
        // Twenty characters hold any 64-bit value with its sign, so to_chars cannot run out of
        // room here.
        char digits[24];
        const qlonglong n = v.typeId() == QMetaType::Int ? *static_cast<const int *>(v.constData())
                                                         : *static_cast<const qlonglong *>(v.constData());
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
        m_out->addUtf8(QByteArrayView(digits, r.ptr - digits));
        return;
    }
    case QMetaType::QString:
        addText(*static_cast<const QString *>(v.constData()));
        return;
    default:
        addText(v.toString());
    }
}

void Writer::addNumber(double d)
{
    // Zero keeps its sign as QString::number() writes it.
    static const QByteArray zero = QString::number(0.0, 'g', 15).toUtf8();
    static const QByteArray negativeZero = QString::number(-0.0, 'g', 15).toUtf8();
    if (d == 0) {
        m_out->addUtf8(std::signbit(d) ? negativeZero : zero);
        return;
    }
    // The shortest text that reads back as the value: when it has at most fifteen significant
    // digits, rounding to fifteen gives those same digits, and QString::number() writes them
    // without an exponent when the first digit is between 10^-4 and 10^14. The rest (longer,
    // very large or small, not finite) goes through QString::number().
    char digits[48];
    // A non-finite value, or one whose fixed text outgrows the buffer, reports an error and falls
    // to QString::number().
    const std::to_chars_result r = std::isfinite(d)
                                       ? std::to_chars(digits, digits + sizeof digits, d, std::chars_format::fixed)
                                       : std::to_chars_result{digits, std::errc::value_too_large};
    if (r.ec == std::errc()) {
        const char *p = digits + (digits[0] == '-' ? 1 : 0);
        const char *point = std::find(p, static_cast<const char *>(r.ptr), '.');
        int exponent = 0;
        int significant = 0;
        // A value below one: skip the zeros after the point; the exponent is minus the first
        // nonzero digit's place after the point. For example, "0.00012" gives exponent -4 and 2
        // significant digits, so it is written as is; "0.00001" gives -5 and falls through.
        if (point - p == 1 && *p == '0') {
            const char *first = point == r.ptr ? r.ptr : point + 1;
            while (first < r.ptr && *first == '0')
                ++first;
            exponent = -int(first - point);
            significant = int(r.ptr - first);
        } else {
            // Otherwise the exponent is the integer digit count minus one, and every digit counts:
            // "1234.5" gives exponent 3 and 5 significant digits and is written as is.
            exponent = int(point - p) - 1;
            significant = int(point - p) + int(point == r.ptr ? 0 : r.ptr - point - 1);
        }
        if (significant <= 15 && exponent >= -4 && exponent < 15) {
            m_out->addUtf8(QByteArrayView(digits, r.ptr - digits));
            return;
        }
    }
    addText(QString::number(d, 'g', 15));
}

void Writer::addText(QStringView text)
{
    // UTF-16 to UTF-8 in a kept buffer; a text with surrogate pairs goes through QString.
    m_text.resize(text.size() * 3);
    char *out = m_text.data();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xc0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3f));
        } else if (ch.isSurrogate()) {
            // The partly filled buffer is dropped and the whole text is encoded again, so a pair
            // is never split.
            m_out->addUtf8(text.toUtf8());
            return;
        } else {
            *out++ = char(0xe0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3f));
            *out++ = char(0x80 | (u & 0x3f));
        }
    }
    m_out->addUtf8(QByteArrayView(m_text.constData(), out - m_text.constData()));
}

bool Writer::finish()
{
    return m_out->finish();
}

bool save(const ReportRows &rows, const QString &path, const QStringList &fields)
{
    // The constructor has already written the names line; each row follows, and finish() gives the
    // result.
    Writer out(path, rows.fields, fields);
    for (const QVariantList &row : rows.rows)
        out.add(row);
    return out.finish();
}

bool save(RowPageSource &source, const QString &path, const QStringList &fields)
{
    Writer out(path, source.fields(), fields);
    // Rows are written as the source hands them over, none held by this function.
    source.each([&out](const QVariantList &row) { out.add(row); });
    return out.finish();
}

} // namespace ReportCsv
