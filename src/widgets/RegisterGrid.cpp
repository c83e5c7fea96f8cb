/*
 * Shows the rows of one query in a read-only table where a single whole row can be selected, and
 * reports the code of the row the user moves to through codeChosen. load() and selectCode() set
 * m_selecting around their own changes of the current row, so the currentRowChanged handler stays
 * silent for them and speaks only for user moves.
 */
#include "widgets/RegisterGrid.h"

#include "rows/RegisterRowsModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>

RegisterGrid::RegisterGrid(const QString &codeField, QWidget *parent)
    : QTableView(parent)
    , m_model(new RegisterRowsModel(this))
    , m_codeField(codeField)
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // Reacts to mouse and keyboard moves alike; an invalid current index reports nothing.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_selecting || !current.isValid())
            return;
        emit codeChosen(m_model->value(current.row(), m_codeField).toString());
    });
}

void RegisterGrid::load(Database &db, const QString &sql, const QStringList &headers, const QVariantMap &binds)
{
    m_selecting = true;
    // Reloading the model can move the current row, which is why m_selecting is raised before this
    // call.
    m_model->load(db, sql, binds, headers);
    // Columns sized to their contents so that codes and amounts show whole.
    resizeColumnsToContents();
    m_selecting = false;
}

void RegisterGrid::selectCode(const QString &code)
{
    // The column is looked up once by name; when no row matches the code, the selection stays as
    // it was and nothing is reported.
    const int column = m_model->fieldIndex(m_codeField);
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->value(r, column).toString() == code) {
            m_selecting = true;
            setCurrentIndex(m_model->index(r, 0));
            scrollTo(m_model->index(r, 0));
            m_selecting = false;
            return;
        }
    }
}
