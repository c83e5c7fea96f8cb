#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

// A roll printer on the far side of a connection, run on a thread of its own: it keeps every
// byte it is sent and answers the status questions (DLE EOT n) with the bytes it is given.
struct PrinterState
{
    int printer = 0x12; // DLE EOT 1: fixed bits only, on line
    int cause = 0x12; // DLE EOT 2
    int paper = 0x12; // DLE EOT 4: paper present
    bool answers = true;
    bool reads = true; // false: takes nothing (a printer that has stopped)
};

class FakePrinter
{
public:
    ~FakePrinter() { stop(); }

    QByteArray received()
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    // Waits until `n` bytes came or the connection closed (at most waitMs).
    QByteArray waitFor(qsizetype n, int waitMs = 5000)
    {
        for (int t = 0; t < waitMs; t += 10) {
            {
                std::lock_guard lock(m_mutex);
                if (m_received.size() >= n || m_closed)
                    return m_received;
            }
            ::usleep(10000);
        }
        return received();
    }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

protected:
    // Serves fd until it closes or stop(); accept first when listening.
    void serve(int fd, PrinterState state, bool listening)
    {
        m_thread = std::thread([this, fd, state, listening] {
            int conn = fd;
            if (listening) {
                conn = -1;
                pollfd p{fd, POLLIN, 0};
                while (!m_stop && conn < 0) {
                    if (::poll(&p, 1, 50) > 0)
                        conn = ::accept(fd, nullptr, nullptr);
                }
            }
            while (!m_stop && conn >= 0) {
                if (!state.reads) {
                    ::usleep(20000);
                    continue;
                }
                pollfd p{conn, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0)
                    continue;
                char buf[65536];
                const ssize_t n = ::read(conn, buf, sizeof buf);
                if (n <= 0)
                    break;
                std::lock_guard lock(m_mutex);
                const qsizetype before = m_received.size();
                m_received.append(buf, n);
                // Answer every complete status question that has arrived.
                for (qsizetype i = std::max<qsizetype>(0, before - 2); i + 2 < m_received.size(); ++i) {
                    if (m_received.at(i) == 0x10 && m_received.at(i + 1) == 0x04 && state.answers) {
                        const int q = m_received.at(i + 2);
                        const char a = char(q == 1 ? state.printer : q == 2 ? state.cause : state.paper);
                        (void)!::write(conn, &a, 1);
                    }
                }
            }
            std::lock_guard lock(m_mutex);
            m_closed = true;
            if (listening && conn >= 0)
                ::close(conn);
        });
    }

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    QByteArray m_received;
    bool m_closed = false;
};

// A printer on the network: listens on 127.0.0.1 at a free port.
class FakeNetworkPrinter : public FakePrinter
{
public:
    explicit FakeNetworkPrinter(PrinterState state = PrinterState())
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
            || ::listen(m_listen, 4) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &length) != 0)
            return;
        m_port = ntohs(a.sin_port);
        serve(m_listen, state, true);
    }
    ~FakeNetworkPrinter()
    {
        stop();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    int port() const { return m_port; }

private:
    int m_listen = -1;
    int m_port = 0;
};

// A printer on a serial line: a pseudo-terminal whose device side the program opens.
class FakeSerialPrinter : public FakePrinter
{
public:
    explicit FakeSerialPrinter(PrinterState state = PrinterState())
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        const char *name = ptsname(m_master);
        if (!name)
            return;
        m_path = QString::fromLocal8Bit(name);
        // Kept open so that the line stays up between the program's opens, and raw so that
        // no byte is changed on the way.
        m_device = ::open(name, O_RDWR | O_NOCTTY);
        termios t{};
        if (m_device >= 0 && tcgetattr(m_device, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(m_device, TCSANOW, &t);
        }
        serve(m_master, state, false);
    }
    ~FakeSerialPrinter()
    {
        stop();
        if (m_device >= 0)
            ::close(m_device);
        if (m_master >= 0)
            ::close(m_master);
    }
    bool isValid() const { return m_master >= 0 && m_device >= 0; }
    QString path() const { return m_path; }

private:
    int m_master = -1;
    int m_device = -1;
    QString m_path;
};
