#pragma once

#include "rows/DocumentLinesModel.h"
#include "rows/RegisterMode.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class AuthorityPanel;
class Database;
class DocumentSearchPage;
class QBoxLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class QVBoxLayout;

// The frame every document window is built on (sales documents, stock receipts): a toolbar
// (new, edit, save, cancel, the kind's print buttons, first/prior/next/last, refresh, search,
// exit), a header area, the line grid over a DocumentLinesModel with the line buttons beside
// it, a line panel with "accept" and "close", a totals area, a search page and the
// editing-authority panel. The frame owns the window's Database, the document list of the
// series (numbers in number order) and the position in it, the document mode
// (normal / add / edit) and the line mode, and it enables the buttons for them.
//
// How a kind plugs in:
//  1. Derive from DocumentWindowFrame, pass the form name to the constructor, build the kind's
//     widget-free session on database(), and put the kind's fields into headerArea(),
//     linePanelArea() and totalsArea() (each is an empty QWidget: give it a layout).
//     "Delete document", when offered, sits below the line buttons.
//     Add print buttons with addPrintButton() and any further line button with
//     addLineButton(); set the grid columns on linesModel().
//  2. Implement the hooks below. They are called inside the frame's action edge: a DbError
//     shows the lock message, any other exception its text, through the Prompter; a hook that
//     throws must not have changed the screen before it threw.
//  3. Call start() at the end of the constructor: it configures the search page from
//     searchChoices()/searchColumns() and shows the last document of the series.
// Line edits and deletes pass through the authority panel first (right 9 through the one
// credential check); the hooks are only called once the authority is held.
class DocumentWindowFrame : public QWidget
{
    Q_OBJECT
public:
    enum Button {
        AddDocument,
        EditDocument,
        SaveDocument,
        CancelDocument,
        DeleteDocument,
        First,
        Prior,
        Next,
        Last,
        Refresh,
        Search,
        Exit,
        AddLine,
        EditLine,
        DeleteLine,
        AcceptLine,
        CloseLine
    };
    enum class LineMode { Normal, Add, Edit };

    ~DocumentWindowFrame() override;

    Database &database() const { return *m_db; }
    bool databaseOpen() const { return m_dbOpen; }

    QPushButton *button(Button b) const { return m_buttons.value(b); }
    RegisterMode mode() const { return m_mode; }
    QString modeName() const { return registerModeName(m_mode); }
    LineMode lineMode() const { return m_lineMode; }

    // Places for the kind's widgets.
    QWidget *headerArea() const { return m_header; }
    QWidget *linePanelArea() const { return m_lineFields; }
    QWidget *totalsArea() const { return m_totals; }
    QWidget *linePanel() const { return m_linePanel; }
    QTableView *lineGrid() const { return m_grid; }
    DocumentLinesModel *linesModel() const { return m_lines; }
    DocumentSearchPage *searchPage() const { return m_search; }
    AuthorityPanel *authorityPanel() const { return m_authority; }
    QStackedWidget *pages() const { return m_pages; }
    QWidget *mainPage() const { return m_main; }

    // A print button in the toolbar (disabled while adding or editing).
    QPushButton *addPrintButton(const QString &caption, const QString &objectName, std::function<void()> action);
    // A further line button below the frame's (shown and hidden with them).
    QPushButton *addLineButton(const QString &caption, const QString &objectName, std::function<void()> action);
    // A page of the kind's own (customer search, quick-add ...); shown with showPage().
    void addPage(QWidget *page);
    void showPage(QWidget *page);
    void showMainPage();

    // The document list of the series and the position shown (-1 when the list is empty).
    QStringList numbers() const { return m_numbers; }
    int position() const { return m_position; }
    // Re-reads the list and shows `number` (the last document when it is not in the list).
    void reloadNumbers(const QString &number = QString());
    void goTo(int position);

    int selectedLine() const;
    void selectLine(int row);
    // Sets the rows of the grid and selects `select` (the last row when -1).
    void setLineRows(const QList<QVariantMap> &rows, int select = -1);

    // Runs an action at the window's edge: a DbError shows the lock (busy) or error message, any
    // other exception its text; returns false then.
    static bool guarded(const std::function<void()> &action);

    void setLineMode(LineMode mode);
    // Shows the "delete document" button (hidden by default).
    void offerDocumentDelete(bool offered);

signals:
    void modeChanged(RegisterMode mode);

protected:
    DocumentWindowFrame(const QString &objectName, QWidget *parent = nullptr);

    // Called once by the kind after it built its widgets.
    void start();
    void setMode(RegisterMode mode);

    // --- hooks of the kind ---------------------------------------------------------------
    // The numbers of the series, in number order.
    virtual QStringList documentNumbers() = 0;
    // Shows the stored document `number` (empty: the series is empty; clear the fields).
    virtual void showDocument(const QString &number) = 0;
    // The number of the document on screen (a temporary one while adding).
    virtual QString currentNumber() const = 0;
    // "Add": prepare a new document on screen; false leaves the mode as it was.
    virtual bool newDocument() = 0;
    // "Edit": false leaves the mode as it was.
    virtual bool editDocument() { return !currentNumber().isEmpty(); }
    // "Save": validate and write; true when the document is stored (the frame then re-reads
    // the list and shows currentNumber()).
    virtual bool saveDocument() = 0;
    // "Cancel" of a new or edited document, before the frame shows the list position again.
    virtual void cancelDocument() { }
    // "Delete document" (only reached with the editing authority): ask, delete, rebuild the
    // series; true when deleted (the frame then re-reads the list and shows the document before
    // it). The button is hidden unless the kind calls offerDocumentDelete().
    virtual bool deleteDocument() { return false; }
    // Line buttons: true opens the line panel in that line mode.
    virtual bool newLine() = 0;
    virtual bool editLine(int row) = 0;
    // Deletes the grid row (asks its own question); the kind re-reads the lines.
    virtual void deleteLine(int row) = 0;
    // "Accept" in the line panel: true when the line was written (an added line leaves the
    // panel open for the next one; an edited one closes it).
    virtual bool acceptLine() = 0;
    // The line panel was closed.
    virtual void lineClosed() { }
    // The search page: captions of the choices, list columns, the key of the number, the rows.
    virtual QStringList searchChoices() const = 0;
    virtual QList<DocumentLinesModel::Column> searchColumns() const = 0;
    virtual QString searchNumberKey() const = 0;
    virtual QList<QVariantMap> searchDocuments(int choice, const QString &text, bool all) = 0;
    // After the frame set its buttons for a mode change: the kind sets its own fields.
    virtual void updateWidgets() { }

private:
    void build();
    void addDocument();
    void startEdit();
    void save();
    void cancel();
    void openSearch();
    void listSearch(int choice, const QString &text, bool all);
    void pickSearched(const QString &number);
    void withAuthority(std::function<void()> then);
    void updateButtons();

    std::unique_ptr<Database> m_db;
    bool m_dbOpen = false;
    RegisterMode m_mode = RegisterMode::Normal;
    LineMode m_lineMode = LineMode::Normal;
    QStringList m_numbers;
    int m_position = -1;
    int m_positionBeforeChange = -1;

    QHash<int, QPushButton *> m_buttons;
    QList<QPushButton *> m_printButtons;
    QList<QPushButton *> m_extraLineButtons;
    QHBoxLayout *m_toolbar = nullptr;
    QVBoxLayout *m_lineButtonColumn = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_totals = nullptr;
    QWidget *m_linePanel = nullptr;
    QWidget *m_lineFields = nullptr;
    QWidget *m_lineButtonsBox = nullptr;
    QTableView *m_grid = nullptr;
    DocumentLinesModel *m_lines = nullptr;
    DocumentSearchPage *m_search = nullptr;
    AuthorityPanel *m_authority = nullptr;
    std::function<void()> m_afterAuthority;
    int m_printInsertAt = 0;
    bool m_deleteOffered = false;
    QPushButton *m_deleteDocumentButton = nullptr;
};
