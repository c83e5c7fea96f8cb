#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class CsvStream;
class RowPageSource;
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
// The same from a page source, its rows written as the listing reads them (one statement,
// no row kept).
bool save(RowPageSource &source, const QString &path, const QStringList &fields = {});

// The file of save(), written one row at a time: the names line when made, then each row added.
class Writer
{
public:
    // `rowFields` names the values of the rows to come; `fields` chooses and orders the columns.
    Writer(const QString &path, const QStringList &rowFields, const QStringList &fields = {});
    ~Writer();
    void add(const QVariantList &row);
    bool finish();

    // One value as add() writes it: a number as the shortest text that reads back as it (15
    // digits), an empty column empty whatever type the engine gives its NULL.
    void addValue(const QVariant &value);

private:
    void addNumber(double value);
    void addText(QStringView text);

    std::unique_ptr<CsvStream> m_out;
    QList<int> m_columns;
    QByteArray m_text; // a value's UTF-8, kept between values
};

} // namespace ReportCsv
