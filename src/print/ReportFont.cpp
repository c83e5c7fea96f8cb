#include "ReportFont.h"

#include <QFontDatabase>
#include <cmath>

FontSpec FontSpec::over(const FontSpec &base) const
{
    FontSpec r = *this;
    if (r.family.isEmpty())
        r.family = base.family;
    if (r.px <= 0)
        r.px = base.px;
    if (r.bold < 0)
        r.bold = base.bold;
    if (r.italic < 0)
        r.italic = base.italic;
    if (r.underline < 0)
        r.underline = base.underline;
    return r;
}

namespace ReportFont {

QString defaultFamily()
{
    return QStringLiteral("Loma");
}

QStringList fallbackFamilies()
{
    // Loma carries Thai and Latin; Noto Sans Lao carries Lao; Garuda and Phetsarath OT stand in
    // when those are missing.
    return {QStringLiteral("Loma"), QStringLiteral("Noto Sans Lao"), QStringLiteral("Garuda"),
            QStringLiteral("Phetsarath OT"), QStringLiteral("DejaVu Sans")};
}

QFont make(const FontSpec &resolved, double scale)
{
    QStringList families;
    const QString wanted = resolved.family.isEmpty() ? defaultFamily() : resolved.family;
    families << wanted;
    for (const QString &f : fallbackFamilies()) {
        if (f.compare(wanted, Qt::CaseInsensitive) != 0)
            families << f;
    }
    QFont font;
    font.setFamilies(families);
    const double px = (resolved.px > 0 ? resolved.px : 13.0) * scale;
    font.setPixelSize(std::max(1, int(std::lround(px))));
    font.setBold(resolved.bold > 0);
    font.setItalic(resolved.italic > 0);
    font.setUnderline(resolved.underline > 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Any letter spacing makes the shaper leave Latin ligatures out, so "ff" or "fi" stay two
    // glyphs that a PDF reader maps back to their letters; Thai and Lao are still shaped by the
    // font's rules, so their marks sit where the screen puts them. 1/64 pixel is the smallest
    // step there is and cannot be seen.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    return font;
}

} // namespace ReportFont
