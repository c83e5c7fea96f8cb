/*
 * Serves report rows to a grid in one of two modes: rows held whole in a shared ReportRows, or
 * rows read on demand from a RowPageSource. In source mode, rows sit in fixed-size blocks evicted
 * least-recently-used. rowCount() grows only as the view fetches (fetchMore, fetchTo), and edits
 * live in a separate map because blocks can be dropped and read again. rebuild() maps grid columns
 * to row fields through the ReportColumn list, and data() formats each value with its column's
 * mask and alignment. setColumns, setRows and setSource each reset the model.
 */
#include "rows/ReportRowsModel.h"

#include "core/AppContext.h"
#include "core/FormatFloat.h"
#include "rows/RowPageSource.h"

ReportRowsModel::ReportRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_rows(std::make_shared<ReportRows>())
{ }

void ReportRowsModel::setColumns(const QList<ReportColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    rebuild();
    endResetModel();
}

void ReportRowsModel::setRows(ReportRows rows)
{
    beginResetModel();
    // Dropping the source switches raw() and rowCount() to the held rows.
    dropSource();
    // A new shared block, so a printed list still holding the old rows keeps them.
    m_rows = std::make_shared<ReportRows>(std::move(rows));
    rebuild();
    endResetModel();
}

void ReportRowsModel::dropSource()
{
    m_source.reset();
    m_blocks.clear();
    m_last = -1;
    m_unreadable.clear();
    m_edits.clear();
    m_reached = 0;
    m_end = 0;
}

void ReportRowsModel::setBlocks(int blockRows, int keptBlocks)
{
    // At least one row per block and at least two blocks kept.
    m_blockRows = qMax(1, blockRows);
    m_keptBlocks = qMax(2, keptBlocks);
}

void ReportRowsModel::setSource(std::shared_ptr<RowPageSource> source, int firstRows)
{
    if (!source) {
        setRows(ReportRows());
        return;
    }
    // Read before anything changes: a failure leaves the grid as it was.
    const int count = source->rowCount();
    const int n = qMin(firstRows, count);
    ReportRows first;
    if (n > 0)
        first = source->page(0, n);
    ReportRows fields;
    fields.fields = source->fields();
    beginResetModel();
    dropSource();
    // In source mode the shared block holds only the field names; the rows come from the blocks.
    m_rows = std::make_shared<ReportRows>(std::move(fields));
    m_source = std::move(source);
    // A listing that has fewer rows than it counted (changed since) ends where it ends.
    const int got = first.rowCount();
    // For example, count 1000 with firstRows 200: if the page gives only 150 rows, the end is 150;
    // if it gives all 200, the end stays at 1000.
    m_end = got < n ? got : count;
    m_reached = got;
    // Splits the first page into blocks. With 100 rows per block and 250 read from 1000, blocks 0
    // and 1 are whole, but block 2 holds 50 of its 100 and is completed later by read().
    for (int at = 0; at < got; at += m_blockRows) {
        Block b;
        b.index = at / m_blockRows;
        b.rows = first.rows.mid(at, m_blockRows);
        b.whole = b.rows.size() >= blockLength(b.index);
        b.used = ++m_tick;
        m_blocks.push_back(std::move(b));
    }
    // Only the last m_keptBlocks are kept; the lowest-numbered blocks go first.
    while (int(m_blocks.size()) > m_keptBlocks)
        m_blocks.erase(m_blocks.begin());
    rebuild();
    endResetModel();
}

int ReportRowsModel::blockLength(int index) const
{
    // For example, with m_end 250 and 100 rows per block, block 2 has length 50 and block 3 has 0.
    return qBound(0, m_end - index * m_blockRows, m_blockRows);
}

// Const but changes the mutable cache. It finds the block or reads it, evicting one when full, and
// completes a partial block. A failing page() throws through to the caller.
ReportRowsModel::Block &ReportRowsModel::read(int index) const
{
    int at = -1;
    for (int i = 0; i < int(m_blocks.size()) && at < 0; ++i) {
        if (m_blocks[i].index == index)
            at = i;
    }
    if (at < 0) {
        if (int(m_blocks.size()) >= m_keptBlocks) {
            // The least recently used block goes.
            int oldest = 0;
            for (int i = 1; i < int(m_blocks.size()); ++i) {
                if (m_blocks[i].used < m_blocks[oldest].used)
                    oldest = i;
            }
            // Swapping with the back removes it without shifting; the order of m_blocks carries no
            // meaning.
            std::swap(m_blocks[oldest], m_blocks.back());
            m_blocks.pop_back();
        }
        ReportRows rows = m_source->page(index * m_blockRows, blockLength(index));
        Block b;
        b.index = index;
        b.rows = std::move(rows.rows);
        // Marked whole even when the page gave fewer rows than asked; reach() takes such a short
        // count as the end of the listing.
        b.whole = true;
        m_blocks.push_back(std::move(b));
        at = int(m_blocks.size()) - 1;
    } else if (!m_blocks[at].whole) {
        Block &b = m_blocks[at];
        const int held = int(b.rows.size());
        // Only the rows after those already held are read.
        ReportRows more = m_source->page(index * m_blockRows + held, blockLength(index) - held);
        b.rows.append(std::move(more.rows));
        b.whole = true;
    }
    m_last = at;
    m_blocks[at].used = ++m_tick;
    return m_blocks[at];
}

const ReportRowsModel::Block *ReportRowsModel::blockOf(int row) const
{
    // Rows the view has not reached yet are never served.
    if (!m_source || row < 0 || row >= m_reached)
        return nullptr;
    const int index = row / m_blockRows;
    const int in = row - index * m_blockRows;
    // A fast path on the block used last, which painting hits for neighbouring cells.
    if (m_last >= 0 && m_last < int(m_blocks.size()) && m_blocks[m_last].index == index
        && in < m_blocks[m_last].rows.size()) {
        m_blocks[m_last].used = ++m_tick;
        return &m_blocks[m_last];
    }
    for (int i = 0; i < int(m_blocks.size()); ++i) {
        Block &b = m_blocks[i];
        // A partial block serves a row only if it already holds it; otherwise the search falls
        // through to read(), which completes that block.
        if (b.index == index && (b.whole || in < b.rows.size())) {
            m_last = i;
            b.used = ++m_tick;
            // A whole block that is short (the listing shrank) gives no row, so the cell is empty.
            return in < b.rows.size() ? &b : nullptr;
        }
    }
    // A block whose read failed is not retried while painting, until reach() clears the set.
    if (m_unreadable.contains(index))
        return nullptr;
    try {
        const Block &b = read(index);
        return in < b.rows.size() ? &b : nullptr;
    } catch (const std::exception &) {
        // Painting goes on with empty cells; reading on (Page Down, Ctrl+End) shows the failure.
        m_unreadable.insert(index);
        return nullptr;
    }
}

void ReportRowsModel::reach(int row)
{
    // Explicit navigation retries failed blocks and lets a read failure reach the caller.
    m_unreadable.clear();
    const int index = row / m_blockRows;
    const Block &b = read(index);
    const int got = int(b.rows.size());
    if (got >= blockLength(index))
        return;
    // The listing ends before its count (rows removed since it was counted): find its last
    // block, halving between the last block known to hold rows and the first known empty.
    if (got > 0 || index == 0) {
        m_end = index * m_blockRows + got;
        return;
    }
    // Starts from the highest cached non-empty block below this one (-1 when none). Each read may
    // evict blocks or throw, and when no block holds rows the end becomes 0.
    int empty = index;
    int full = -1;
    for (const Block &k : m_blocks) {
        if (!k.rows.isEmpty() && k.index < empty)
            full = qMax(full, k.index);
    }
    while (empty - full > 1) {
        const int mid = (full + empty) / 2;
        if (read(mid).rows.isEmpty())
            empty = mid;
        else
            full = mid;
    }
    m_end = full < 0 ? 0 : full * m_blockRows + int(read(full).rows.size());
}

void ReportRowsModel::setReached(int rows)
{
    // Views are told only about the rows gained or lost between the old and new reached counts.
    if (rows > m_reached) {
        beginInsertRows(QModelIndex(), m_reached, rows - 1);
        m_reached = rows;
        endInsertRows();
    } else if (rows < m_reached) {
        beginRemoveRows(QModelIndex(), rows, m_reached - 1);
        m_reached = rows;
        endRemoveRows();
    }
}

int ReportRowsModel::totalRows() const
{
    return m_source ? m_end : m_rows->rowCount();
}

bool ReportRowsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_source && m_reached < m_end;
}

void ReportRowsModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Reaching the last target row may shorten m_end, so the count is clamped again after it.
    const int target = qMin(m_reached + m_fetchRows, m_end);
    reach(target - 1);
    setReached(qMin(target, m_end));
}

void ReportRowsModel::fetchTo(int row)
{
    if (!canFetchMore(QModelIndex()))
        return;
    // A negative row means the end of the listing, as for Ctrl+End.
    const int last = row < 0 ? m_end - 1 : qMin(row, m_end - 1);
    // Rows already reached need no read.
    if (last < m_reached)
        return;
    reach(last);
    setReached(qMin(last + 1, m_end));
}

void ReportRowsModel::clear()
{
    // Keeping the field names keeps the columns and captions; setRows() also drops any source.
    ReportRows empty;
    empty.fields = m_rows->fields;
    setRows(std::move(empty));
}

QVariant ReportRowsModel::raw(int row, int column) const
{
    if (!m_source)
        return m_rows->value(row, column);
    if (column < 0)
        return {};
    // Edits are looked up before the blocks, so an edit outlives the eviction of its block.
    if (!m_edits.isEmpty()) {
        const auto edited = m_edits.constFind(qMakePair(row, column));
        if (edited != m_edits.cend())
            return *edited;
    }
    const Block *b = blockOf(row);
    if (!b)
        return {};
    // Position of the row inside its block.
    const QVariantList &r = b->rows.at(row - b->index * m_blockRows);
    return column < r.size() ? r.at(column) : QVariant();
}

QVariantList ReportRowsModel::row(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    if (!m_source)
        return m_rows->rows.at(row);
    QVariantList out;
    out.reserve(m_rows->fields.size());
    for (int c = 0; c < m_rows->fields.size(); ++c)
        out << raw(row, c);
    return out;
}

QVariant ReportRowsModel::value(int row, const QString &field) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return raw(row, m_rows->field(field));
}

void ReportRowsModel::setValue(int row, const QString &field, const QVariant &value)
{
    const int f = m_rows->field(field);
    if (f < 0 || row < 0 || row >= rowCount())
        return;
    // In source mode the edit is kept beside the blocks. Held rows are changed in the shared block
    // itself, which anything else holding that block also sees.
    if (m_source)
        m_edits.insert(qMakePair(row, f), value);
    else
        m_rows->rows[row][f] = value;
    const int c = columnOf(field);
    // Signalled only when the field is shown in the grid.
    if (c >= 0)
        emit dataChanged(index(row, c), index(row, c));
}

int ReportRowsModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_shown.size(); ++i) {
        const int f = m_shown.at(i).field;
        // A configured column whose field is not among the rows has -1 and never matches.
        if (f >= 0 && m_rows->fields.at(f).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ReportRowsModel::setLanguage(const QString &language)
{
    m_language = language;
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

void ReportRowsModel::rebuild()
{
    m_shown.clear();
    // Without configured columns every field is shown in row order, captioned by its name.
    // Otherwise columns follow m_columns, hidden ones skipped, and a field not found gives -1,
    // whose cells stay empty.
    if (m_columns.isEmpty()) {
        for (int f = 0; f < m_rows->fields.size(); ++f)
            m_shown << Shown{f, -1};
        return;
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_columns.at(i).hidden)
            m_shown << Shown{m_rows->field(m_columns.at(i).field), i};
    }
}

int ReportRowsModel::rowCount(const QModelIndex &parent) const
{
    // In source mode only the reached rows count, so the view grows through fetchMore().
    return parent.isValid() ? 0 : m_source ? m_reached : m_rows->rowCount();
}

int ReportRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QString ReportRowsModel::display(const QVariant &value, const QString &mask)
{
    // A mask applies only to values that convert to a double; other text, such as "abc", is shown
    // unmasked.
    if (!value.isValid() || value.isNull())
        return QString();
    if (mask.isEmpty())
        return value.toString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    return FormatFloat(mask, d);
}

QVariant ReportRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_shown.size())
        return {};
    const Shown &s = m_shown.at(index.column());
    const QVariant raw = this->raw(index.row(), s.field);
    const ReportColumn *c = s.column >= 0 ? &m_columns.at(s.column) : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return display(raw, c ? c->mask : QString());
    case Qt::EditRole:
        return raw;
    case Qt::TextAlignmentRole:
        // Vertical centring is always added to the column's alignment.
        return int((c ? c->align : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_shown.size())
        return {};
    const Shown &s = m_shown.at(section);
    if (s.column >= 0) {
        // An empty model language falls back to the screen language, read anew at each call.
        const QString language = m_language.isEmpty() ? AppContext::instance().screenLanguage : m_language;
        return m_columns.at(s.column).caption(language);
    }
    // Without a configured column the raw field name is the caption.
    return s.field >= 0 ? m_rows->fields.at(s.field) : QString();
}
