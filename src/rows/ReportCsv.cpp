#include "rows/ReportCsv.h"

#include "core/AppContext.h"
#include "core/CsvWriter.h"
#include "core/Paths.h"
#include "rows/ReportRows.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFileInfo>

namespace {

// A view of the rows that shows raw values under field-name headers, for the CSV routine.
class RawView : public QAbstractTableModel
{
public:
    RawView(const ReportRows &rows, QList<int> columns) : m_rows(rows), m_columns(std::move(columns)) {}
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_rows.rowCount(); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_columns.size()); }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const QVariant v = m_rows.value(i.row(), m_columns.at(i.column()));
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return m_columns.at(s) >= 0 ? m_rows.fields.at(m_columns.at(s)) : QString();
    }

private:
    const ReportRows &m_rows;
    QList<int> m_columns;
};

} // namespace

QString CsvFileName::nameFor(const QString &language) const
{
    if (language == QLatin1String("1"))
        return en;
    if (language == QLatin1String("2"))
        return lo.isEmpty() ? en : lo;
    return th;
}

QString CsvFileName::path() const
{
    return QDir(Paths::csvFolder()).filePath(nameFor(AppContext::instance().screenLanguage));
}

namespace ReportCsv {

bool save(const ReportRows &rows, const QString &path, const QStringList &fields)
{
    QList<int> columns;
    if (fields.isEmpty()) {
        for (int i = 0; i < rows.fields.size(); ++i)
            columns << i;
    } else {
        for (const QString &f : fields)
            columns << rows.field(f);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    RawView view(rows, columns);
    return SaveDatasetAsCsv(path, view);
}

} // namespace ReportCsv
