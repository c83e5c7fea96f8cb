#pragma once

#include "core/Rights.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>

class HelpWindow;
class QAction;
class QLabel;
class QMenu;

// The frame window: a bar that holds the main menu; every other window opens above it.
class MainWindow : public QMainWindow, public MenuRightsTarget
{
    Q_OBJECT
public:
    // AppContext must already hold the paths and the settings read at start.
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The menu item (QAction) with this objectName; submenus answer with their menu action.
    QAction *item(const QString &name) const;
    QMenu *submenu(const QString &name) const;
    // Whether the rights enable the item. A hidden item reports itself disabled to Qt, so its
    // state under the rights is kept beside it.
    bool isItemEnabled(const QString &name) const;
    // The note beside the menu that tells how to log in; shown while nobody is logged in.
    QLabel *loginNote() const { return m_loginNote; }

    // Sets the captions for a screen language ("0", "1", "2"; anything else keeps the design).
    void setMenuLanguage(const QString &language);

    void applyRights(const UserRights &rights) override;
    void disableStartList() override;

    // Runs what choosing the item does (as a click would).
    void choose(const QString &name);

    // The hand book window, opened at `page` ("index": the contents). F1 in any window opens the
    // page of that window; Shift+F1 does so as well in a window that keeps F1 for itself.
    HelpWindow *openHelp(const QString &page = QStringLiteral("index"));
    HelpWindow *helpWindow() const { return m_help; }
    // The page F1 opens for a window (ManualLibrary::pageForWindow of its objectName).
    static QString helpPageFor(const QWidget *window);

    // The note shown once after a new shop was created: how to log in and where the manual is.
    QLabel *showFirstStartGuide();

    // The close sequence: backup copy named for `today`, then its message. Returns whether the
    // copy succeeded.
    bool runCloseSequence(const QDate &today);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void openWindow(const QString &item);
    void openDocumentWindow(const QString &item, int mode, bool *openFlag);
    void openManual();
    QWidget *createWindow(const QString &item);
    void setItemEnabled(const QString &name, bool enabled);

    QHash<QString, QAction *> m_items;
    QHash<QString, QMenu *> m_menus;
    QLabel *m_loginNote = nullptr;
    HelpWindow *m_help = nullptr;
    bool m_closing = false;
};
