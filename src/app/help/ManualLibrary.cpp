/*
 * Reads a Markdown manual that is laid out as one folder per language under a root. Each page
 * resolves through pageFile to the language's own file or else the Thai one, and text, title,
 * contents and search all rely on that. Links and pictures are found with one shared pattern, and
 * plainText strips the marks so titles and searches compare bare words. The root is fixed at
 * construction, from the argument or from locate(). Lookups read the disk on every call and
 * nothing is cached. faults walks every language folder to check links, pictures and which pages
 * can be reached from index.md.
 */
#include "ManualLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <initializer_list>

namespace {

// The language folders faults checks, in this order. folderOf maps every other code onto one of
// these.
const QStringList kLanguages = {QStringLiteral("th"), QStringLiteral("en"), QStringLiteral("lo")};

// Gives an empty string when the file cannot be opened, so callers cannot tell a missing page from
// an empty one.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// [text](target) and ![text](target); the target ends at the first blank or ")".
const QRegularExpression &linkPattern()
{
    // Group 1 is "!" for a picture and empty for a link, group 2 is the caption, and group 3 is
    // the target without angle brackets. A quoted title after the target is skipped. Example:
    // `![Shop](images/a.png "x")` gives "!", "Shop" and "images/a.png".
    static const QRegularExpression re(QStringLiteral(R"((!?)\[([^\]]*)\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\))"));
    return re;
}

} // namespace

ManualLibrary::ManualLibrary(const QString &root)
    : m_root(root.isEmpty() ? locate() : root)
{ }

// The order matters, because locate() takes the first folder that holds th/index.md. So the
// environment variable wins over the folder beside the program, that wins over the prefix share
// folder, and the fixed system path comes last.
QStringList ManualLibrary::candidates()
{
    QStringList out;
    const QString env = qEnvironmentVariable("RANKHA_MANUAL");
    if (!env.isEmpty())
        out << env;
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty()) {
        out << QDir(appDir).filePath(QStringLiteral("manual"));
        out << QDir::cleanPath(appDir + QStringLiteral("/../share/rankha/manual"));
    }
    out << QStringLiteral("/usr/share/rankha/manual");
    return out;
}

QString ManualLibrary::locate()
{
    for (const QString &dir : candidates()) {
        // A candidate counts only when its Thai contents page exists. isValid uses the same test,
        // since Thai is the fallback every language relies on.
        if (QFileInfo::exists(dir + QStringLiteral("/th/index.md")))
            return QDir(dir).absolutePath();
    }
    return QString();
}

// Every other value, including "0", an empty string or an unknown code, lands in the Thai folder.
QString ManualLibrary::folderOf(const QString &language)
{
    if (language == QLatin1String("1") || language == QLatin1String("en"))
        return QStringLiteral("en");
    if (language == QLatin1String("2") || language == QLatin1String("lo"))
        return QStringLiteral("lo");
    return QStringLiteral("th");
}

QStringList ManualLibrary::pageNames()
{
    static const QStringList names = {
        QStringLiteral("index"),
        QStringLiteral("first-start"),
        QStringLiteral("shop-setup"),
        QStringLiteral("users-rights"),
        QStringLiteral("products"),
        QStringLiteral("customers-suppliers-staff"),
        QStringLiteral("import"),
        QStringLiteral("receiving-goods"),
        QStringLiteral("stock-take"),
        QStringLiteral("quick-counter"),
        QStringLiteral("detailed-counter"),
        QStringLiteral("sales-documents"),
        QStringLiteral("returns-credit-notes"),
        QStringLiteral("reports"),
        QStringLiteral("csv-export"),
        QStringLiteral("backup-restore"),
        QStringLiteral("server-counters"),
        QStringLiteral("receipt-printers"),
        QStringLiteral("messages"),
    };
    return names;
}

QString ManualLibrary::pageForWindow(const QString &objectName)
{
    // Window objectName -> page; a window not listed opens the contents.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // Each window name is inserted with its page. QHash::insert replaces an existing key, so a
        // window listed twice ends up on the later page.
        const auto add = [&t](const char *page, std::initializer_list<const char *> windows) {
            for (const char *w : windows)
                t.insert(QString::fromLatin1(w), QString::fromLatin1(page));
        };
        add("first-start", {"main", "first_start"});
        add("shop-setup", {"Ref_office", "Ref_sys", "Ref_print", "Ref_exc_mon", "check_head"});
        add("users-rights", {"password_advance", "password_pos"});
        add("products", {"Ref_Part_Sql", "Ref_how", "product_group", "fscale", "Ref_scale_label", "search"});
        add("customers-suppliers-staff", {"Ref_Cust_Sql", "Ref_Supply_Sql", "Ref_Sale_Sql"});
        add("import", {"product_import", "customer_import", "supplier_import"});
        add("receiving-goods", {"instock"});
        add("stock-take", {"stock_take"});
        add("quick-counter", {"pos_quick", "poke", "Ref_declare"});
        add("detailed-counter", {"pos_sql"});
        add("sales-documents", {"mobile"});
        add("returns-credit-notes", {"credit_note"});
        add("reports",
            {"rep_product", "Best_Buy", "Point", "expire_product", "Trbuy_sale_lod_sn", "Rep_Vat", "Trbuy_sale_name",
             "Trbuy_sale_pro", "Trepcust", "Trepsupply", "Trepsale", "profit", "rep_profit", "rStock_Card_All"});
        add("backup-restore", {"restore"});
        return t;
    }();
    // An unlisted name, including an empty one, gives the contents page.
    return table.value(objectName, QStringLiteral("index"));
}

bool ManualLibrary::isValid() const
{
    return !m_root.isEmpty() && QFileInfo::exists(m_root + QStringLiteral("/th/index.md"));
}

QString ManualLibrary::pageFile(const QString &language, const QString &page) const
{
    // A page name with a slash or ".." is refused, so it cannot step out of the language folders.
    // An empty root yields no file at all.
    if (m_root.isEmpty() || page.isEmpty() || page.contains(u'/') || page.contains(QLatin1String("..")))
        return QString();
    // Example: with root "/m", language "2" and page "products", this tries /m/lo/products.md and
    // then /m/th/products.md.
    const QString own = QStringLiteral("%1/%2/%3.md").arg(m_root, folderOf(language), page);
    if (QFileInfo::exists(own))
        return own;
    const QString thai = QStringLiteral("%1/th/%2.md").arg(m_root, page);
    return QFileInfo::exists(thai) ? thai : QString();
}

QStringList ManualLibrary::ownPages(const QString &language) const
{
    QStringList out;
    const QDir dir(QStringLiteral("%1/%2").arg(m_root, folderOf(language)));
    // Lists files only, sorted by name. completeBaseName drops only the last suffix. A folder that
    // does not exist gives an empty list.
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        out << fi.completeBaseName();
    return out;
}

QString ManualLibrary::text(const QString &language, const QString &page) const
{
    const QString file = pageFile(language, page);
    return file.isEmpty() ? QString() : readText(file);
}

QString ManualLibrary::title(const QString &language, const QString &page) const
{
    const QString md = text(language, page);
    // Only a level-one heading counts: "## x" fails the "# " test because its second character is
    // '#'. Leading spaces are trimmed before the test. The result is also the page name when the
    // page is missing, since text is then empty.
    for (const QString &line : md.split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("# ")))
            return plainText(t.mid(2)).trimmed();
    }
    return page;
}

QList<ManualLibrary::Entry> ManualLibrary::contents(const QString &language) const
{
    QList<Entry> out;
    QString group;
    QSet<QString> seen;
    // A "##" or deeper heading sets the group for the links below it, and links before any such
    // heading get an empty group. Pictures, non-page links, links to index and pages already
    // listed are skipped. So each page appears once, under the first group that links it. An empty
    // caption falls back to the page's title.
    for (const QString &line : text(language, QStringLiteral("index")).split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("##"))) {
            // Example: "## Selling" gives the group "Selling".
            group = plainText(QString(t).remove(QRegularExpression(QStringLiteral("^#+\\s*")))).trimmed();
            continue;
        }
        auto it = linkPattern().globalMatch(t);
        while (it.hasNext()) {
            const auto m = it.next();
            if (!m.captured(1).isEmpty())
                continue;
            const QString page = pageOfLink(m.captured(3));
            if (page.isEmpty() || page == QLatin1String("index") || seen.contains(page))
                continue;
            seen.insert(page);
            const QString caption = plainText(m.captured(2)).trimmed();
            out.append({group, caption.isEmpty() ? title(language, page) : caption, page});
        }
    }
    return out;
}

QList<ManualLibrary::Hit> ManualLibrary::search(const QString &language, const QString &words) const
{
    // Example: "  stock   take " gives the terms "stock" and "take".
    const QStringList terms = words.simplified().split(u' ', Qt::SkipEmptyParts);
    if (terms.isEmpty())
        return {};
    // The language's own pages come first, then the Thai pages it lacks, so each page is searched
    // once. Each page is read through text, so the fallback applies.
    QStringList pages = ownPages(language);
    for (const QString &p : ownPages(QStringLiteral("th"))) {
        if (!pages.contains(p))
            pages << p;
    }
    QList<Hit> inTitle;
    QList<Hit> inText;
    for (const QString &page : pages) {
        const QString body = plainText(text(language, page));
        bool all = true;
        for (const QString &term : terms) {
            // A page matches only when every term occurs somewhere in its plain text, in any
            // order, with letter case ignored.
            if (!body.contains(term, Qt::CaseInsensitive)) {
                all = false;
                break;
            }
        }
        if (!all)
            continue;
        const QString pageTitle = title(language, page);
        // The excerpt: the line around the first word found.
        const qsizetype at = body.indexOf(terms.first(), 0, Qt::CaseInsensitive);
        // lastIndexOf gives -1 when no newline comes before the match, so from becomes 0.
        qsizetype from = body.lastIndexOf(u'\n', at) + 1;
        qsizetype to = body.indexOf(u'\n', at);
        if (to < 0)
            to = body.size();
        // The window is cut to 40 characters before and 60 after the first term, within its line.
        // Example: a 5-letter term at 100 on a line spanning 0..300 gives from 60 and to 165.
        from = qMax(from, at - 40);
        to = qMin(to, at + terms.first().size() + 60);
        QString excerpt = body.mid(from, to - from).simplified();
        // The ellipsis marks any excerpt that does not begin at the body's first character, even
        // one that begins at a line start.
        if (from > 0)
            excerpt.prepend(QStringLiteral("… "));
        const Hit hit{page, pageTitle, excerpt};
        // Only the first term is checked against the title. Within each group, pages keep the
        // order of the page list.
        if (pageTitle.contains(terms.first(), Qt::CaseInsensitive))
            inTitle << hit;
        else
            inText << hit;
    }
    return inTitle + inText;
}

QString ManualLibrary::pdfName(const QString &language)
{
    // Only English has a book of its own; Thai, Lao and any other code get the Thai file.
    return folderOf(language) == QLatin1String("en") ? QStringLiteral("book_vorlak10_en.pdf")
                                                     : QStringLiteral("book_vorlak10.pdf");
}

QString ManualLibrary::pdfFile(const QString &language) const
{
    // The path is built without checking that the file exists.
    return m_root.isEmpty() ? QString() : QDir(m_root).filePath(pdfName(language));
}

QString ManualLibrary::pageOfLink(const QString &link)
{
    if (link.isEmpty() || link.startsWith(u'#') || link.contains(QLatin1String("://"))
        || link.startsWith(QLatin1String("mailto:")))
        return QString();
    // Example: "./products.md#lots" becomes "./products.md", then "./products", then "products". A
    // target that does not end in ".md", such as a picture path, gives an empty result.
    QString path = link.section(u'#', 0, 0);
    if (!path.endsWith(QLatin1String(".md")))
        return QString();
    path.chop(3);
    // A link into another folder is not a page of this manual's layout: keep it so that the
    // check reports it, but as written.
    if (path.startsWith(QLatin1String("./")))
        path = path.mid(2);
    return path;
}

QStringList ManualLibrary::linkTargets(const QString &markdown)
{
    QStringList out;
    // Keeps only links (empty group 1), in text order, with duplicates kept.
    auto it = linkPattern().globalMatch(markdown);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(1).isEmpty())
            out << m.captured(3);
    }
    return out;
}

QStringList ManualLibrary::pictureTargets(const QString &markdown)
{
    QStringList out;
    // Keeps only pictures (group 1 is "!"), in text order.
    auto it = linkPattern().globalMatch(markdown);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            out << m.captured(3);
    }
    return out;
}

QString ManualLibrary::plainText(const QString &markdown)
{
    QString s = markdown;
    // pictures go, links keep their text
    s.replace(QRegularExpression(QStringLiteral(R"(!\[([^\]]*)\]\([^)]*\))")), QStringLiteral("\\1"));
    s.replace(QRegularExpression(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))")), QStringLiteral("\\1"));
    // MultilineOption makes ^ match at every line start. Heading marks with up to three leading
    // spaces go first, then bullets and numbered-list markers.
    s.replace(QRegularExpression(QStringLiteral(R"(^\s{0,3}#+\s*)"), QRegularExpression::MultilineOption), QString());
    s.replace(QRegularExpression(QStringLiteral(R"(^\s*([-*+]|\d+\.)\s+)"), QRegularExpression::MultilineOption),
              QString());
    // Emphasis and code marks are dropped wherever they stand, including inside words.
    s.remove(QRegularExpression(QStringLiteral(R"([*_`]{1,3})")));
    // Table pipes and the spaces around them collapse to one space.
    s.replace(QRegularExpression(QStringLiteral(R"(\s*\|\s*)")), QStringLiteral(" "));
    return s;
}

QStringList ManualLibrary::faults(bool complete) const
{
    QStringList out;
    // An invalid root yields this single line and nothing else is checked.
    if (!isValid()) {
        out << QStringLiteral("no manual at %1 (th/index.md missing)").arg(m_root);
        return out;
    }
    for (const QString &lang : kLanguages) {
        const QStringList own = ownPages(lang);
        // A language with no pages of its own is skipped entirely. Lao is never checked against
        // pageNames.
        if (own.isEmpty())
            continue;
        if (complete && lang != QLatin1String("lo")) {
            for (const QString &name : pageNames()) {
                if (!own.contains(name))
                    out << QStringLiteral("%1: page %2 is missing").arg(lang, name);
            }
        }
        if (!own.contains(QStringLiteral("index")))
            out << QStringLiteral("%1: index.md is missing").arg(lang);
        // Links and pictures of every page the language itself holds.
        for (const QString &page : own) {
            const QString md = readText(QStringLiteral("%1/%2/%3.md").arg(m_root, lang, page));
            for (const QString &target : linkTargets(md)) {
                if (target.contains(QLatin1String("://")) || target.startsWith(u'#')
                    || target.startsWith(QLatin1String("mailto:")))
                    continue;
                const QString linked = pageOfLink(target);
                // The link resolves through pageFile, so a link to a page that exists only in Thai
                // is accepted in every language.
                if (linked.isEmpty() || pageFile(lang, linked).isEmpty())
                    out << QStringLiteral("%1/%2.md: link to %3, no such page").arg(lang, page, target);
            }
            for (const QString &picture : pictureTargets(md)) {
                const QString file = QDir::cleanPath(QStringLiteral("%1/%2/%3").arg(m_root, lang, picture));
                // Pictures must lie under images/ of the language's own folder; pictures have no
                // Thai fallback.
                if (!picture.startsWith(QLatin1String("images/")) || !QFileInfo::exists(file))
                    out << QStringLiteral("%1/%2.md: picture %3 was not made").arg(lang, page, picture);
            }
        }
        // Every page of the language can be reached from its contents.
        QSet<QString> reached;
        // A breadth-first walk from index.md follows only links that resolve. It also follows
        // pages reached through the Thai fallback, since text applies it. The reached set stops
        // the walk from looping.
        QStringList queue = {QStringLiteral("index")};
        while (!queue.isEmpty()) {
            const QString page = queue.takeFirst();
            if (reached.contains(page))
                continue;
            reached.insert(page);
            for (const QString &target : linkTargets(text(lang, page))) {
                const QString linked = pageOfLink(target);
                if (!linked.isEmpty() && !reached.contains(linked) && !pageFile(lang, linked).isEmpty())
                    queue << linked;
            }
        }
        // Only the language's own pages are reported as unreachable.
        for (const QString &page : own) {
            if (!reached.contains(page))
                out << QStringLiteral("%1/%2.md: not reachable from index.md").arg(lang, page);
        }
    }
    return out;
}
