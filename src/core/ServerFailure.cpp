/*
 * Sorts a failed server connection by the driver's text, then builds a message in the screen
 * language naming the host and port, database or user involved. fromDriverText tests the text
 * against fixed patterns in a set order, and the first match decides the kind. The static helpers
 * read a libpq-style URI through QUrl and fill in what it leaves out from the PG environment
 * variables and libpq's defaults; message uses them to name what failed. The password helpers find
 * or strip a password in the user part or the query.
 */
#include "ServerFailure.h"

#include "Lang.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Every helper parses through this, so all of them read the same trimmed URI.
QUrl parsed(const QString &uri)
{
    return QUrl(uri.trimmed());
}

// The key matches whatever its case, so PASSWORD and Password count too.
bool isPasswordKey(const QString &key)
{
    return key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}

// The driver's words for one kind of failure, as libpq and the server say them.
bool saysAny(const QString &text, std::initializer_list<const char *> phrases)
{
    // A case-insensitive substring test: true as soon as any phrase appears anywhere in the text.
    for (const char *p : phrases) {
        if (text.contains(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

ServerFailure ServerFailure::fromDriverText(const QString &text)
{
    ServerFailure f;
    f.detail = text.trimmed();
    // The server's own refusals come first: their text also says that the connection failed.
    static const QRegularExpression noDatabase(QStringLiteral("database \"[^\"]*\" does not exist"));
    static const QRegularExpression noRole(QStringLiteral("role \"[^\"]*\" does not exist"));
    // The first test that matches decides. A text that says both "could not connect" and "password
    // authentication failed" sorts as Authentication, because the authentication phrases are tried
    // before the unreachable ones.
    if (noDatabase.match(text).hasMatch())
        f.kind = Kind::UnknownDatabase;
    else if (noRole.match(text).hasMatch())
        f.kind = Kind::UnknownUser;
    else if (saysAny(text, {"password authentication failed", "no password supplied", "authentication failed",
                            "pg_hba.conf", "password is required"}))
        f.kind = Kind::Authentication;
    else if (saysAny(text, {"connection refused", "could not connect", "timeout expired",
                            "could not translate host name", "no route to host", "network is unreachable",
                            "is the server running", "server closed the connection unexpectedly",
                            "no such file or directory", "host is down", "connection timed out"}))
        f.kind = Kind::Unreachable;
    else
        f.kind = Kind::Other;
    return f;
}

bool ServerFailure::addressHasPassword(const QString &uri)
{
    // A password counts when QUrl finds one in the user part, or when any decoded query key is
    // "password", whatever its value, even an empty one.
    const QUrl url = parsed(uri);
    if (!url.password().isEmpty())
        return true;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (isPasswordKey(key))
            return true;
    }
    return false;
}

QString ServerFailure::withoutPassword(const QString &uri)
{
    QUrl url = parsed(uri);
    url.setPassword(QString());
    QUrlQuery query(url);
    bool changed = false;
    // queryItems returns its own list, so removing items inside the loop does not disturb the
    // walk; removeAllQueryItems drops every item with that key at once.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (isPasswordKey(key)) {
            query.removeAllQueryItems(key);
            changed = true;
        }
    }
    // The query is rewritten only when something was removed, and becomes a null string when
    // nothing is left, so no bare '?' remains.
    if (changed)
        url.setQuery(query.isEmpty() ? QString() : query.query());
    return url.toString();
}

QString ServerFailure::address(const QString &uri)
{
    const QUrl url = parsed(uri);
    QString host = url.host();
    if (host.isEmpty())
        host = qEnvironmentVariable("PGHOST");
    // An empty host or a socket folder is this machine.
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')))
        host = QStringLiteral("localhost");
    // QUrl gives -1 when the URI names no port, and toInt gives 0 for an unset or unreadable
    // PGPORT, so both cases fall through to 5432.
    int port = url.port();
    if (port <= 0)
        port = qEnvironmentVariable("PGPORT").toInt();
    if (port <= 0)
        port = 5432;
    // QUrl::host returns an IPv6 address without brackets; they are put back so the colon before
    // the port stays clear, e.g. ::1 becomes [::1]:5432.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return host + QLatin1Char(':') + QString::number(port);
}

QString ServerFailure::databaseName(const QString &uri)
{
    const QString name = parsed(uri).path().mid(1);
    return name.isEmpty() ? qEnvironmentVariable("PGDATABASE") : name;
}

QString ServerFailure::userName(const QString &uri)
{
    // Order of fallback: the URI's user, then PGUSER, then USER; the result is empty when none of
    // them is set.
    const QString name = parsed(uri).userName();
    if (!name.isEmpty())
        return name;
    const QString fromEnvironment = qEnvironmentVariable("PGUSER");
    return fromEnvironment.isEmpty() ? qEnvironmentVariable("USER") : fromEnvironment;
}

QString ServerFailure::passwordInAddressMessage()
{
    // The three texts are Thai, English and Lao, in that order, for Lang::pick to choose from.
    return Lang::pick(
        QStringLiteral("ที่อยู่เซิร์ฟเวอร์ฐานข้อมูลมีรหัสผ่านเขียนอยู่ด้วย โปรแกรมไม่รับรหัสผ่านจากที่อยู่"
                       " ให้ลบรหัสผ่านออกจากที่อยู่ (ใน app_provider.txt) แล้วเก็บไว้ใน ~/.pgpass"
                       " หรือในตัวแปร PGPASSWORD (หรือพิมพ์เมื่อโปรแกรมถาม)"),
        QStringLiteral("The database server address holds a password. A password is never taken from the"
                       " address: remove it there (in app_provider.txt) and keep it in ~/.pgpass or in the"
                       " PGPASSWORD variable (or type it when the program asks)."),
        QStringLiteral("ທີ່ຢູ່ເຊີບເວີຖານຂໍ້ມູນມີລະຫັດຜ່ານຂຽນຢູ່ນຳ ໂປຣແກຣມບໍ່ຮັບລະຫັດຜ່ານຈາກທີ່ຢູ່"
                       " ໃຫ້ລຶບລະຫັດຜ່ານອອກຈາກທີ່ຢູ່ (ໃນ app_provider.txt) ແລ້ວເກັບໄວ້ໃນ ~/.pgpass"
                       " ຫຼື ໃນຕົວແປ PGPASSWORD (ຫຼື ພິມເມື່ອໂປຣແກຣມຖາມ)"));
}

QString ServerFailure::message(const QString &uri) const
{
    // Every message names the server by address(uri), so a URI without a host or port still names
    // what libpq would try.
    const QString at = address(uri);
    switch (kind) {
    case Kind::None:
        return QString();
    case Kind::PasswordInAddress:
        return passwordInAddressMessage();
    case Kind::Unreachable:
        return Lang::pick(
                   QStringLiteral("ติดต่อเซิร์ฟเวอร์ฐานข้อมูล %1 ไม่ได้ เซิร์ฟเวอร์อาจปิดอยู่"
                                  " หรือที่อยู่หรือพอร์ตใน app_provider.txt ไม่ถูกต้อง"
                                  " ให้เปิดเซิร์ฟเวอร์หรือแก้ที่อยู่ แล้วเริ่มโปรแกรมใหม่"),
                   QStringLiteral("The database server %1 could not be reached: it may be stopped, or the address"
                                  " or port in app_provider.txt may be wrong. Start the server or correct the"
                                  " address, then start the program again."),
                   QStringLiteral("ຕິດຕໍ່ເຊີບເວີຖານຂໍ້ມູນ %1 ບໍ່ໄດ້ ເຊີບເວີອາດຈະປິດຢູ່"
                                  " ຫຼື ທີ່ຢູ່ ຫຼື ພອດໃນ app_provider.txt ບໍ່ຖືກຕ້ອງ"
                                  " ໃຫ້ເປີດເຊີບເວີ ຫຼື ແກ້ທີ່ຢູ່ ແລ້ວເລີ່ມໂປຣແກຣມໃໝ່"))
            .arg(at);
    case Kind::Authentication:
        return Lang::pick(QStringLiteral("เซิร์ฟเวอร์ฐานข้อมูล %1 ไม่ยอมรับผู้ใช้ %2 รหัสผ่านไม่ถูกต้องหรือไม่ได้ให้ไว้"
                                         " ให้เก็บรหัสผ่านที่ถูกต้องไว้ใน ~/.pgpass หรือ PGPASSWORD (หรือพิมพ์เมื่อโปรแกรมถาม)"
                                         " แล้วเริ่มโปรแกรมใหม่"),
                          QStringLiteral("The database server %1 refused the user %2: the password is wrong or missing."
                                         " Keep the right password in ~/.pgpass or PGPASSWORD (or type it when the"
                                         " program asks), then start the program again."),
                          QStringLiteral("ເຊີບເວີຖານຂໍ້ມູນ %1 ບໍ່ຍອມຮັບຜູ້ໃຊ້ %2 ລະຫັດຜ່ານບໍ່ຖືກຕ້ອງ ຫຼື ບໍ່ໄດ້ໃສ່ໄວ້"
                                         " ໃຫ້ເກັບລະຫັດຜ່ານທີ່ຖືກຕ້ອງໄວ້ໃນ ~/.pgpass ຫຼື PGPASSWORD (ຫຼື ພິມເມື່ອໂປຣແກຣມຖາມ)"
                                         " ແລ້ວເລີ່ມໂປຣແກຣມໃໝ່"))
            .arg(at, userName(uri));
    case Kind::UnknownDatabase:
        return Lang::pick(QStringLiteral("เซิร์ฟเวอร์ฐานข้อมูล %1 ไม่มีฐานข้อมูลชื่อ %2 ให้แก้ชื่อใน app_provider.txt"
                                         " หรือสร้างฐานข้อมูลนี้บนเซิร์ฟเวอร์ แล้วเริ่มโปรแกรมใหม่"),
                          QStringLiteral("The database server %1 has no database named %2. Correct the name in"
                                         " app_provider.txt, or create the database on the server, then start the"
                                         " program again."),
                          QStringLiteral("ເຊີບເວີຖານຂໍ້ມູນ %1 ບໍ່ມີຖານຂໍ້ມູນຊື່ %2 ໃຫ້ແກ້ຊື່ໃນ app_provider.txt"
                                         " ຫຼື ສ້າງຖານຂໍ້ມູນນີ້ໃນເຊີບເວີ ແລ້ວເລີ່ມໂປຣແກຣມໃໝ່"))
            .arg(at, databaseName(uri));
    case Kind::UnknownUser:
        return Lang::pick(QStringLiteral("เซิร์ฟเวอร์ฐานข้อมูล %1 ไม่มีผู้ใช้ชื่อ %2 ให้แก้ชื่อผู้ใช้ใน app_provider.txt"
                                         " หรือสร้างผู้ใช้นี้บนเซิร์ฟเวอร์ แล้วเริ่มโปรแกรมใหม่"),
                          QStringLiteral("The database server %1 has no user named %2. Correct the user in"
                                         " app_provider.txt, or create the user on the server, then start the program"
                                         " again."),
                          QStringLiteral("ເຊີບເວີຖານຂໍ້ມູນ %1 ບໍ່ມີຜູ້ໃຊ້ຊື່ %2 ໃຫ້ແກ້ຊື່ຜູ້ໃຊ້ໃນ app_provider.txt"
                                         " ຫຼື ສ້າງຜູ້ໃຊ້ນີ້ໃນເຊີບເວີ ແລ້ວເລີ່ມໂປຣແກຣມໃໝ່"))
            .arg(at, userName(uri));
    // Other breaks out of the switch to the general message, which quotes the driver's trimmed
    // text after the address.
    case Kind::Other:
        break;
    }
    return Lang::pick(QStringLiteral("เชื่อมต่อเซิร์ฟเวอร์ฐานข้อมูล %1 ไม่สำเร็จ: %2"),
                      QStringLiteral("The database server %1 did not accept the connection: %2"),
                      QStringLiteral("ເຊື່ອມຕໍ່ເຊີບເວີຖານຂໍ້ມູນ %1 ບໍ່ສຳເລັດ: %2"))
        .arg(at, detail);
}
