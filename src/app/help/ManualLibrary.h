#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The hand book on disk: one folder per language (th, en, lo) of Markdown pages, each with its
// index.md (the contents) and an images/ folder of window pictures. A Lao page that is not
// written is read from the Thai folder; an English one likewise. Nothing here draws a widget.
class ManualLibrary
{
public:
    // `root` holds the language folders.
    explicit ManualLibrary(const QString &root = QString());

    // The installed manual: RANKHA_MANUAL when set; else manual/ beside the program (the build
    // tree); else share/rankha/manual/ of the installation prefix. Empty when none is found.
    static QString locate();
    // The folders searched by locate(), in order.
    static QStringList candidates();

    // "0" Thai, "1" English, "2" Lao -> "th", "en", "lo"; a folder name is returned unchanged.
    static QString folderOf(const QString &language);
    // The page names every complete language has; F1 and the contents use them.
    static QStringList pageNames();
    // The page that tells about the window with this objectName; "index" when none does.
    static QString pageForWindow(const QString &objectName);

    QString root() const { return m_root; }
    bool isValid() const;

    // The file that shows `page` in `language`, after the fallback to Thai; empty when neither
    // language has it.
    QString pageFile(const QString &language, const QString &page) const;
    // The pages written in the language's own folder (no fallback), sorted.
    QStringList ownPages(const QString &language) const;
    // The page's title: its first "# " heading, else the page name.
    QString title(const QString &language, const QString &page) const;
    // The Markdown text of the page (after the fallback); empty when missing.
    QString text(const QString &language, const QString &page) const;

    // The contents read from index.md: headings become groups, every page link an entry.
    struct Entry
    {
        QString group;
        QString title;
        QString page;
    };
    QList<Entry> contents(const QString &language) const;

    // Pages of the language (with the Thai fallback) holding every word of `words`, letter case
    // ignored; pages whose title holds them come first.
    struct Hit
    {
        QString page;
        QString title;
        QString excerpt;
    };
    QList<Hit> search(const QString &language, const QString &words) const;

    // The printed book of the language: book_vorlak10.pdf (Thai, also Lao) or book_vorlak10_en.pdf.
    QString pdfFile(const QString &language) const;
    static QString pdfName(const QString &language);

    // The page a link points at ("products.md#lots" -> "products"); empty for an outside link
    // (a scheme), a picture or an anchor in the same page.
    static QString pageOfLink(const QString &link);
    // The targets of every link / every picture in a Markdown text, in order.
    static QStringList linkTargets(const QString &markdown);
    static QStringList pictureTargets(const QString &markdown);
    // The text without Markdown marks, for searching and excerpts.
    static QString plainText(const QString &markdown);

    // What is wrong with the manual: a picture that was not made, a link to a page that does
    // not exist, a page not reachable from its index.md, and (when `complete` is set) a page
    // name of pageNames() missing in Thai or English. One line per fault.
    QStringList faults(bool complete) const;

private:
    QString m_root;
};
