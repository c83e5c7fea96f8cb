#pragma once

#include "print/Report.h"
#include "rows/ReportColumn.h"
#include "rows/ReportCsv.h"
#include "rows/ReportRows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class Database;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;
class Report;
class ReportRowsModel;
class RowPageSource;

// The frame every report window is built on: a filter area at the top, a column of buttons
// (Process, Report, CSV, the window's own, Exit), the result grid over a ReportRowsModel and a
// status line with the row count.
//
// How a report plugs in:
//  1. Put the rule in a widget-free class that takes a Database& and plain values and returns
//     ReportRows (raw values: numbers as double, dates as their "dd/mm/yyyy" text).
//  2. Derive a window from ReportWindow. In its constructor call the add...() helpers for the
//     filters it needs (date range, office list, choice boxes, search text) or put its own
//     widgets into filterLayout(); set the grid columns with setColumns() (captions in three
//     languages, masks for numbers); set the CSV file names with setCsvName().
//  3. Override runProcess(): read the filters, call the logic, return its rows. The frame runs
//     it when Process is pressed, shows the rows, and enables Report and CSV (and every button
//     made with addRowsButton) only when there are rows. A DbError or other exception is caught
//     here: the message is shown through the Prompter and the grid keeps its earlier rows.
//  4. Override buildReport() to return the printed list, normally
//     ListReport::build(def, model()->rows()) with totals the logic computed in Money. Report
//     opens it in the preview (print and PDF from there).
//  5. CSV writes the rows raw (csvFields() chooses and orders the fields; all by default).
//  A listing too long to read whole at Process calls setPages() in runProcess() with a page
//  source (and returns no rows): the grid then holds the first screen and reads on as it
//  scrolls; Ctrl+End reads up to the last row. Such a window prints from its listing
//  (PagedRowsSource) and overrides writeCsv() to stream the file from it.
//  6. Register the window's factory under its menu item in src/app/WindowRegistryReport.cpp.
class ReportWindow : public QWidget
{
    Q_OBJECT
public:
    ReportWindow(const QString &objectName, QWidget *parent = nullptr);
    ~ReportWindow() override;

    Database &database() const { return *m_db; }
    ReportRowsModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    QPushButton *processButton() const { return m_process; }
    QPushButton *reportButton() const { return m_report; }
    QPushButton *csvButton() const { return m_csv; }
    QPushButton *exitButton() const { return m_exit; }
    QLabel *statusLabel() const { return m_status; }
    // Free space of the filter area (row 0 upwards; the helpers below append rows to it).
    QGridLayout *filterLayout() const { return m_filters; }
    // A line under the grid for a window's totals (empty until something is added).
    QHBoxLayout *totalsLayout() const { return m_totals; }
    // A note under the totals (word-wrapped); hidden while its text is empty.
    QLabel *totalsNote() const { return m_totalsNote; }
    void setTotalsNote(const QString &text);

    // Window title from the three captions.
    void setTitles(const QString &th, const QString &en, const QString &lo = QString());
    void setColumns(const QList<ReportColumn> &columns);
    void setCsvName(const CsvFileName &name) { m_csvName = name; }
    const CsvFileName &csvName() const { return m_csvName; }

    // Filters. Each adds a row to the filter area and returns what it made.
    // Two date pickers ("dd/mm/yyyy", Gregorian year).
    void addDateRange(const QDate &from, const QDate &to, const QString &fromCaption = QString(),
                      const QString &toCaption = QString());
    QDateEdit *fromDate() const { return m_from; }
    QDateEdit *toDate() const { return m_to; }
    QString fromKey() const; // "yyyymmdd"
    QString toKey() const;
    QString fromText() const; // "dd/mm/yyyy"
    QString toText() const;
    QString periodText() const; // "dd/mm/yyyy - dd/mm/yyyy"
    // The office list of a header table ("invoice" or "order0"): "all" first, then its of_no.
    QComboBox *addOfficeList(const QString &headerTable);
    // The chosen office; empty for "all".
    QString officeNo() const;
    // A box of radio buttons (keyboard: arrows move, the first letter of & accelerates).
    QButtonGroup *addChoices(const QString &objectName, const QString &caption, const QStringList &options,
                             int initial = 0);
    int choice(const QString &objectName) const;
    void setChoice(const QString &objectName, int index);
    QGroupBox *choiceBox(const QString &objectName) const;
    // A search text; Enter in it runs Process.
    QLineEdit *addSearchText(const QString &caption);
    QLineEdit *searchText() const { return m_search; }
    QLabel *searchLabel() const { return m_searchLabel; }
    // One more button under CSV, enabled only while there are rows.
    QPushButton *addRowsButton(const QString &objectName, const QString &caption, std::function<void()> action);
    // One more button, always enabled.
    QPushButton *addButton(const QString &objectName, const QString &caption, std::function<void()> action);

    // Actions (buttons call these; tests may too). Each catches every failure at its edge.
    bool process();
    void showReport();
    bool exportCsv();
    // Builds the printed list and writes it as PDF (false when there is nothing to print).
    bool exportPdf(const QString &path);
    // Runs `action` with the frame's failure handling; false when it failed.
    bool guarded(const std::function<void()> &action);

    // Puts rows in the grid and updates the buttons and the status line.
    void setResult(ReportRows rows);
    // The same with a page source: its first rows now, the rest as the grid scrolls.
    void setPagedResult(std::shared_ptr<RowPageSource> source);
    bool hasRows() const;

signals:
    void processed(int rows);

protected:
    virtual ReportRows runProcess() = 0;
    virtual std::unique_ptr<Report> buildReport() { return nullptr; }
    virtual QStringList csvFields() const { return {}; }
    // Writes the CSV file (by default the grid's rows).
    virtual bool writeCsv(const QString &path);
    // Called from runProcess(): show this page source instead of the rows it returns.
    void setPages(std::shared_ptr<RowPageSource> source) { m_pages = std::move(source); }
    // Called after new rows are shown (set totals labels and the like).
    virtual void afterResult() { }
    void updateButtons();
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int nextFilterRow();
    // Widens the grid's columns to the values in view (rows read as the grid scrolls).
    void widenColumns();

    std::unique_ptr<Database> m_db;
    ReportRowsModel *m_model;
    QTableView *m_grid;
    QGridLayout *m_filters;
    QHBoxLayout *m_totals;
    QLabel *m_totalsNote;
    QVBoxLayout *m_buttons;
    QPushButton *m_process;
    QPushButton *m_report;
    QPushButton *m_csv;
    QPushButton *m_exit;
    QLabel *m_status;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_office = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_searchLabel = nullptr;
    QList<QPushButton *> m_rowsButtons;
    QList<QPair<QString, QButtonGroup *>> m_choices;
    CsvFileName m_csvName;
    std::shared_ptr<RowPageSource> m_pages;
};
