#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal standing in for the drawer's serial port. The test keeps the device side
// open too, so that it can read the line settings while the drawer code has the port open.
class DrawerPty
{
public:
    DrawerPty()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        const char *name = ptsname(m_master);
        if (!name)
            return;
        m_path = QString::fromLocal8Bit(name);
        m_device = ::open(name, O_RDWR | O_NOCTTY);
        // Start from settings unlike the drawer's, so that the check below means something.
        termios t{};
        if (m_device >= 0 && tcgetattr(m_device, &t) == 0) {
            cfmakeraw(&t);
            cfsetispeed(&t, B9600);
            cfsetospeed(&t, B9600);
            t.c_cflag &= ~CSIZE;
            t.c_cflag |= CS7 | PARENB | CSTOPB;
            tcsetattr(m_device, TCSANOW, &t);
        }
    }
    ~DrawerPty()
    {
        if (m_device >= 0)
            ::close(m_device);
        if (m_master >= 0)
            ::close(m_master);
    }
    bool isValid() const { return m_master >= 0 && m_device >= 0 && !m_path.isEmpty(); }
    QString path() const { return m_path; }

    // Everything the port has sent so far (waits a little for the first byte).
    QByteArray received(int waitMs = 300)
    {
        QByteArray out;
        pollfd p{m_master, POLLIN, 0};
        while (::poll(&p, 1, out.isEmpty() ? waitMs : 50) > 0 && (p.revents & POLLIN)) {
            char buf[64];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, int(n));
        }
        return out;
    }

    bool settings(termios &t) const { return tcgetattr(m_device, &t) == 0; }

private:
    int m_master = -1;
    int m_device = -1;
    QString m_path;
};
