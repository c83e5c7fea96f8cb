#pragma once

#include <QString>
#include <QStringList>

struct ReportRows;

// A report's CSV file: one name per screen language, written into the program's CSV folder.
// A Lao screen writes the Lao name when there is one, else the English name: every language
// gets its file.
struct CsvFileName
{
    QString th;
    QString en;
    QString lo;

    // The name for a screen language ("0", "1", "2").
    QString nameFor(const QString &language) const;
    // The full path in the CSV folder for the screen language of AppContext.
    QString path() const;
};

namespace ReportCsv {

// Writes the rows with the program's CSV routine (its messages included): raw values (a number
// is 1234.5, never "1,234.50"), a first line of field names. `fields` chooses and orders the
// columns (empty: every field). The CSV folder is made when it is missing. True when written.
bool save(const ReportRows &rows, const QString &path, const QStringList &fields = {});

} // namespace ReportCsv
