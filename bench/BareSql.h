/*
 * Wraps one prepared SQLite statement so a benchmark can prepare it once, bind text or double
 * parameters by index, then step and reset it for each run. bareExec runs one-off SQL. A failed
 * prepare, a failed bareExec, or a write that does not finish throws std::runtime_error carrying
 * SQLite's message.
 */
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

// The bare-SQL side of the benchmarks: statements prepared once through the SQLite C API.
struct Stmt
{
    sqlite3_stmt *s = nullptr;
    Stmt(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string can be bound and dropped
    // before the step.
    void text(int i, const std::string &v) { sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT); }
    void real(int i, double v) { sqlite3_bind_double(s, i, v); }
    bool row() { return sqlite3_step(s) == SQLITE_ROW; }
    // Steps a write through to SQLITE_DONE, then resets so the same statement can be bound again.
    // A failed step throws before the reset happens.
    void done()
    {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errstr(rc));
        sqlite3_reset(s);
    }
    void reset() { sqlite3_reset(s); }
    std::string column(int i) const
    {
        const unsigned char *t = sqlite3_column_text(s, i);
        return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
    }
};

inline void bareExec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}
