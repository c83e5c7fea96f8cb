#include "rows/ReportCsv.h"

#include "core/AppContext.h"
#include "core/CsvWriter.h"
#include "core/Paths.h"
#include "rows/ReportRows.h"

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
    CsvStream out(path);
    for (int c : columns)
        out.add(c >= 0 ? rows.fields.at(c) : QString());
    out.endLine();
    for (const QVariantList &row : rows.rows) {
        for (int c : columns) {
            const QVariant v = c >= 0 && c < row.size() ? row.at(c) : QVariant();
            // Raw values: a number as the shortest text that reads back as it (15 digits); an
            // empty column is empty whatever type the engine gives its NULL.
            if (v.isNull())
                out.add(QString());
            else if (v.typeId() == QMetaType::Double)
                out.add(QString::number(v.toDouble(), 'g', 15));
            else
                out.add(v.toString());
        }
        out.endLine();
    }
    return out.finish();
}

} // namespace ReportCsv
