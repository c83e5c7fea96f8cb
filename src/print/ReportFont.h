#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// How an item wants its type: every field left unset is taken from the report's default.
// Sizes are character heights in report units (1/96 inch), as the layouts give them
// ("24 px type", "font height 13").
struct FontSpec
{
    QString family; // empty: the report's family
    double px = 0; // 0: the report's size
    int bold = -1; // -1: as the report, 0 no, 1 yes
    int italic = -1;
    int underline = -1;

    // These settings with every unset field taken from base.
    FontSpec over(const FontSpec &base) const;
};

// Fonts for printed pages. Thai, Lao and Latin text must all render and stay searchable in
// PDF files, so every font carries a list of fallback families that cover the three scripts.
namespace ReportFont {

// The family used when a report names none (Thai and Latin; its fallbacks add Lao).
QString defaultFamily();
// Families tried after the wanted one: Thai, Lao and Latin faces from the system packages.
QStringList fallbackFamilies();
// The pixel height of one report unit of type at the given scale (device pixels per unit).
// The font is made with hinting off, so that text measured at one scale keeps its proportions
// at another.
QFont make(const FontSpec &resolved, double scale);
// Points to report units (1 pt = 96/72 units).
constexpr double pointsToUnits(double pt)
{
    return pt * 96.0 / 72.0;
}

} // namespace ReportFont
