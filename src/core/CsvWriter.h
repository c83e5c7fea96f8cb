#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QSaveFile;

class QAbstractItemModel;
class QSqlQuery;

// Saves a result as a CSV file: a first line with the field names in field order, then one line
// per row; every name and value is written as text between single quotes (a quote inside is
// written twice, and a line break inside stays between the quotes, so each file reads back into
// the same columns), separated by ",", each line ending with the platform line break.
// The file is written in UTF-8 through a temporary file and renamed into place, replacing an
// existing file; a failure never leaves a half-written file.
//
// Messages in the screen language: no rows → "ไม่มีรายการ..." / "No Data..." and nothing is
// written; written → "บันทึกลงแฟ้ม  <name> สำเร็จ..." and its English and Lao forms; not written
// (a missing folder, no right to write, a full disk) → "ไม่สามารถดำเนิการได้..." and its forms.
// Gives true when the file was written.
//
// The query is read from its first row (it is moved back there when it has been read before
// and is not forward-only). The model is read completely (more rows are fetched while the
// model can fetch more); its field names are its horizontal header texts.
bool SaveDatasetAsCsv(const QString &fileName, QSqlQuery &query);
bool SaveDatasetAsCsv(const QString &fileName, QAbstractItemModel &model);

// The same file written line by line as the rows come, in UTF-8 through a temporary file, so
// that a long listing is never held a second time as text. add() one value after another,
// endLine() after each line (the first line holds the field names); finish() renames the file
// into place and shows the same messages as SaveDatasetAsCsv (no data lines: "No Data..." and
// nothing is written).
class CsvStream
{
public:
    explicit CsvStream(const QString &fileName);
    ~CsvStream();
    CsvStream(const CsvStream &) = delete;
    CsvStream &operator=(const CsvStream &) = delete;

    void add(const QString &value);
    // The same with the value already in UTF-8 (numbers and texts formatted by the caller).
    void addUtf8(QByteArrayView value);
    void endLine();
    bool finish();

private:
    void flush();

    QString m_fileName;
    QSaveFile *m_file;
    QByteArray m_buffer;
    QString m_value;
    bool m_ok = false;
    bool m_lineStarted = false;
    qint64 m_lines = 0;
};
