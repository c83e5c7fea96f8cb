// How long a counter waits when its server connection was cut: the first statement after the
// cut finds the connection gone, the Database opens a new one (connect, session settings,
// the old session ended), prepares the statement again and runs it. Beside it the same
// statement on a live connection.
//
//   scripts/pg-cluster build/bench/rankha_bench_reconnect [gbench flags]
//
// Needs a server: RANKHA_BENCH_PG (a postgresql:// URI), or inside pg_virtualenv (PGHOST and
// PGPORT set) postgresql:///postgres. The cut (pg_terminate_backend from a second connection,
// then waiting until the session is gone) is outside the timed part.

#include "core/Database.h"
#include "core/SqlStatement.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

QString serverUri()
{
    QString uri = qEnvironmentVariable("RANKHA_BENCH_PG");
    if (uri.isEmpty() && qEnvironmentVariableIsSet("PGHOST") && qEnvironmentVariableIsSet("PGPORT"))
        uri = QStringLiteral("postgresql:///%1").arg(qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres")));
    return uri;
}

const QString probeSql = QStringLiteral("SELECT count(*) FROM pg_class WHERE relkind = ?");

// Ends the session of `pid` and waits (bounded) until the server no longer lists it.
void cut(Database &admin, qint64 pid)
{
    admin.scalar(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{QStringLiteral("p"), pid}});
    for (int i = 0; i < 500; ++i) {
        if (admin
                .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = :p"),
                        {{QStringLiteral("p"), pid}})
                .toInt()
            == 0)
            return;
        QThread::msleep(2);
    }
}

void runProbe(SqlStatement &s)
{
    s.exec({QStringLiteral("r")});
    if (!s.next())
        std::abort();
    benchmark::DoNotOptimize(s.integer(0));
    s.finish();
}

void ReconnectAfterCut(benchmark::State &state)
{
    Database db(serverUri());
    Database admin(serverUri());
    QString error;
    if (!db.open(&error) || !admin.open(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    SqlStatement &probe = db.statement(probeSql);
    runProbe(probe);
    const int before = db.reconnects();
    for (auto _ : state) {
        state.PauseTiming();
        cut(admin, db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong());
        state.ResumeTiming();
        runProbe(probe);
    }
    if (db.reconnects() - before != int(state.iterations()))
        state.SkipWithError("a cut went unnoticed");
}

void StatementOnLiveConnection(benchmark::State &state)
{
    Database db(serverUri());
    QString error;
    if (!db.open(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    SqlStatement &probe = db.statement(probeSql);
    for (auto _ : state)
        runProbe(probe);
}

// For comparison: a new Database opened on the server and the same statement run once (what a
// window does when it opens; it also looks up the indexes).
void OpenNewConnection(benchmark::State &state)
{
    for (auto _ : state) {
        Database db(serverUri());
        QString error;
        if (!db.open(&error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        runProbe(db.statement(probeSql));
    }
}

BENCHMARK(ReconnectAfterCut)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenNewConnection)->Unit(benchmark::kMillisecond);
BENCHMARK(StatementOnLiveConnection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (serverUri().isEmpty()) {
        std::fprintf(stderr, "no server: set RANKHA_BENCH_PG or run under scripts/pg-cluster\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
