/*
 * Paginates a report's bands over its data rows and draws the resulting pages to painters, images,
 * PNG files and PDF. prepare runs ReportPaginator one or more times. Each run walks the rows once,
 * resolves each band's items through prepareBand and stacks the instances down the page, starting
 * a new page when one would reach the page footer's space. Running sums live in the paginator and
 * reach sum items through ItemEnv::sum. Setters clear m_prepared, and the output methods prepare
 * again when it is false.
 */
#include "Report.h"

#include "core/Lang.h"
#include "core/Money.h"
#include "print/TextItem.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <utility>

// Lays the bands out on pages, one pass over the rows.
class ReportPaginator
{
public:
    // m_bottom is the y where the bottom margin starts. The scan collects each field shown by a
    // sum text item, once regardless of case, so commit knows which fields to accumulate.
    ReportPaginator(Report &report, int knownPageCount)
        : m_r(report)
        , m_known(knownPageCount)
        , m_src(*report.m_source)
    {
        const QSizeF page = m_r.pageSize();
        m_pageHeight = page.height();
        m_top = Report::mmToUnits(m_r.m_margins.top());
        m_left = Report::mmToUnits(m_r.m_margins.left());
        m_bottom = m_pageHeight - Report::mmToUnits(m_r.m_margins.bottom());
        for (Band *b : m_r.bands()) {
            for (const auto &item : b->items()) {
                if (item->kind() != ReportItem::Kind::Text)
                    continue;
                const auto *t = static_cast<const TextItem *>(item.get());
                if (t->source() == TextItem::Source::Sum && !m_sumFields.contains(t->fieldName(), Qt::CaseInsensitive))
                    m_sumFields << t->fieldName();
            }
        }
    }

    // A group change places the previous group's footer on row i-1 and clears the group sums
    // before the new header. The summary gets n-1, which is -1 with no rows, and rowAt then gives
    // an empty map. forceLast marks the summary and the closing page footer as last.
    void run()
    {
        const int n = m_src.rowCount();
        const bool grouping = !m_r.m_groupField.isEmpty();
        startPage();
        QString groupKey;
        for (int i = 0; i < n; ++i) {
            const QVariantMap row = rowAt(i);
            if (grouping) {
                const QString key = ReportDataSource::lookup(row, m_r.m_groupField).toString();
                if (i == 0 || key != groupKey) {
                    if (i > 0)
                        placeFlow(m_r.m_groupFooter, i - 1, false);
                    m_group.clear();
                    placeFlow(m_r.m_groupHeader, i, false);
                    groupKey = key;
                }
            }
            // While the detail is prepared, sum() adds this row to the committed totals, so the
            // row's own sums include it. commit runs only when the instance was placed, so a
            // skipped detail adds nothing.
            m_pending = &row;
            if (placeFlow(m_r.m_detail, i, false))
                commit(row);
            m_pending = nullptr;
            m_lastRow = i;
            m_nextRow = i + 1;
        }
        if (grouping && n > 0)
            placeFlow(m_r.m_groupFooter, n - 1, false);
        placeFlow(m_r.m_summary, n - 1, true);
        finishPage(true);
    }

    QList<PreparedPage> pages;
    QStringList errors;

private:
    struct Instance
    {
        bool skipped = false;
        double height = 0;
        QList<PreparedItem> items;
    };

    int pageNumber() const { return int(pages.size()); }

    // Caches one row because several bands read the same index; a negative index gives an empty
    // map.
    QVariantMap rowAt(int index)
    {
        if (index < 0)
            return QVariantMap();
        if (index != m_cachedIndex) {
            m_cached = m_src.row(index);
            m_cachedIndex = index;
        }
        return m_cached;
    }

    static QString key(const QString &field) { return field.toLower(); }

    // Missing, null or unparsable values, and amounts that fromDouble rejects, give a default
    // Money. Strings are trimmed, so " 12.50 " reads as 12.5.
    Money valueOf(const QVariantMap &row, const QString &field) const
    {
        const QVariant v = ReportDataSource::lookup(row, field);
        if (!v.isValid() || v.isNull())
            return Money();
        bool ok = false;
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok)
            return Money();
        try {
            return Money::fromDouble(d);
        } catch (const std::exception &) {
            return Money();
        }
    }

    Money sum(const QString &field, SumScope scope) const
    {
        const QHash<QString, Money> &acc = scope == SumScope::Page    ? m_page
                                           : scope == SumScope::Group ? m_group
                                                                      : m_total;
        Money s = acc.value(key(field));
        if (m_pending) {
            try {
                s += valueOf(*m_pending, field);
            } catch (const MoneyOverflow &) { }
        }
        return s;
    }

    // Keys are lower-cased so sums match whatever the case of the name. An overflow leaves a
    // message in errors instead of stopping the run.
    void commit(const QVariantMap &row)
    {
        for (const QString &f : std::as_const(m_sumFields)) {
            const Money v = valueOf(row, f);
            try {
                m_total[key(f)] += v;
                m_page[key(f)] += v;
                m_group[key(f)] += v;
            } catch (const MoneyOverflow &) {
                errors << QStringLiteral("the sum of %1 is out of range").arg(f);
            }
        }
    }

    // last is true when forced, or on a later pass when this page equals the previous pass's
    // count; the first pass has m_known 0. A before-print callback can skip the instance, change
    // its height, or override an item's visibility, text or image.
    Instance prepareBand(Band &band, int rowIndex, bool forceLast)
    {
        Instance inst;
        const QVariantMap row = rowAt(rowIndex);
        const bool last = forceLast || (m_known > 0 && pageNumber() == m_known);
        BandContext ctx(pageNumber(), m_known, last, rowIndex, row, m_r.m_master, band.height());
        if (band.beforePrint())
            band.beforePrint()(ctx);
        if (ctx.isSkipped()) {
            inst.skipped = true;
            return inst;
        }
        double height = ctx.height();
        for (const auto &item : band.items()) {
            if (!ctx.visibleOverride(item.get()).value_or(item->isVisible()))
                continue;
            ItemEnv env;
            env.row = &row;
            env.master = &m_r.m_master;
            env.rowNumber = rowIndex >= 0 ? rowIndex + 1 : 0;
            env.sum = [this](const QString &f, SumScope s) { return sum(f, s); };
            env.defaultFont = &m_r.m_font;
            env.textOverride = ctx.textOverride(item.get());
            env.imageOverride = ctx.imageOverride(item.get());
            env.errors = &errors;
            PreparedItem p;
            if (!item->prepare(env, p))
                continue;
            if (item->kind() == ReportItem::Kind::Text && static_cast<const TextItem *>(item.get())->wordWrap()) {
                // A memo that needs more lines grows the band, keeping the space below it.
                const QRectF g = item->geometry();
                if (p.rect.height() > g.height()) {
                    // Band height 22 with a memo at y 3 and height 16 gives below 3. A prepared
                    // height of 48 ends at 51, so the band becomes 54.
                    const double below = std::max(0.0, ctx.height() - g.bottom());
                    height = std::max(height, p.rect.bottom() + below);
                }
            }
            inst.items << p;
        }
        inst.height = height;
        return inst;
    }

    // Shifts copies of the items from band to page coordinates. It needs a started page, since it
    // appends to pages.last().
    void add(const Instance &inst, double y)
    {
        for (PreparedItem p : inst.items) {
            p.rect.translate(m_left, y);
            pages.last().items << p;
        }
    }

    double footerReserve() const { return m_r.m_pageFooter.isUsed() ? m_r.m_pageFooter.height() : 0; }

    // Page sums are cleared before the page header, so page-scope sums restart on each page. The
    // header reads the next row to place, or the last row once all are placed. The title follows
    // it on page 1 only.
    void startPage()
    {
        PreparedPage page;
        page.number = int(pages.size()) + 1;
        pages << page;
        m_page.clear();
        m_y = m_top;
        m_flowOnPage = false;
        const int n = m_src.rowCount();
        const int headerRow = m_nextRow < n ? m_nextRow : n - 1;
        placeFixed(m_r.m_pageHeader, headerRow);
        if (pageNumber() == 1)
            placeFixed(m_r.m_title, headerRow);
    }

    void placeFixed(Band &band, int rowIndex)
    {
        if (!band.isUsed())
            return;
        const Instance inst = prepareBand(band, rowIndex, false);
        if (inst.skipped)
            return;
        add(inst, m_y);
        m_y += inst.height;
    }

    // The footer's bottom edge sits on the bottom margin, whatever space the flow bands left. It
    // reads the last handled row.
    void finishPage(bool final)
    {
        Band &footer = m_r.m_pageFooter;
        if (!footer.isUsed())
            return;
        const Instance inst = prepareBand(footer, m_lastRow, final);
        if (inst.skipped)
            return;
        add(inst, m_bottom - inst.height);
    }

    // Returns whether the instance was placed. The break test waits until a flow band is on the
    // page, so a band taller than a page is placed on a fresh page instead of opening pages
    // without end; 0.001 gives a small tolerance. After a break the band is prepared again for the
    // new page number, last flag and sums.
    bool placeFlow(Band &band, int rowIndex, bool forceLast)
    {
        if (!band.isUsed())
            return false;
        Instance inst = prepareBand(band, rowIndex, forceLast);
        if (inst.skipped)
            return false;
        if (m_flowOnPage && m_y + inst.height > m_bottom - footerReserve() + 0.001) {
            // The row waiting to be placed belongs to the next page: the footer and header
            // printed in between must not count it.
            const QVariantMap *pending = std::exchange(m_pending, nullptr);
            finishPage(false);
            startPage();
            // Restored so the re-prepared instance counts the row again, now in the new page's
            // emptied sums.
            m_pending = pending;
            inst = prepareBand(band, rowIndex, forceLast);
            if (inst.skipped)
                return false;
        }
        add(inst, m_y);
        m_y += inst.height;
        m_flowOnPage = true;
        return true;
    }

    Report &m_r;
    int m_known;
    const ReportDataSource &m_src;
    double m_pageHeight = 0;
    double m_top = 0;
    double m_left = 0;
    double m_bottom = 0;
    double m_y = 0;
    bool m_flowOnPage = false;
    int m_lastRow = -1;
    int m_nextRow = 0;
    QVariantMap m_cached;
    int m_cachedIndex = -1;
    QStringList m_sumFields;
    QHash<QString, Money> m_total;
    QHash<QString, Money> m_page;
    QHash<QString, Money> m_group;
    const QVariantMap *m_pending = nullptr;
};

// An empty row list keeps m_source non-null. Every font field is set so that setDefaultFont's
// over() always has a full base.
Report::Report()
    : m_source(std::make_shared<RowListSource>())
{
    m_font.family = ReportFont::defaultFamily();
    m_font.px = 13;
    m_font.bold = 0;
    m_font.italic = 0;
    m_font.underline = 0;
}

Report::~Report() = default;

void Report::setPaperMm(double widthMm, double heightMm)
{
    m_paperMm = QSizeF(widthMm, heightMm);
    // Each layout or data setter clears m_prepared so the next read paginates again.
    m_prepared = false;
}

void Report::setOrientation(Orientation o)
{
    m_orientation = o;
    m_prepared = false;
}

void Report::setMarginsMm(double left, double top, double right, double bottom)
{
    m_margins = QMarginsF(left, top, right, bottom);
    m_prepared = false;
}

// Landscape swaps the sides first; A4 portrait, 210 x 297 mm, gives about 793.7 x 1122.5 units.
QSizeF Report::pageSize() const
{
    const QSizeF mm = m_orientation == Orientation::Landscape ? m_paperMm.transposed() : m_paperMm;
    return QSizeF(mmToUnits(mm.width()), mmToUnits(mm.height()));
}

double Report::bandWidth() const
{
    return pageSize().width() - mmToUnits(m_margins.left()) - mmToUnits(m_margins.right());
}

// The margins here are zero because the paginator already offsets every item by the report
// margins.
QPageLayout Report::pageLayout() const
{
    const QPageSize size(m_paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, m_orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void Report::setDefaultFont(const FontSpec &font)
{
    m_font = font.over(m_font);
    m_prepared = false;
}

void Report::setRows(QList<QVariantMap> rows)
{
    m_source = std::make_shared<RowListSource>(std::move(rows));
    m_prepared = false;
}

void Report::setDataSource(std::shared_ptr<const ReportDataSource> source)
{
    m_source = source ? std::move(source) : std::make_shared<RowListSource>();
    m_prepared = false;
}

QList<Band *> Report::bands()
{
    return {&m_title, &m_pageHeader, &m_groupHeader, &m_detail, &m_groupFooter, &m_summary, &m_pageFooter};
}

bool Report::prepare()
{
    bool twoPass = m_forceTwoPass;
    for (Band *b : bands()) {
        if (b->beforePrint())
            twoPass = true;
        for (const auto &item : b->items()) {
            if (item->kind() == ReportItem::Kind::Text && static_cast<const TextItem *>(item.get())->needsPageCount())
                twoPass = true;
        }
    }
    // The second pass knows the page count; callbacks may change heights, so a pass is
    // repeated (a few times at most) until the count holds still.
    int known = 0;
    // Without twoPass the first pass stands. Otherwise each pass gets the previous count and stops
    // once it reproduces it: 3 pages, then 4 with known 3, then 4 with known 4 stops. After four
    // passes the last result is kept even if the count still moved, and m_errors holds only that
    // pass's messages.
    for (int pass = 0; pass < 4; ++pass) {
        ReportPaginator p(*this, known);
        p.run();
        m_pages = p.pages;
        m_errors = p.errors;
        if (!twoPass || (pass > 0 && int(m_pages.size()) == known))
            break;
        known = int(m_pages.size());
    }
    m_errors.removeDuplicates();
    const int count = int(m_pages.size());
    // With the final count known, text items fill in their page number and page count.
    for (PreparedPage &page : m_pages) {
        for (PreparedItem &item : page.items) {
            if (item.item && item.item->kind() == ReportItem::Kind::Text)
                static_cast<const TextItem *>(item.item)->finishPageText(item, page.number, count, m_font);
        }
    }
    m_prepared = true;
    return m_errors.isEmpty();
}

int Report::pageCount()
{
    if (!m_prepared)
        prepare();
    return int(m_pages.size());
}

const QList<PreparedPage> &Report::pages()
{
    if (!m_prepared)
        prepare();
    return m_pages;
}

// A memo's wrapped lines are joined with newlines, and other texts give their single line. An
// index out of range gives an empty list.
QStringList Report::pageTexts(int index)
{
    QStringList texts;
    const QList<PreparedPage> &all = pages();
    if (index < 0 || index >= all.size())
        return texts;
    for (const PreparedItem &item : all.at(index).items) {
        if (!item.item || item.item->kind() != ReportItem::Kind::Text)
            continue;
        texts << (static_cast<const TextItem *>(item.item)->wordWrap() ? item.lines.join(QLatin1Char('\n'))
                                                                       : item.text);
    }
    return texts;
}

void Report::renderPage(QPainter &painter, int index, double dotsPerInch)
{
    const QList<PreparedPage> &all = pages();
    if (index < 0 || index >= all.size())
        return;
    // Report units are 1/96 inch, so 300 dpi draws 3.125 device pixels per unit.
    const double scale = dotsPerInch / 96.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem &item : all.at(index).items) {
        if (item.item)
            item.item->draw(painter, item, scale);
    }
    painter.restore();
}

QImage Report::pageImage(int index, double dotsPerInch)
{
    const double scale = dotsPerInch / 96.0;
    const QSizeF size = pageSize() * scale;
    // The size is rounded up so edge pixels fit: A4 at 96 dpi gives 794 x 1123. RGB32 pixels start
    // uninitialised, hence the white fill.
    QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())), QImage::Format_RGB32);
    image.fill(Qt::white);
    // 96 dpi is 96 / 0.0254, about 3780 dots per metre.
    const int dpm = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    renderPage(painter, index, dotsPerInch);
    painter.end();
    return image;
}

// Each %1 becomes the 1-based page number. Writing stops at the first failed save and leaves the
// earlier pages written; Lang::pick chooses the language of the message.
bool Report::savePng(const QString &pathPattern, double dotsPerInch, QString *error)
{
    const int count = pageCount();
    for (int i = 0; i < count; ++i) {
        QString path = pathPattern;
        path.replace(QLatin1String("%1"), QString::number(i + 1));
        if (!pageImage(i, dotsPerInch).save(path, "PNG")) {
            if (error)
                *error = Lang::pick(QStringLiteral("ไม่สามารถบันทึกแฟ้ม %1").arg(path),
                                    QStringLiteral("Cannot write the file %1").arg(path));
            return false;
        }
    }
    return true;
}

bool Report::exportPdf(const QString &path, QString *error)
{
    // The writer's resolution serves as dots per inch so report units map onto its page. Failure
    // is reported only when painting cannot begin.
    QPdfWriter writer(path);
    writer.setTitle(m_documentName);
    writer.setCreator(QStringLiteral("Rankha"));
    writer.setPageLayout(pageLayout());
    if (!paintPages(writer, writer.resolution())) {
        if (error)
            *error = Lang::pick(QStringLiteral("ไม่สามารถบันทึกแฟ้ม %1").arg(path),
                                QStringLiteral("Cannot write the file %1").arg(path));
        return false;
    }
    return true;
}

bool Report::paintPages(QPagedPaintDevice &device, int resolution)
{
    const int count = pageCount();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The device starts with one page, so newPage comes before each later page.
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            device.newPage();
        renderPage(painter, i, resolution);
    }
    painter.end();
    return true;
}
