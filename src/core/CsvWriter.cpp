/*
 * Writes query results, model contents or streamed rows as quoted-value CSV files through
 * QSaveFile, then reports the outcome through Prompter. The two SaveDatasetAsCsv overloads build
 * the whole text in memory with quotedLine and hand it to writeLines. CsvStream instead appends
 * quoted bytes to a buffer that is written to the QSaveFile each time it reaches 1 MiB. In every
 * case the target is replaced only by commit, and showNoData or showOutcome gives the one closing
 * message.
 */
#include "core/CsvWriter.h"

#include "core/Lang.h"
#include "core/Prompter.h"

#include <QAbstractItemModel>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

QString lineBreak()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

// Every value is wrapped in single quotes with any inner quote doubled: O'Neil becomes 'O''Neil'.
QString quotedLine(const QStringList &values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString &v : values)
        quoted << u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
    return quoted.join(u',') + lineBreak();
}

void showNoData()
{
    Prompter::instance().info(
        Lang::pick(QStringLiteral("ไม่มีรายการ..."), QStringLiteral("No Data..."), QStringLiteral("No Data...")));
}

void showOutcome(const QString &fileName, bool ok)
{
    if (ok) {
        Prompter::instance().info(Lang::pick(QStringLiteral("บันทึกลงแฟ้ม  ") + fileName + QStringLiteral(" สำเร็จ..."),
                                             QStringLiteral("Save  ") + fileName + QStringLiteral(" OK..."),
                                             QStringLiteral("ບິນທຄກລງແັ້ມ  ") + fileName + QStringLiteral("ສຳເຮ໊ຂ...")));
    } else {
        Prompter::instance().info(Lang::pick(QStringLiteral("ไม่สามารถดำเนิการได้..."),
                                             QStringLiteral(" File not save..."),
                                             QStringLiteral(" ໄມ່ສາມາຮຸດຳເນຶນກາຮໄດ້...")));
    }
}

// Writes the lines through a temporary file and shows the outcome.
bool writeLines(const QString &fileName, const QString &content)
{
    QSaveFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bytes = content.toUtf8();
        ok = file.write(bytes) == bytes.size();
        // A short write cancels, so commit never renames an incomplete temporary file over the
        // target.
        ok = ok ? file.commit() : (file.cancelWriting(), false);
    }
    showOutcome(fileName, ok);
    return ok;
}

QString valueText(const QVariant &v)
{
    // A NULL and an empty text both become '' in the file.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

bool SaveDatasetAsCsv(const QString &fileName, QSqlQuery &query)
{
    bool hasRow = false;
    if (query.isActive() && query.isSelect()) {
        // A query not yet read is advanced with next(), which also works on a forward-only query;
        // one already read is moved back with first().
        if (query.at() == QSql::BeforeFirstRow)
            hasRow = query.next();
        else
            hasRow = query.first();
    }
    if (!hasRow) {
        showNoData();
        return false;
    }
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    QString content = quotedLine(names);
    // A do-while is used because the first row is already current.
    do {
        QStringList values;
        for (int i = 0; i < record.count(); ++i)
            values << valueText(query.value(i));
        content += quotedLine(values);
    } while (query.next());
    return writeLines(fileName, content);
}

bool SaveDatasetAsCsv(const QString &fileName, QAbstractItemModel &model)
{
    // A model that loads in batches reports only the loaded batches in rowCount, so every batch is
    // fetched first.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    if (rows == 0) {
        showNoData();
        return false;
    }
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QString content = quotedLine(names);
    for (int r = 0; r < rows; ++r) {
        QStringList values;
        for (int c = 0; c < columns; ++c)
            values << valueText(model.data(model.index(r, c), Qt::DisplayRole));
        content += quotedLine(values);
    }
    return writeLines(fileName, content);
}

CsvStream::CsvStream(const QString &fileName)
    : m_fileName(fileName)
    , m_file(new QSaveFile(fileName))
{
    // A failed open leaves m_ok false; every later write is then skipped, and finish cancels.
    m_ok = m_file->open(QIODevice::WriteOnly);
    m_buffer.reserve(1 << 20);
}

CsvStream::~CsvStream()
{
    // Discards the temporary file when the stream is destroyed without finish having committed it.
    if (m_file->isOpen())
        m_file->cancelWriting();
    delete m_file;
}

void CsvStream::add(const QString &value)
{
    if (m_lineStarted)
        m_buffer += ',';
    m_lineStarted = true;
    m_buffer += '\'';
    if (value.contains(u'\'')) {
        // m_value keeps its storage between calls, so doubling the quotes needs no new string each
        // time.
        m_value = value;
        m_value.replace(u'\'', QStringLiteral("''"));
        m_buffer += m_value.toUtf8();
    } else {
        m_buffer += value.toUtf8();
    }
    m_buffer += '\'';
}

void CsvStream::addUtf8(QByteArrayView value)
{
    // Room for the separator, the quotes and every byte doubled, then cut to what was written.
    const qsizetype at = m_buffer.size();
    // For a'b (3 bytes) this reserves 9 bytes, writes ,'a''b' (7 bytes) when the line has already
    // started, and the resize at the end drops the 2 spare bytes.
    m_buffer.resize(at + 2 * value.size() + 3);
    char *out = m_buffer.data() + at;
    if (m_lineStarted)
        *out++ = ',';
    m_lineStarted = true;
    *out++ = '\'';
    // A quote is one byte in UTF-8 and never part of another character.
    for (const char c : value) {
        *out++ = c;
        if (c == '\'')
            *out++ = '\'';
    }
    *out++ = '\'';
    m_buffer.resize(out - m_buffer.constData());
}

void CsvStream::endLine()
{
    m_buffer += lineBreak().toUtf8();
    m_lineStarted = false;
    ++m_lines;
    // The buffer is written out once it reaches 1 MiB, so memory stays near one buffer however
    // long the listing is.
    if (m_buffer.size() >= (1 << 20))
        flush();
}

void CsvStream::flush()
{
    if (m_ok && !m_buffer.isEmpty())
        m_ok = m_file->write(m_buffer) == m_buffer.size();
    // The buffer is cleared even after a failed write, so it does not keep growing once m_ok is
    // false.
    m_buffer.clear();
}

bool CsvStream::finish()
{
    // A single line holds only the field names, so a listing with no data rows writes nothing.
    if (m_lines <= 1) {
        m_file->cancelWriting();
        showNoData();
        return false;
    }
    flush();
    const bool ok = m_ok ? m_file->commit() : (m_file->cancelWriting(), false);
    showOutcome(m_fileName, ok);
    return ok;
}
