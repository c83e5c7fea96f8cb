/*
 * Shows every row of the how table in a read-only, row-selecting table, under a title naming the
 * product. A click emits rowClicked with only the row number; the caller turns it into a label
 * code through labelCode, which reads HOW_NO from the model. The Back button emits backRequested.
 * load can be called again for another product, and it replaces both the title and the rows.
 */
#include "registers/ui/ProductUsagePage.h"

#include "core/Lang.h"
#include "rows/RegisterRowsModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ProductUsagePage::ProductUsagePage(QWidget *parent)
    : QWidget(parent)
    , m_model(std::make_unique<RegisterRowsModel>())
{
    setObjectName(QStringLiteral("pageUsage"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblUsageTitle"));
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gridHow"));
    m_grid->setModel(m_model.get());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The Back caption is fixed Thai and is not passed through Lang.
    auto *back = new QPushButton(QStringLiteral("กลับ"), this);
    back->setObjectName(QStringLiteral("btnUsageBack"));
    back->setAutoDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 1);
    layout->addWidget(back, 0, Qt::AlignLeft);
    // Only the row index is emitted, so the receiver must use labelCode on this page's model to
    // get the code.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &i) { emit rowClicked(i.row()); });
    connect(back, &QPushButton::clicked, this, &ProductUsagePage::backRequested);
}

ProductUsagePage::~ProductUsagePage() = default;

void ProductUsagePage::load(Database &db, const QString &code, const QString &name)
{
    m_title->setText(Lang::pick("รหัสสินค้า  ", "Product No.  ") + code + Lang::pick("   ชื่อสินค้า ", "   Product Name ")
                     + name);
    // The query takes no parameters: the list is the same for every product, and only the title
    // changes. The column captions are fixed Thai.
    m_model->load(
        db, QStringLiteral("SELECT how_no, how_type, how_to1, how_to2, how_to3, how_to4 FROM how ORDER BY how_no"), {},
        {QStringLiteral("รหัสใช้งาน"), QStringLiteral("ประเภทการใช้งาน"), QStringLiteral("วิธีใช้งาน (ระดับ 1)"),
         QStringLiteral("วิธีใช้งาน (ระดับ 2)"), QStringLiteral("วิธีใช้งาน (ระดับ 3)"), QStringLiteral("ความถี่ในการใช้งาน")});
}

QString ProductUsagePage::labelCode(int row) const
{
    return m_model->value(row, QStringLiteral("HOW_NO")).toString();
}
