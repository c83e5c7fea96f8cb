/*
 * A product search window with its own database connection, opened in the constructor from the
 * application's database path and closed in the destructor. The user fills in brand, model, use,
 * name and code and picks And or Or. search then runs ProductSearch on these fields, keeps the
 * code and name pairs in m_rows and shows them in a two-column grid. The three question buttons
 * fill each combo's list from the database, narrowed by the brand and model already typed. Copy
 * puts the current row's code into the code box and onto the clipboard.
 */
#include "pos/ui/ProductSearchWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

ProductSearchWindow::ProductSearchWindow(QWidget *parent)
    : QWidget(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(QStringLiteral("search"));
    QString error;
    if (!m_db->open(&error))
        throw DbError(error, QString(), false);
    build();
    applyLanguage();
    resize(900, 620);
}

ProductSearchWindow::~ProductSearchWindow()
{
    if (m_db)
        m_db->close();
}

void ProductSearchWindow::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        // NoInsert keeps typed text out of the list, so the list holds only the values the pick
        // buttons load.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(320);
        return c;
    };
    m_brand = combo("cbBrand");
    m_model = combo("cbModel");
    m_useFor = combo("cbUseFor");
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edName"));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("edCode"));
    QWidget *fields[] = {m_brand, m_model, m_useFor, m_name, m_code};
    // Row i pairs caption i with field i, and m_captions is filled in this order, which
    // applyLanguage relies on to give each caption its text.
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(this);
        m_captions << label;
        grid->addWidget(label, i, 0);
        grid->addWidget(fields[i], i, 1);
        // Only the three combo rows get a question button; the name and code rows do not.
        if (i < 3) {
            auto *b = new QPushButton(QStringLiteral("?"), this);
            b->setObjectName(QStringLiteral("btnPick%1").arg(i + 1));
            b->setMaximumWidth(30);
            grid->addWidget(b, i, 2);
            m_pickButtons << b;
            // The cast holds because i is below 3 here, where fields holds the three combos.
            QComboBox *box = static_cast<QComboBox *>(fields[i]);
            // The box is captured by value, so each button fills its own combo.
            connect(b, &QPushButton::clicked, this, [this, box] { fillPickList(box); });
        }
    }
    m_condition = new QGroupBox(this);
    auto *cl = new QVBoxLayout(m_condition);
    m_and = new QRadioButton(m_condition);
    m_and->setObjectName(QStringLiteral("rbAnd"));
    m_or = new QRadioButton(m_condition);
    m_or->setObjectName(QStringLiteral("rbOr"));
    // And is the default, and query sets `any` only when Or is checked.
    m_and->setChecked(true);
    cl->addWidget(m_and);
    cl->addWidget(m_or);
    grid->addWidget(m_condition, 0, 3, 3, 1);
    grid->setColumnStretch(4, 1);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    m_search = new QPushButton(this);
    m_search->setObjectName(QStringLiteral("btnSearch"));
    m_copy = new QPushButton(this);
    m_copy->setObjectName(QStringLiteral("btnCopy"));
    m_exit = new QPushButton(this);
    m_exit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {m_search, m_copy, m_exit}) {
        // With auto-default, a focused button is pressed by Enter.
        b->setAutoDefault(true);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    connect(m_search, &QPushButton::clicked, this, &ProductSearchWindow::search);
    connect(m_copy, &QPushButton::clicked, this, &ProductSearchWindow::copyCode);
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    // Enter in any of the five fields starts a search; the combos have line edits because they
    // were made editable.
    for (QLineEdit *e : {m_name, m_code, m_brand->lineEdit(), m_model->lineEdit(), m_useFor->lineEdit()})
        connect(e, &QLineEdit::returnPressed, this, &ProductSearchWindow::search);

    m_results = new QTableView(this);
    m_results->setObjectName(QStringLiteral("gridResults"));
    // m_model_ with a trailing underscore is the grid's model, and m_model is the model combo.
    m_model_ = new QStandardItemModel(0, 2, this);
    m_results->setModel(m_model_);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->verticalHeader()->hide();
    m_results->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_results, 1);
    // A click or an activation moves focus to Copy, so a following Enter copies the code.
    connect(m_results, &QTableView::clicked, this, [this] { m_copy->setFocus(); });
    connect(m_results, &QTableView::doubleClicked, this, &ProductSearchWindow::copyCode);
    connect(m_results, &QTableView::activated, this, [this] { m_copy->setFocus(); });
}

void ProductSearchWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(" ค้นหาสินค้า", " Search Product", " ຄົ້ນຫາສິນຄ້າ"));
    // These arrays hold five entries each, one per caption row, and m_captions holds five labels,
    // so the loop stays within the arrays.
    const char *const th[] = {"ยี่ห้อ (Brand)", "รุ่น (Type)", "ใช้งานกับ", "ชื่ออะไหล่ / สินค้า", "รหัสอะไหล่ / สินค้า"};
    const char *const en[] = {"Brand", "Model (Type)", "Use with", "Part / product name", "Part / product code"};
    const char *const lo[] = {"ຍີ່ຫໍ້ (Brand)", "ລຸ້ນ (Type)", "ໃຊ້ກັບ", "ຊື່ອາໄຫຼ່ / ສິນຄ້າ", "ລະຫັດອາໄຫຼ່ / ສິນຄ້າ"};
    for (int i = 0; i < m_captions.size(); ++i)
        m_captions[i]->setText(Lang::pick(th[i], en[i], lo[i]));
    m_condition->setTitle(Lang::pick("   เงื่อนไขการค้นหา   ", " Condition ", " ເງື່ອນໄຂການຄົ້ນຫາ "));
    m_and->setText(Lang::pick("และ", "And", "ແລະ"));
    m_or->setText(Lang::pick("หรือ", "Or", "ຫຼື"));
    m_search->setText(Lang::pick("ค้&นหา", "&Search", "ຄົ້ນຫາ"));
    m_copy->setText(Lang::pick("&คัดลอกรหัส", "&Copy code", "ສຳເນົາລະຫັດ"));
    m_exit->setText(Lang::pick("เลิก", "E&xit", "ເລີກ"));
    m_model_->setHorizontalHeaderLabels(
        {Lang::pick("รหัสสินค้า", "Product No", "ລະຫັດສິນຄ້າ"), Lang::pick("ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ")});
}

ProductSearchQuery ProductSearchWindow::query() const
{
    ProductSearchQuery q;
    q.brand = m_brand->currentText();
    q.model = m_model->currentText();
    q.useFor = m_useFor->currentText();
    q.name = m_name->text();
    q.code = m_code->text();
    q.any = m_or->isChecked();
    return q;
}

void ProductSearchWindow::fillPickList(QComboBox *box)
{
    try {
        QStringList values;
        // Models are narrowed by the brand typed, and uses by both the brand and the model.
        if (box == m_brand)
            values = ProductSearch::brands(*m_db);
        else if (box == m_model)
            values = ProductSearch::models(*m_db, m_brand->currentText());
        else
            values = ProductSearch::usesFor(*m_db, m_brand->currentText(), m_model->currentText());
        // The typed text is saved before clear and put back afterwards, so refilling the list
        // keeps the user's entry.
        const QString typed = box->currentText();
        box->clear();
        box->addItems(values);
        box->setCurrentText(typed);
        box->setFocus();
        box->showPopup();
    } catch (const DbError &e) {
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
    }
}

void ProductSearchWindow::search()
{
    try {
        // On an error, m_rows and the grid keep the previous results, because both are changed
        // only after a successful run.
        m_rows = ProductSearch::run(*m_db, query());
    } catch (const DbError &e) {
        Prompter::instance().info(e.busy ? Database::lockMessage() : e.message);
        return;
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
        return;
    }
    // The rows are rebuilt from m_rows, so grid row i matches m_rows[i], which copyCode relies on.
    m_model_->setRowCount(0);
    for (const auto &r : std::as_const(m_rows))
        m_model_->appendRow({new QStandardItem(r.first), new QStandardItem(r.second)});
    m_results->resizeColumnToContents(0);
    // When there are results, the first row becomes current and the grid takes focus; with none,
    // focus stays where it was.
    if (!m_rows.isEmpty()) {
        m_results->setCurrentIndex(m_model_->index(0, 0));
        m_results->setFocus();
    }
}

void ProductSearchWindow::copyCode()
{
    const QModelIndex current = m_results->currentIndex();
    // Copies nothing when there is no current row or the row lies past the end of m_rows.
    if (!current.isValid() || current.row() >= m_rows.size())
        return;
    const QString code = m_rows.at(current.row()).first;
    m_code->setText(code);
    QGuiApplication::clipboard()->setText(code);
    const QString message = ProductSearch::copiedMessage();
    // An empty copied message means no prompt is shown at all.
    if (!message.isEmpty())
        Prompter::instance().info(message);
}
