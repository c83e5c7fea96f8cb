/*
 * Builds an A4 printed list on the report engine from a ListReportSpec. Columns are placed once by
 * layoutColumns, and every band reuses those x positions and widths. The page header stacks shop,
 * title, optional period and filter, and captions; the detail band follows. Optional group bands
 * come next; their footer totals are looked up per group value while printing. Then come an
 * optional summary and a footer with the print time and page n/m. Totals are taken from the spec
 * as computed, never summed here.
 */
#include "rows/ListReport.h"

#include "core/AppContext.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"

#include <QDateTime>
#include <QSet>

namespace {

// Line height in report units; the detail, group, summary and footer heights are all derived from
// it.
constexpr double lineHeight = 18;
constexpr double typePx = 12;

Qt::Alignment horizontal(Qt::Alignment a)
{
    return a & Qt::AlignHorizontal_Mask;
}

// Only the horizontal bits count. Anything other than right or centre, justify included, prints
// left-aligned.
TextItem &aligned(TextItem &t, Qt::Alignment a)
{
    if (horizontal(a) == Qt::AlignRight)
        return t.alignRight();
    if (horizontal(a) == Qt::AlignHCenter)
        return t.alignCenter();
    return t.alignLeft();
}

// Field names match case-insensitively. -1 means the column is absent, and callers then skip that
// total.
int columnOf(const QList<ReportColumn> &columns, const QString &field)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

namespace ListReport {

// Example: a band of 500 with widths 180, 0 and 120. Fixed is 300, one column is shared, and two
// gaps of 14 leave 472 usable. The share is 172, the total is 472 and the scale is 1. The columns
// land at x 0, 194 and 380.
QList<QPair<double, double>> layoutColumns(const QList<ReportColumn> &columns, double bandWidth)
{
    double fixed = 0;
    int shared = 0;
    for (const ReportColumn &c : columns) {
        if (c.width > 0)
            fixed += c.width;
        else
            ++shared;
    }
    const double gap = 14;
    const double usable = bandWidth - gap * qMax<qsizetype>(0, columns.size() - 1);
    // A shared column never gets less than 40. If fixed is 460 of 472, the total becomes 500, and
    // the scale of 0.944 shrinks every column, the fixed ones too.
    const double share = shared ? qMax(40.0, (usable - fixed) / shared) : 0;
    const double total = fixed + share * shared;
    const double scale = total > usable && total > 0 ? usable / total : 1.0;
    QList<QPair<double, double>> out;
    double x = 0;
    for (const ReportColumn &c : columns) {
        const double w = (c.width > 0 ? c.width : share) * scale;
        out << qMakePair(x, w);
        x += w + gap;
    }
    return out;
}

std::unique_ptr<Report> build(const ListReportSpec &def, std::shared_ptr<const ReportRows> rows)
{
    // Rows are wrapped in a ReportRowsSource and passed to the data-source overload.
    return build(def, std::shared_ptr<const ReportDataSource>(std::make_shared<ReportRowsSource>(std::move(rows))));
}

std::unique_ptr<Report> build(const ListReportSpec &def, std::shared_ptr<const ReportDataSource> source)
{
    const AppContext &ctx = AppContext::instance();
    const QString lang = def.language.isEmpty() ? ctx.screenLanguage : def.language;
    auto r = std::make_unique<Report>();
    r->setPaperMm(210, 297);
    r->setOrientation(def.orientation);
    r->setMarginsMm(12, 10, 10, 10);
    FontSpec font;
    font.px = typePx;
    r->setDefaultFont(font);
    r->setDocumentName(def.title);
    r->setTwoPass(true);
    const double width = r->bandWidth();
    const QList<QPair<double, double>> place = layoutColumns(def.columns, width);

    // Page header: shop and print date line, title, period, filter, captions.
    Band &head = r->pageHeader();
    double y = 0;
    const QString shop = def.shop.isEmpty() ? ctx.shopName : def.shop;
    // The shop line takes 60% of the band width at the top left.
    head.addText(0, y, width * 0.6, shop).px(13).bold().named(QStringLiteral("shop"));
    y += 22;
    head.addText(0, y, width, def.title).alignCenter().px(18).bold().named(QStringLiteral("title"));
    y += 28;
    if (!def.period.isEmpty()) {
        head.addText(0, y, width, def.period).alignCenter().named(QStringLiteral("period"));
        y += lineHeight;
    }
    if (!def.filter.isEmpty()) {
        head.addText(0, y, width, def.filter).alignCenter().named(QStringLiteral("filter"));
        y += lineHeight;
    }
    y += 4;
    head.addHLine(0, y, width);
    y += 3;
    QList<TextItem *> captions;
    for (int i = 0; i < def.columns.size(); ++i) {
        const ReportColumn &c = def.columns.at(i);
        TextItem &t = head.addText(place[i].first, y, place[i].second, c.caption(lang)).bold();
        aligned(t, c.align);
        captions << &t;
    }
    y += lineHeight + 2;
    head.addHLine(0, y, width);
    head.setHeight(y + 4);
    // Only the caption texts are hidden on later pages; the shop, title, period, filter and rules
    // still print, and the header keeps its height.
    if (!def.headingsEveryPage) {
        head.onBeforePrint([captions](BandContext &bc) {
            if (!bc.isFirstPage()) {
                for (TextItem *t : captions)
                    bc.hide(*t);
            }
        });
    }

    // Detail: one line per row; a memo column wraps and grows the line.
    Band &detail = r->detail();
    for (int i = 0; i < def.columns.size(); ++i) {
        const ReportColumn &c = def.columns.at(i);
        if (c.memo) {
            detail.addMemoField(place[i].first, 1, place[i].second, lineHeight, c.field);
        } else {
            TextItem &t = detail.addField(place[i].first, 1, place[i].second, c.field, c.mask);
            aligned(t, c.align);
        }
    }
    detail.setHeight(lineHeight + 2);

    // Groups: a heading with the group value, and the group's totals after its last row.
    if (!def.groupField.isEmpty()) {
        r->setGroupField(def.groupField);
        Band &gh = r->groupHeader();
        // With no group caption, the caption item has zero width and the group value starts at x
        // 0.
        gh.addText(0, 4, def.groupCaption.isEmpty() ? 0 : 80, def.groupCaption).bold();
        gh.addField(def.groupCaption.isEmpty() ? 0 : 84, 4, width / 2, def.groupField).bold();
        gh.setHeight(lineHeight + 6);
        if (!def.groupTotals.isEmpty()) {
            Band &gf = r->groupFooter();
            QList<QPair<QString, TextItem *>> cells;
            QSet<QString> fields;
            // Fields are gathered upper-cased across all groups, so each total column gets one
            // footer cell however many groups list it.
            for (const QList<ListTotal> &list : def.groupTotals) {
                for (const ListTotal &t : list)
                    fields.insert(t.field.toUpper());
            }
            for (const QString &f : fields) {
                const int i = columnOf(def.columns, f);
                if (i < 0)
                    continue;
                TextItem &t = gf.addText(place[i].first, 3, place[i].second, QString()).alignRight().bold();
                cells << qMakePair(f, &t);
            }
            gf.addHLine(0, 1, width);
            gf.setHeight(lineHeight + 8);
            // Copies are captured so the print-time lambda does not reach into def after build
            // returns.
            const QHash<QString, QList<ListTotal>> totals = def.groupTotals;
            const QString groupField = def.groupField;
            gf.onBeforePrint([cells, totals, groupField](BandContext &bc) {
                // Totals are found by the group value's text. A group with no entry prints empty
                // cells, and if a field is listed twice the last one wins.
                const QList<ListTotal> list = totals.value(bc.value(groupField).toString());
                for (const auto &[field, item] : cells) {
                    QString text;
                    for (const ListTotal &t : list) {
                        if (t.field.compare(field, Qt::CaseInsensitive) == 0)
                            text = FormatFloat(t.mask, t.value);
                    }
                    bc.setText(*item, text);
                }
            });
        }
    }

    // Totals once after the last row.
    if (!def.totals.isEmpty()) {
        Band &sum = r->summary();
        sum.addHLine(0, 2, width);
        const QString caption =
            def.totalsCaption.isEmpty()
                ? Lang::pickIn(lang, QStringLiteral("รวม"), QStringLiteral("Total"), QStringLiteral("ລວມ"))
                : def.totalsCaption;
        sum.addText(0, 6, 0, caption).bold();
        for (const ListTotal &t : def.totals) {
            const int i = columnOf(def.columns, t.field);
            if (i < 0)
                continue;
            // A total whose field is not one of the columns is skipped rather than printed.
            sum.addText(place[i].first, 6, place[i].second, FormatFloat(t.mask, t.value)).alignRight().bold();
        }
        sum.addHLine(0, lineHeight + 9, width);
        sum.setHeight(lineHeight + 12);
    }

    // Foot of every page: print date and page n/m.
    Band &foot = r->pageFooter();
    // The time is taken once at build time, so every page shows the same print time.
    const QString printed = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    foot.addHLine(0, 2, width);
    foot.addText(0, 6, width / 2,
                 Lang::pickIn(lang, QStringLiteral("พิมพ์วันที่ "), QStringLiteral("Printed "), QStringLiteral("ພິມວັນທີ "))
                     + printed)
        .named(QStringLiteral("printed"));
    foot.addPageNumber(
            width / 2, 6, width / 2,
            Lang::pickIn(lang, QStringLiteral("หน้า %1/%2"), QStringLiteral("Page %1/%2"), QStringLiteral("ໜ້າ %1/%2")))
        .alignRight();
    foot.setHeight(lineHeight + 8);

    r->setDataSource(std::move(source));
    return r;
}

} // namespace ListReport
