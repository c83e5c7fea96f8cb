#pragma once

#include <QString>
#include <QTemporaryDir>

// A PostgreSQL cluster of a test's own on a loopback port, which the test stops and starts
// (the throwaway cluster of ./test is shared by a whole run and must stay up). Made with initdb
// and pg_ctl from the postgresql package; when they are missing, or the cluster cannot start,
// available() is false and whyNot() says why. Run by root, the server runs as the postgres user.
class OwnCluster
{
public:
    OwnCluster();
    ~OwnCluster(); // stops the server and removes its folder
    OwnCluster(const OwnCluster &) = delete;
    OwnCluster &operator=(const OwnCluster &) = delete;

    bool available() const { return m_ready; }
    QString whyNot() const { return m_whyNot; }

    // The server stopped at once, as by a power cut or a crash (pg_ctl stop -m immediate), and
    // started again; both wait until it is down or accepts connections.
    bool stop();
    bool start();

    int port() const { return m_port; }
    // postgresql://rankha@127.0.0.1:<port>/<database>; the role rankha is the superuser.
    QString uri(const QString &database = QStringLiteral("postgres")) const;
    // 127.0.0.1:<port>, as the program's messages name the server.
    QString address() const;

private:
    bool run(const QString &tool, const QStringList &arguments, QString *output = nullptr) const;

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_data;
    int m_port = 0;
    bool m_asPostgres = false;
    bool m_ready = false;
    bool m_running = false;
    QString m_whyNot;
};
