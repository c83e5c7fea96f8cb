/*
 * Implements the init subcommand of rankha-admin. It parses the root, server, administrator and
 * language options, checks them through Installer, and reads the administrator password from
 * standard input or the terminal. It then creates either a local database under the root or a
 * PostgreSQL one. The byte buffers holding the password are overwritten after conversion, and the
 * password text is filled with NUL characters after installation. It exits with 2 for bad usage, 1
 * for any later failure and 0 on success.
 */
#include "InitCommand.h"

#include "core/Database.h"
#include "core/Installer.h"

#include <QFileInfo>

#include <cstdio>
#include <string>

#if defined(Q_OS_UNIX)
#include <termios.h>
#include <unistd.h>
#endif

namespace {

void printError(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

// One line from standard input without its line break; false at end of input before any text.
bool readLine(std::string *line)
{
    // Reads byte by byte. A trailing carriage return is removed, so a line ended by CR LF gives
    // the same text as one ended by LF.
    line->clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line->push_back(static_cast<char>(c));
    }
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return any;
}

bool stdinIsTerminal()
{
#if defined(Q_OS_UNIX)
    // On other systems standard input is never treated as a terminal, so the password is read as a
    // plain first line.
    return isatty(STDIN_FILENO) == 1;
#else
    return false;
#endif
}

// Asks at the terminal with echo switched off; the echo state is restored afterwards.
bool askHidden(const char *prompt, std::string *answer)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
#if defined(Q_OS_UNIX)
    termios saved{};
    const bool haveTerm = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveTerm) {
        // Echo is switched off, but ECHONL keeps the newline echoed so the cursor moves on after
        // the hidden answer. TCSAFLUSH discards input typed before the change.
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool ok = readLine(answer);
    if (haveTerm)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return ok;
#else
    return readLine(answer);
#endif
}

void wipe(std::string *s)
{
    // Writes through a volatile pointer so each zero byte is stored before the string is cleared.
    volatile char *p = s->data();
    for (size_t i = 0; i < s->size(); ++i)
        p[i] = 0;
    s->clear();
}

// The password, or an empty text with *problem set.
QString readPassword(QString *problem)
{
    std::string first;
    if (!stdinIsTerminal()) {
        // From a pipe or file only the first line is read, with no confirmation. An empty or
        // missing line is reported as a problem.
        readLine(&first);
        const QString pw = QString::fromUtf8(first.data(), static_cast<qsizetype>(first.size()));
        wipe(&first);
        if (pw.isEmpty())
            *problem = QStringLiteral("No password was given on standard input (first line).");
        return pw;
    }
    std::string second;
    askHidden("Administrator password: ", &first);
    askHidden("Administrator password (again): ", &second);
    // The comparison is taken before both copies are wiped. An empty answer is reported before a
    // mismatch.
    const bool same = first == second;
    const QString pw = QString::fromUtf8(first.data(), static_cast<qsizetype>(first.size()));
    wipe(&first);
    wipe(&second);
    if (pw.isEmpty()) {
        *problem = QStringLiteral("The password is empty.");
        return QString();
    }
    if (!same) {
        *problem = QStringLiteral("The two passwords differ.");
        return QString();
    }
    return pw;
}

} // namespace

QString initUsage()
{
    return QStringLiteral("Usage: rankha-admin init --root DIR --admin NAME [--language th|en|lo]\n"
                          "       rankha-admin init --server URI --admin NAME [--root DIR] [--language th|en|lo]\n"
                          "  Creates DIR/vorlak10/data.s3db with the delivered rows, the path files under\n"
                          "  DIR/ruvozera8/ and the program folders. With --server the tables, indexes and\n"
                          "  delivered rows go into the empty PostgreSQL database URI (postgresql://user@host/db)\n"
                          "  instead; with --root as well, app_provider.txt there names the server. The\n"
                          "  administrator's password is read from standard input (first line), or asked twice\n"
                          "  at the terminal. The server's own password comes from ~/.pgpass or PGPASSWORD.");
}

int runInitCommand(const QStringList &args)
{
    QString root;
    QString server;
    QString admin;
    // The stored language codes are 0 for th, 1 for en and 2 for lo, and th is the default.
    QString language = QStringLiteral("0");
    auto usage = [](const QString &why) {
        printError(why);
        printError(initUsage());
        return 2;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--root") && hasValue) {
            root = args.at(++i);
        } else if (a == QLatin1String("--server") && hasValue) {
            server = args.at(++i);
            if (!Database::isServerUri(server))
                return usage(QStringLiteral("--server needs a postgresql:// URI: %1").arg(server));
        } else if (a == QLatin1String("--admin") && hasValue) {
            admin = args.at(++i);
        } else if (a == QLatin1String("--language") && hasValue) {
            const QString v = args.at(++i);
            if (v == QLatin1String("th"))
                language = QStringLiteral("0");
            else if (v == QLatin1String("en"))
                language = QStringLiteral("1");
            else if (v == QLatin1String("lo"))
                language = QStringLiteral("2");
            else
                return usage(QStringLiteral("Unknown language: %1").arg(v));
        } else {
            return usage(QStringLiteral("Unexpected argument: %1").arg(a));
        }
    }
    if (root.isEmpty() && server.isEmpty())
        return usage(QStringLiteral("--root or --server is missing."));
    if (admin.trimmed().isEmpty())
        return usage(QStringLiteral("--admin is missing."));

    InstallOptions options;
    options.adminName = admin;
    options.language = language;
    options.serverUri = server;
    // Check the name before asking for a password that would then be thrown away.
    options.adminPassword = QStringLiteral("-");
    QString error = Installer::checkOptions(options);
    if (!error.isEmpty()) {
        printError(error);
        return 1;
    }
    options.adminPassword = readPassword(&error);
    if (options.adminPassword.isEmpty()) {
        printError(error);
        return 1;
    }
    // Without --root the tables go straight to the server. With --root, install runs under the
    // root, and the options still carry serverUri when --server was given as well.
    const bool ok = root.isEmpty() ? Installer::createServerDatabase(server, options, &error)
                                   : Installer::install(root, options, &error);
    options.adminPassword.fill(QLatin1Char('\0'));
    if (!ok) {
        printError(error);
        return 1;
    }
    // With a server the message names it through displayName. Otherwise it names the absolute path
    // of the local database file.
    if (!server.isEmpty()) {
        std::fputs(qPrintable(QStringLiteral("Shop created on %1\n").arg(Database::displayName(server))), stdout);
        return 0;
    }
    const QString db = QFileInfo(Installer::databasePathUnder(root)).absoluteFilePath();
    std::fputs(qPrintable(QStringLiteral("Database created: %1\n").arg(db)), stdout);
    return 0;
}
