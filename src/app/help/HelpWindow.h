#pragma once

#include "ManualLibrary.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QTreeWidget;

// The hand book: the contents on the left with a search over every page of the screen language
// above them, the page on the right, back/forward, zoom, and the printed book. Links between
// pages and the window pictures work; a Lao page not written shows the Thai one.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // `manualRoot` empty: the installed manual (ManualLibrary::locate()).
    explicit HelpWindow(const QString &language, const QString &manualRoot = QString(), QWidget *parent = nullptr);

    // Shows `page` (a page name, "index" for the contents); false when no such page exists.
    bool openPage(const QString &page);
    // The page name shown, and the file it was read from.
    QString currentPage() const;
    QString currentFile() const;

    // Runs the search and lists the pages found; returns how many.
    int search(const QString &words);

    const ManualLibrary &library() const { return m_library; }
    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *resultList() const { return m_results; }
    QTreeWidget *contentsTree() const { return m_contents; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildContents();
    void followLink(const QUrl &url);
    void openResult();
    void openPdf();
    void updateButtons();

    QString m_language;
    ManualLibrary m_library;
    QTextBrowser *m_browser;
    QLineEdit *m_search;
    QListWidget *m_results;
    QTreeWidget *m_contents;
    QPushButton *m_back;
    QPushButton *m_forward;
    QPushButton *m_pdf;
};
