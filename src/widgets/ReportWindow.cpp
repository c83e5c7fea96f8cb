/*
 * Builds a report window with four parts: a filter area laid out row by row in a grid, a column of
 * action buttons, a result grid over a ReportRowsModel, and a row-count status line. process()
 * runs runProcess() under guarded(); if runProcess() placed a paged source in m_pages, the grid
 * reads rows on demand, otherwise it shows the rows returned. Report, CSV and any added row
 * buttons are enabled only while the grid has rows. Database and standard exceptions from these
 * actions are shown through the Prompter instead of propagating.
 */
#include "widgets/ReportWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "print/Report.h"
#include "print/ReportOutput.h"
#include "rows/ReportRowsModel.h"
#include "rows/ReportSql.h"
#include "rows/RowPageSource.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

ReportWindow::ReportWindow(const QString &objectName, QWidget *parent)
    : QWidget(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(objectName);
    QString error;
    // A failed open is only shown; the window is still built.
    if (!m_db->open(&error))
        Prompter::instance().info(error);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    outer->addLayout(top);
    auto *filterBox = new QWidget(this);
    filterBox->setObjectName(QStringLiteral("filters"));
    m_filters = new QGridLayout(filterBox);
    m_filters->setContentsMargins(0, 0, 0, 0);
    top->addWidget(filterBox, 1);

    m_buttons = new QVBoxLayout;
    top->addLayout(m_buttons);
    // Each built-in button gets the same minimum width and autoDefault, so Enter on a focused
    // button presses it.
    auto make = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(true);
        b->setMinimumWidth(130);
        m_buttons->addWidget(b);
        return b;
    };
    m_process = make(QStringLiteral("process"),
                     Lang::pick(QStringLiteral("&ประมวลผล"), QStringLiteral("Pr&ocess"), QStringLiteral("&ປະມວນຜົນ")));
    m_report = make(QStringLiteral("report"),
                    Lang::pick(QStringLiteral("&รายงาน"), QStringLiteral("&Report"), QStringLiteral("&ລາຍງານ")));
    m_csv = make(QStringLiteral("csv"), Lang::pick(QStringLiteral("Export &CSV"), QStringLiteral("Export &CSV")));
    m_exit = make(QStringLiteral("exit"),
                  Lang::pick(QStringLiteral("เ&ลิก"), QStringLiteral("E&xit"), QStringLiteral("ເ&ລີກ")));
    m_buttons->addStretch(1);
    connect(m_process, &QPushButton::clicked, this, [this] { process(); });
    connect(m_report, &QPushButton::clicked, this, [this] { showReport(); });
    connect(m_csv, &QPushButton::clicked, this, [this] { exportCsv(); });
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    // Report and CSV follow whether there are rows; Process and Exit stay enabled.
    m_rowsButtons << m_report << m_csv;

    m_model = new ReportRowsModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    // Row height is the font height plus 6 pixels; eventFilter() uses this default height to
    // estimate a page of rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // Column auto-sizing samples up to 200 rows rather than every row.
    m_grid->horizontalHeader()->setResizeContentsPrecision(200);
    m_grid->installEventFilter(this);
    // Rows read as the grid scrolls may be wider than the first screen: the columns widen to
    // show the values in view whole.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { widenColumns(); });
    // Queued, so the widening runs after the model has finished inserting the fetched rows.
    connect(
        m_model, &QAbstractItemModel::rowsInserted, this, [this] { widenColumns(); }, Qt::QueuedConnection);
    outer->addWidget(m_grid, 1);

    m_totals = new QHBoxLayout;
    outer->addLayout(m_totals);
    m_totalsNote = new QLabel(this);
    m_totalsNote->setObjectName(QStringLiteral("totalsNote"));
    m_totalsNote->setWordWrap(true);
    m_totalsNote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totalsNote->hide();
    outer->addWidget(m_totalsNote);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    outer->addWidget(m_status);

    resize(1000, 700);
    // Starts with the row buttons disabled while the model is empty.
    updateButtons();
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::setTitles(const QString &th, const QString &en, const QString &lo)
{
    setWindowTitle(Lang::pick(th, en, lo));
}

void ReportWindow::setTotalsNote(const QString &text)
{
    m_totalsNote->setText(text);
    m_totalsNote->setVisible(!text.isEmpty());
}

void ReportWindow::setColumns(const QList<ReportColumn> &columns)
{
    m_model->setColumns(columns);
}

int ReportWindow::nextFilterRow()
{
    // An empty QGridLayout still reports one row, so the first filter goes to row 0; after that
    // each filter takes the next row, e.g. date range at 0, office list at 1.
    return m_filters->rowCount() == 1 && !m_filters->itemAtPosition(0, 0) ? 0 : m_filters->rowCount();
}

void ReportWindow::addDateRange(const QDate &from, const QDate &to, const QString &fromCaption,
                                const QString &toCaption)
{
    const int row = nextFilterRow();
    auto makeEdit = [this](const QString &name, const QDate &d) {
        auto *e = new QDateEdit(d, this);
        e->setObjectName(name);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
        // The edits use the Gregorian calendar whatever the system locale.
        e->setCalendar(QCalendar(QCalendar::System::Gregorian));
        return e;
    };
    // A second call replaces m_from and m_to, so the key and text getters read only the last range
    // added.
    m_from = makeEdit(QStringLiteral("fromDate"), from);
    m_to = makeEdit(QStringLiteral("toDate"), to);
    auto *line = new QHBoxLayout;
    auto *l1 = new QLabel(fromCaption.isEmpty() ? Lang::pick(QStringLiteral("ตั้งแต่วันที่"), QStringLiteral("Begin Date"),
                                                             QStringLiteral("ແຕ່ວັນທີ"))
                                                : fromCaption,
                          this);
    l1->setBuddy(m_from);
    auto *l2 = new QLabel(toCaption.isEmpty()
                              ? Lang::pick(QStringLiteral("ถึงวันที่"), QStringLiteral("End Date"), QStringLiteral("ຫາວັນທີ"))
                              : toCaption,
                          this);
    l2->setBuddy(m_to);
    line->addWidget(l1);
    line->addWidget(m_from);
    line->addSpacing(12);
    line->addWidget(l2);
    line->addWidget(m_to);
    line->addStretch(1);
    // Column span -1 stretches the line across every grid column.
    m_filters->addLayout(line, row, 0, 1, -1);
}

QString ReportWindow::fromKey() const
{
    // Without a date range the keys and texts are empty strings.
    return m_from ? ReportSql::dateKey(m_from->date()) : QString();
}

QString ReportWindow::toKey() const
{
    return m_to ? ReportSql::dateKey(m_to->date()) : QString();
}

QString ReportWindow::fromText() const
{
    return m_from ? ReportSql::dateText(m_from->date()) : QString();
}

QString ReportWindow::toText() const
{
    return m_to ? ReportSql::dateText(m_to->date()) : QString();
}

QString ReportWindow::periodText() const
{
    return fromText() + QStringLiteral(" - ") + toText();
}

QComboBox *ReportWindow::addOfficeList(const QString &headerTable)
{
    const int row = nextFilterRow();
    m_office = new QComboBox(this);
    m_office->setObjectName(QStringLiteral("office"));
    // Item 0 is "All", which officeNo() treats as no filter.
    m_office->addItem(Lang::pick(QStringLiteral("ทั้งหมด"), QStringLiteral("All"), QStringLiteral("All")));
    // The table is one of the fixed header names given by the window, never user text.
    guarded([&] {
        // Distinct office numbers, trimmed, with blanks left out, in ascending order; on a
        // database error guarded() shows it and the list keeps the items added so far.
        QSqlQuery q =
            m_db->exec(QStringLiteral("SELECT DISTINCT TRIM(of_no) FROM %1 WHERE TRIM(COALESCE(of_no,'')) <> '' "
                                      "ORDER BY 1")
                           .arg(headerTable));
        while (q.next())
            m_office->addItem(q.value(0).toString());
    });
    auto *label = new QLabel(
        Lang::pick(QStringLiteral("สนง / สาขา"), QStringLiteral("Office/Branch"), QStringLiteral("ສນງ / ສາຂາ")), this);
    label->setBuddy(m_office);
    auto *line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(m_office);
    line->addStretch(1);
    m_filters->addLayout(line, row, 0, 1, -1);
    return m_office;
}

QString ReportWindow::officeNo() const
{
    // Index 0 ("All") or no selection (-1) gives an empty string, as does a window with no office
    // list.
    if (!m_office || m_office->currentIndex() <= 0)
        return QString();
    return m_office->currentText().trimmed();
}

QButtonGroup *ReportWindow::addChoices(const QString &objectName, const QString &caption, const QStringList &options,
                                       int initial)
{
    auto *box = new QGroupBox(caption, this);
    box->setObjectName(objectName);
    // Button ids equal option positions, so choice() returns the index of the checked option.
    auto *group = new QButtonGroup(box);
    auto *lay = new QHBoxLayout(box);
    lay->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < options.size(); ++i) {
        auto *r = new QRadioButton(options.at(i), box);
        r->setObjectName(objectName + QString::number(i));
        group->addButton(r, i);
        lay->addWidget(r);
    }
    lay->addStretch(1);
    // An out-of-range initial leaves every option unchecked, and checkedId() then gives -1.
    if (QAbstractButton *b = group->button(initial))
        b->setChecked(true);
    m_filters->addWidget(box, nextFilterRow(), 0, 1, -1);
    m_choices << qMakePair(objectName, group);
    return group;
}

int ReportWindow::choice(const QString &objectName) const
{
    // The first group with this name answers; an unknown name gives -1, like an unchecked group.
    for (const auto &[name, group] : m_choices) {
        if (name == objectName)
            return group->checkedId();
    }
    return -1;
}

void ReportWindow::setChoice(const QString &objectName, int index)
{
    // click() rather than setChecked(), so clicked signals fire as for a user click; every group
    // with this name is clicked, and an out-of-range index does nothing.
    for (const auto &[name, group] : m_choices) {
        if (name == objectName && group->button(index))
            group->button(index)->click();
    }
}

QGroupBox *ReportWindow::choiceBox(const QString &objectName) const
{
    // Finds the box by the object name given to addChoices(), searching all descendants.
    return findChild<QGroupBox *>(objectName);
}

QLineEdit *ReportWindow::addSearchText(const QString &caption)
{
    const int row = nextFilterRow();
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchText"));
    m_searchLabel = new QLabel(caption, this);
    m_searchLabel->setObjectName(QStringLiteral("searchLabel"));
    m_searchLabel->setBuddy(m_search);
    m_filters->addWidget(m_searchLabel, row, 0);
    m_filters->addWidget(m_search, row, 1, 1, -1);
    // Enter in the search text runs process() directly.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { process(); });
    return m_search;
}

QPushButton *ReportWindow::addRowsButton(const QString &objectName, const QString &caption,
                                         std::function<void()> action)
{
    QPushButton *b = addButton(objectName, caption, std::move(action));
    m_rowsButtons << b;
    updateButtons();
    return b;
}

QPushButton *ReportWindow::addButton(const QString &objectName, const QString &caption, std::function<void()> action)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setAutoDefault(true);
    // Added buttons go just above Exit, in call order.
    m_buttons->insertWidget(m_buttons->indexOf(m_exit), b);
    // The action is copied into the connection and runs under guarded() on every click.
    connect(b, &QPushButton::clicked, this, [this, action] { guarded(action); });
    return b;
}

bool ReportWindow::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        // The wait cursor is restored here because the exception skipped the restore inside the
        // action, e.g. a failing runProcess().
        QApplication::restoreOverrideCursor();
        // A busy database shows the shared lock message instead of the error text.
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        Prompter::instance().info(QString::fromUtf8(e.what()));
    }
    return false;
}

bool ReportWindow::process()
{
    return guarded([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Cleared before runProcess(), so only a source set during this run is used; std::exchange
        // takes it and leaves the member empty again.
        m_pages.reset();
        ReportRows rows = runProcess();
        std::shared_ptr<RowPageSource> pages = std::exchange(m_pages, nullptr);
        if (pages)
            m_model->setSource(pages);
        QApplication::restoreOverrideCursor();
        // A paged source wins over the returned rows, which are then dropped.
        if (pages)
            setPagedResult(std::move(pages));
        else
            setResult(std::move(rows));
    });
}

void ReportWindow::setPagedResult(std::shared_ptr<RowPageSource> source)
{
    if (m_model->source() != source)
        m_model->setSource(source);
    m_grid->resizeColumnsToContents();
    // The paged status counts totalRows(), while setResult() counts rowCount().
    m_status->setText(Lang::pick(QStringLiteral("มีข้อมูล  : "), QStringLiteral("Rows : "), QStringLiteral("ມີຂໍ້ມູນ : "))
                      + QString::number(m_model->totalRows()));
    updateButtons();
    // afterResult() runs after the buttons are updated and before processed is emitted.
    afterResult();
    emit processed(m_model->totalRows());
}

void ReportWindow::setResult(ReportRows rows)
{
    m_model->setRows(std::move(rows));
    m_grid->resizeColumnsToContents();
    m_status->setText(Lang::pick(QStringLiteral("มีข้อมูล  : "), QStringLiteral("Rows : "), QStringLiteral("ມີຂໍ້ມູນ : "))
                      + QString::number(m_model->rowCount()));
    updateButtons();
    afterResult();
    emit processed(m_model->rowCount());
}

bool ReportWindow::hasRows() const
{
    return m_model->rowCount() > 0;
}

void ReportWindow::updateButtons()
{
    const bool rows = hasRows();
    for (QPushButton *b : m_rowsButtons)
        b->setEnabled(rows);
}

void ReportWindow::showReport()
{
    // Nothing happens without rows, even when called directly rather than from the disabled
    // button.
    if (!hasRows())
        return;
    guarded([this] {
        std::unique_ptr<Report> r = buildReport();
        // A null report from buildReport() shows nothing.
        if (r)
            ReportOutput::instance().preview(*r);
    });
}

bool ReportWindow::exportPdf(const QString &path)
{
    bool ok = false;
    guarded([&] {
        std::unique_ptr<Report> r = buildReport();
        // False when no report was built, when the export fails, or when an exception was shown.
        ok = r && r->exportPdf(path);
    });
    return ok;
}

bool ReportWindow::exportCsv()
{
    bool ok = false;
    // The file goes to m_csvName's path, with the columns from csvFields().
    guarded([&] { ok = writeCsv(m_csvName.path()); });
    return ok;
}

bool ReportWindow::writeCsv(const QString &path)
{
    return ReportCsv::save(*m_model->rows(), path, csvFields());
}

void ReportWindow::widenColumns()
{
    // Only a paged result is widened; a full result was sized once by resizeColumnsToContents().
    if (!m_model->source())
        return;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_grid->isColumnHidden(c))
            continue;
        // Public on the view class; the table view measures its visible rows and a sample.
        const int hint = static_cast<QAbstractItemView *>(m_grid)->sizeHintForColumn(c);
        // Columns only widen, never narrow: a 120-pixel column with a 150-pixel hint becomes 150,
        // and one with an 80-pixel hint stays 120.
        if (hint > m_grid->columnWidth(c))
            m_grid->setColumnWidth(c, hint);
    }
}

bool ReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A grid that reads its rows as it scrolls: End and Ctrl+End go to the last row of the
    // whole result, Page Down at least a page on.
    if (watched == m_grid && event->type() == QEvent::KeyPress && m_model->source()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only End with Ctrl held calls fetchTo(-1); plain End gets no special handling here.
        if (key->key() == Qt::Key_End && (key->modifiers() & Qt::ControlModifier))
            guarded([this] { m_model->fetchTo(-1); });
        else if (key->key() == Qt::Key_PageDown) {
            // Rows per page is viewport height over default row height, at least 1; e.g. 600 px /
            // 24 px = 25, so from row 10 rows up to 60 are fetched before the view moves.
            const int page =
                qMax(1, m_grid->viewport()->height() / qMax(1, m_grid->verticalHeader()->defaultSectionSize()));
            const int current = qMax(0, m_grid->currentIndex().row());
            guarded([this, current, page] { m_model->fetchTo(current + 2 * page); });
        }
    }
    // The key is never consumed, so the grid still moves after the rows are fetched.
    return QWidget::eventFilter(watched, event);
}

void ReportWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window the same way as Exit.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
