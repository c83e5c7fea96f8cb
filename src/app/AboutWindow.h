#pragma once

#include <QDialog>

// Product banner, version, where the manual is, and "IP " followed by an address of this computer.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);

    // The first non-loopback IPv4 address, else the first non-loopback address, else 127.0.0.1.
    static QString localAddress();
    static QString ipLine() { return QStringLiteral("IP ") + localAddress(); }
};
