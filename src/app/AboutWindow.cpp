/*
 * Builds a dialog that stacks, from top to bottom, a larger bold banner in the screen language,
 * the version, where the manual was found, the host name, an IP line and an OK button that accepts
 * the dialog. The version, manual and IP labels get object names so they can be looked up by name.
 * localAddress chooses which address the IP line shows by walking the interface addresses once.
 */
#include "AboutWindow.h"

#include "MenuTable.h"
#include "core/AppContext.h"
#include "core/Lang.h"
#include "help/ManualLibrary.h"

#include <QHostInfo>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef RANKHA_VERSION
// Used when the build defines no version of its own.
#define RANKHA_VERSION "0.1.0"
#endif

AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About"));
    auto *layout = new QVBoxLayout(this);
    auto *banner = new QLabel(MenuTable::banner(AppContext::instance().screenLanguage), this);
    QFont f = banner->font();
    // Four points larger than the label's default font, and bold.
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    banner->setFont(f);
    layout->addWidget(banner);
    auto *version = new QLabel(Lang::pick(QStringLiteral("รุ่น "), QStringLiteral("Version "), QStringLiteral("ລຸ້ນ "))
                                   + QStringLiteral(RANKHA_VERSION),
                               this);
    version->setObjectName(QStringLiteral("version"));
    layout->addWidget(version);
    // Where the hand book is read from (Help > Hand Book, F1).
    const QString manual = ManualLibrary::locate();
    // When locate returns an empty result, a not-found text is shown in place of a path.
    auto *manualPlace = new QLabel(
        Lang::pick(QStringLiteral("คู่มือ (F1): "), QStringLiteral("Manual (F1): "), QStringLiteral("ຄູ່ມື (F1): "))
            + (manual.isEmpty() ? Lang::pick("ไม่พบ", "not found", "ບໍ່ພົບ") : manual),
        this);
    manualPlace->setObjectName(QStringLiteral("manualPlace"));
    // Mouse selection lets the manual path be copied.
    manualPlace->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(manualPlace);
    auto *host = new QLabel(QHostInfo::localHostName(), this);
    layout->addWidget(host);
    auto *ip = new QLabel(ipLine(), this);
    ip->setObjectName(QStringLiteral("ip"));
    layout->addWidget(ip);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok);
}

// One pass in interface order. The first non-loopback IPv4 address is returned at once. Otherwise
// the first non-loopback address that is not link-local is kept as the fallback, so a link-local
// IPv6 address is never shown. With no candidate at all, the result is 127.0.0.1.
QString AboutWindow::localAddress()
{
    QString fallback;
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress &a : addresses) {
        if (a.isLoopback())
            continue;
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
        if (fallback.isEmpty() && !a.isLinkLocal())
            fallback = a.toString();
    }
    return fallback.isEmpty() ? QStringLiteral("127.0.0.1") : fallback;
}
