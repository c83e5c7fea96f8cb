/*
 * Builds a private PostgreSQL cluster for one test in a temporary folder. The constructor finds
 * initdb and pg_ctl, initialises a data folder with a trust-authenticated superuser, picks a free
 * loopback port and starts the server. At the first failure it records the reason in m_whyNot and
 * leaves m_ready false. Every tool call goes through run, which wraps the command in runuser when
 * the process is root. start and stop drive pg_ctl against the same data folder and port and keep
 * m_running current, so the destructor stops only a server that is up.
 */
#include "OwnCluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

// A loopback port nothing listens on now.
int freePort()
{
    // Binding to port 0 makes the kernel pick an unused port, which getsockname then reads back;
    // any failure along the way yields 0.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t length = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    // The socket is closed before returning so the server can bind the port itself; the
    // constructor treats 0 as no port found.
    return port;
}

// The folder of initdb and pg_ctl: on the PATH, or the newest of the packaged versions.
QString toolFolder()
{
    // Both tools must be on the PATH; canonicalFilePath resolves symlinks, so the folder returned
    // is where pg_ctl really is, and run builds each tool path from it.
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
    if (!onPath.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("initdb")).isEmpty())
        return QFileInfo(QFileInfo(onPath).canonicalFilePath()).absolutePath();
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Sorts numerically and descending, so 16 comes before 9, which a sort by name would reverse;
    // names that are not numbers convert to 0 and come last.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : names) {
        const QString bin = versions.filePath(v + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) && QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return QString();
}

} // namespace

// Each step needs the one before it: the folder must belong to the right user before initdb, and
// the port must exist before start.
OwnCluster::OwnCluster()
{
    m_bin = toolFolder();
    if (m_bin.isEmpty()) {
        m_whyNot = QStringLiteral("initdb and pg_ctl were not found (package postgresql)");
        return;
    }
    if (!m_dir.isValid()) {
        m_whyNot = QStringLiteral("no temporary folder");
        return;
    }
    // The server refuses to run as root: it runs as postgres, in a folder of its own.
    m_asPostgres = ::geteuid() == 0;
    m_data = m_dir.filePath(QStringLiteral("data"));
    if (m_asPostgres) {
        QProcess chown;
        // The trailing colon in "postgres:" also sets the group to that user's login group.
        chown.start(QStringLiteral("chown"), {QStringLiteral("postgres:"), m_dir.path()});
        if (!chown.waitForFinished(10000) || chown.exitCode() != 0) {
            m_whyNot = QStringLiteral("cannot hand the cluster folder to the postgres user");
            return;
        }
        // Gives the owner full access, others read and search, and the group nothing.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    QString output;
    // The superuser is rankha and authentication is trust, which is why uri carries no password;
    // the encoding and locale are fixed rather than taken from the host, and --no-sync skips
    // flushing files to disk.
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-U"), QStringLiteral("rankha"), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
              QStringLiteral("--no-sync")},
             &output)) {
        m_whyNot = QStringLiteral("initdb failed: ") + output;
        return;
    }
    m_port = freePort();
    if (m_port == 0) {
        m_whyNot = QStringLiteral("no free loopback port");
        return;
    }
    m_ready = start();
}

OwnCluster::~OwnCluster()
{
    if (m_running)
        stop();
}

// Returns true only when the tool finishes within 60 s, exits normally and with code 0; output
// receives the merged stdout and stderr even on failure, which callers put into m_whyNot.
bool OwnCluster::run(const QString &tool, const QStringList &arguments, QString *output) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QString program = m_bin + QLatin1Char('/') + tool;
    QStringList args = arguments;
    // Prepending in reverse order produces runuser -u postgres -- <m_bin>/<tool> followed by the
    // original arguments.
    if (m_asPostgres) {
        args.prepend(program);
        args.prepend(QStringLiteral("--"));
        args.prepend(QStringLiteral("postgres"));
        args.prepend(QStringLiteral("-u"));
        program = QStringLiteral("runuser");
    }
    p.start(program, args);
    const bool finished = p.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool OwnCluster::start()
{
    QString output;
    // The server listens only on loopback at m_port, puts its socket file in the temporary folder,
    // skips fsync and allows 40 connections; %1 takes the port and %2 the folder.
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories=%2"
                                           " -c fsync=off -c max_connections=40")
                                .arg(m_port)
                                .arg(m_dir.path());
    // -w with -t 60 makes pg_ctl wait up to 60 s until the server accepts connections; the server
    // log goes to server.log in the temporary folder.
    m_running = run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), m_data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                     m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                     QStringLiteral("60"), QStringLiteral("start")},
                    &output);
    if (!m_running)
        m_whyNot = QStringLiteral("pg_ctl start failed: ") + output;
    return m_running;
}

bool OwnCluster::stop()
{
    // m_running stays true when pg_ctl fails, so the destructor tries again.
    const bool stopped =
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
                                       QStringLiteral("-w"), QStringLiteral("stop")});
    if (stopped)
        m_running = false;
    return stopped;
}

QString OwnCluster::uri(const QString &database) const
{
    return QStringLiteral("postgresql://rankha@127.0.0.1:%1/%2").arg(m_port).arg(database);
}

QString OwnCluster::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}
