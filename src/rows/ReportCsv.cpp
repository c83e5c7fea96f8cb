#include "rows/ReportCsv.h"

#include "core/AppContext.h"
#include "core/CsvWriter.h"
#include "core/Paths.h"
#include "rows/ReportRows.h"
#include "rows/RowPageSource.h"

#include <QDir>
#include <QFileInfo>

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

Writer::Writer(const QString &path, const QStringList &rowFields, const QStringList &fields)
{
    if (fields.isEmpty()) {
        for (int i = 0; i < rowFields.size(); ++i)
            m_columns << i;
    } else {
        for (const QString &f : fields) {
            int c = -1;
            for (int i = 0; i < rowFields.size() && c < 0; ++i) {
                if (rowFields.at(i).compare(f, Qt::CaseInsensitive) == 0)
                    c = i;
            }
            m_columns << c;
        }
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_out = std::make_unique<CsvStream>(path);
    for (int c : std::as_const(m_columns))
        m_out->add(c >= 0 ? rowFields.at(c) : QString());
    m_out->endLine();
}

Writer::~Writer() = default;

void Writer::add(const QVariantList &row)
{
    for (int c : std::as_const(m_columns)) {
        const QVariant v = c >= 0 && c < row.size() ? row.at(c) : QVariant();
        // Raw values: a number as the shortest text that reads back as it (15 digits); an
        // empty column is empty whatever type the engine gives its NULL.
        if (v.isNull())
            m_out->add(QString());
        else if (v.typeId() == QMetaType::Double)
            m_out->add(QString::number(v.toDouble(), 'g', 15));
        else
            m_out->add(v.toString());
    }
    m_out->endLine();
}

bool Writer::finish()
{
    return m_out->finish();
}

bool save(const ReportRows &rows, const QString &path, const QStringList &fields)
{
    Writer out(path, rows.fields, fields);
    for (const QVariantList &row : rows.rows)
        out.add(row);
    return out.finish();
}

bool save(RowPageSource &source, const QString &path, const QStringList &fields)
{
    Writer out(path, source.fields(), fields);
    source.each([&out](const QVariantList &row) { out.add(row); });
    return out.finish();
}

} // namespace ReportCsv
