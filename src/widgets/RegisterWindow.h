#pragma once

#include "rows/RegisterMode.h"

#include <QHash>
#include <QList>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class Database;
class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QStackedWidget;
class RegisterCursor;
class Report;
class SearchPanel;

// The pattern every register window follows: one current row of a register shown in fields,
// the modes "normal", "add" and "edit" with their two button sets, a navigator over all rows in
// code order, a search page, Enter moving through the fields in entry order, and a choosing
// mode in which a document window gets the current row back when the window closes.
//
// A register builds its pages and fields in its constructor, registers each field with
// addField() and the entry order with setEnterOrder(), then calls start(). It implements
// showRow() and the actions (add, edit, save, delete, cancel) with its own logic class, using
// the helpers below for the common steps.
class RegisterWindow : public QWidget
{
    Q_OBJECT
public:
    enum Button { Add, AddAuto, AddCopy, Edit, Delete, Refresh, Search, Cancel, Save, Exit, First, Prior, Next, Last };

    ~RegisterWindow() override;

    RegisterMode mode() const { return m_mode; }
    QString modeName() const { return registerModeName(m_mode); }
    // The toolbar button, or nullptr when this register has none.
    QPushButton *button(Button b) const { return m_buttons.value(b); }
    Database &database() const { return *m_db; }
    RegisterCursor &cursor() const { return *m_cursor; }
    // Every column of the current row of the list (upper-case keys); empty when none.
    QVariantMap currentRow() const;
    QStackedWidget *pages() const { return m_pages; }

    // Choosing mode: "0" maintenance; any other flag makes the window hand its current row
    // over when it closes (the flag tells the opener's kind). Cancel may reset it.
    QString choosingFlag() const { return m_choosing; }
    void setChoosingFlag(const QString &flag);
    // Called with the handed-over row when the window closes in choosing mode.
    using HandOver = std::function<void(const QVariantMap &row, const QString &flag)>;
    void setHandOver(HandOver callback) { m_handOver = std::move(callback); }
    // Shows the window modally in choosing mode with `flag` and returns the row it handed over
    // when it was closed (none after a Cancel or an empty list). The caller owns the window.
    std::optional<QVariantMap> runChoosing(const QString &flag = QStringLiteral("1"));

    // Where reports go: the preview window normally; tests install a sink that keeps them.
    using ReportSink = std::function<void(Report &report)>;
    static void setReportSink(ReportSink sink);
    static void showReport(Report &report, QWidget *parent);
    // How a picture file is chosen: the file dialog normally; tests install a chooser.
    using FileChooser = std::function<QString(QWidget *parent, const QString &startDir)>;
    static void setFileChooser(FileChooser chooser);
    static QString chooseImageFile(QWidget *parent, const QString &startDir);

signals:
    // The window closed in choosing mode and hands this row over.
    void chosen(const QVariantMap &row, const QString &flag);
    void modeChanged(RegisterMode mode);
    void closed();

public slots:
    void goFirst();
    void goPrior();
    void goNext();
    void goLast();
    // Re-reads the list and shows the current row again; the mode stays.
    virtual void refresh();
    // Shows the search page (list re-read, focus in the search text); the row actions wait
    // until the page is left.
    virtual void openSearch();

protected:
    RegisterWindow(const QString &objectName, const QString &table, const QString &codeColumn,
                   const QList<Button> &buttons, QWidget *parent);

    // Building.
    // A page for the fields, added to the pages as the detail page.
    QWidget *addDetailPage(const QString &objectName);
    // Add, Edit, Save, Delete and Cancel call the register's own actions.
    template <typename W>
    void connectActions(void (W::*add)(), void (W::*edit)(), void (W::*save)(), void (W::*remove)(),
                        void (W::*cancel)())
    {
        W *w = static_cast<W *>(this);
        connect(button(Add), &QPushButton::clicked, w, add);
        connect(button(Edit), &QPushButton::clicked, w, edit);
        connect(button(Save), &QPushButton::clicked, w, save);
        connect(button(Delete), &QPushButton::clicked, w, remove);
        connect(button(Cancel), &QPushButton::clicked, w, cancel);
    }
    QHBoxLayout *toolbar() const { return m_toolbar; }
    QPushButton *makeButton(const QString &objectName, const QString &caption, QWidget *parent = nullptr);
    enum class Access {
        InModes, // read-only in "normal", writable in "add" and "edit"
        Always, // writable in every mode
        Never, // always read-only
    };
    void addField(QWidget *field, Access access = Access::InModes);
    void setAccess(QWidget *field, Access access);
    // The fields Enter walks through, in order. Enter in the last one goes to Save in "add" and
    // "edit" and stays otherwise (nextField may say otherwise).
    void setEnterOrder(const QList<QWidget *> &order) { m_enterOrder = order; }
    // Fields checked by fieldLeft() when the focus leaves them in "add" or "edit".
    void watchLeave(QWidget *field);
    // Buttons of the register's own that follow the sets: enabled in "normal" only, or in
    // "add" and "edit" only.
    void addNormalButton(QAbstractButton *b) { m_normalExtras << b; }
    void addEditingButton(QAbstractButton *b) { m_editingExtras << b; }
    // Opens the list and shows the first row; call at the end of the constructor.
    void start();
    // The search page, added to the pages by addSearchPage(); "Back" calls searchBack().
    SearchPanel *searchPanel() const { return m_search; }
    void addSearchPage();
    // The page that shows the fields (index 0 unless a register says otherwise).
    void setDetailPage(QWidget *page) { m_detail = page; }
    QWidget *detailPage() const { return m_detail; }
    bool onDetailPage() const;

    // What each register supplies.
    // Fills the fields from a row (an empty row clears them).
    virtual void showRow(const QVariantMap &row) = 0;
    // The field after `from` for Enter; nullptr keeps the focus.
    virtual QWidget *nextField(QWidget *from);
    // The focus left a watched field in "add" or "edit"; false when the value was refused (the
    // register has put the focus back).
    virtual bool fieldLeft(QWidget *field);
    // After the mode's button set and field access are applied.
    virtual void modeApplied() { }
    // The row handed over in choosing mode.
    virtual QVariantMap handOverRow() const { return currentRow(); }
    // The choosing flag changed (the exit caption follows it).
    virtual void choosingFlagChanged() { }
    // "Back" on the search page: the row with this code (case ignored when no exact match)
    // becomes current, the detail page comes back and the buttons return to "normal".
    virtual void searchBack(const QString &code);

    // Common steps.
    void setMode(RegisterMode mode);
    // Shows the current row of the list (or clears the fields when the list is empty).
    void showCurrent();
    // Re-reads the list and makes the row with `code` current (by exact code, then ignoring case).
    void reloadAt(const QString &code);
    void reloadAtLast();
    void setNavigatorEnabled(bool on);
    // The code field, focused by the add and edit actions.
    void setCodeField(QWidget *field) { m_codeField = field; }
    QWidget *codeField() const { return m_codeField; }
    // A one-line field with this objectName and length limit on `parent`, registered with addField().
    QLineEdit *addLineField(QWidget *parent, const char *objectName, int maxLength);
    // Leaving the code field in "add": a code `taken` reports as used turns Save off, shows
    // `duplicateMessage` and keeps the focus in the field (false); a free code turns Save on.
    // A database error is reported and the code counts as free.
    bool codeIsFree(QLineEdit *code, const std::function<bool(const QString &)> &taken,
                    const QString &duplicateMessage);
    // Edit: keyBefore takes the current row's code and the mode becomes "edit"; false (nothing
    // done) when the list is empty.
    bool startEdit(QString &keyBefore);
    // Delete: false when the list is empty or the question is answered No.
    bool confirmDelete(const QString &question);
    // A save went through: back to browsing, with the saved row current.
    void finishSave(const QString &code);
    // A save found the code taken: the message, Save off in "add", the focus in the code field.
    void refuseDuplicateCode(const QString &message);
    // Cancel: the message, the detail page, browsing again at the last row; the choosing flag
    // goes back to "0" unless keepChoosing.
    void cancelToList(const QString &message, bool keepChoosing = false);
    // Reports a database failure: the lock message when the database is busy, otherwise text.
    static void reportDbFailure(bool busy, const QString &text);
    // Shows a message through the Prompter; an empty text shows nothing (a message that has no
    // wording in the screen language).
    static void tell(const QString &text);
    // Asks a Yes/No question; true for Yes.
    static bool confirm(const QString &text);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // The window's connection; each register window owns its own.
    std::unique_ptr<Database> m_db;

private:
    void applyAccess();
    QWidget *enterOwner(QObject *watched) const;

    std::unique_ptr<RegisterCursor> m_cursor;
    RegisterMode m_mode = RegisterMode::Normal;
    QString m_choosing = QStringLiteral("0");
    HandOver m_handOver;
    std::optional<QVariantMap> m_handedOver;

    QHBoxLayout *m_toolbar = nullptr;
    QStackedWidget *m_pages = nullptr;
    QHash<int, QPushButton *> m_buttons;
    QList<QAbstractButton *> m_normalExtras;
    QList<QAbstractButton *> m_editingExtras;
    QList<QPair<QWidget *, Access>> m_fields;
    QList<QWidget *> m_enterOrder;
    QSet<QWidget *> m_leaveWatched;
    QHash<QObject *, QWidget *> m_proxies; // a combo box's line edit → the combo box
    QWidget *m_codeField = nullptr;
    QWidget *m_detail = nullptr;
    SearchPanel *m_search = nullptr;
    bool m_inLeave = false;
};
