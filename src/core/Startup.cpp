/*
 * Runs the start-up checks. readPathFiles reads the two path files and sorts the outcome into a
 * first start, a failure with its message, or usable paths, which it stores in the AppContext.
 * checkDatabase opens the Database if needed and accepts it only when it holds exactly one
 * settings row in tanisys. readSettings and menuLanguage then read shop and language values from
 * that table. A failed query makes them fall back to earlier or fixed values rather than throw.
 */
#include "Startup.h"

#include "AppContext.h"
#include "Database.h"
#include "Lang.h"
#include "Paths.h"
#include "ServerFailure.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

namespace Startup {

namespace {

// A path file holds one full path; a trailing line break or spaces are tolerated.
bool readOneLine(const QString &file, QString *value)
{
    // A missing or unreadable file makes open() fail, and the caller then reports it as
    // unreadable.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *value = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')).value(0).trimmed();
    // An empty file also succeeds, with an empty value. readPathFiles turns an empty database path
    // into its own failure. A file holding "D:\shop\rankha.db\r\n" gives "D:\shop\rankha.db",
    // because trimmed() removes the \r.
    return true;
}

QString mapped(const QString &path)
{
    // A path file written on Windows names c:\...; map it onto the root elsewhere.
    return Paths::map(path);
}

} // namespace

PathCheck readPathFiles(AppContext &ctx)
{
    // Each branch sets kind and message and returns at once. A result that falls through to the
    // end carries no kind set here and no message.
    PathCheck result;
    const QString libFile = Paths::findCaseInsensitive(Paths::pathFolder(), QStringLiteral("app_path.txt"));
    const QString dbFile = Paths::findCaseInsensitive(Paths::pathFolder(), QStringLiteral("app_provider.txt"));
    const bool haveLib = QFileInfo::exists(libFile);
    const bool haveDb = QFileInfo::exists(dbFile);

    // Neither file present is a first start. When only app_path.txt is missing, the library path
    // stays empty and the checks go on.
    if (!haveLib && !haveDb) {
        result.kind = PathCheck::FirstStart;
        result.message = QStringLiteral("The path files %1 and %2 are missing.").arg(libFile, dbFile);
        return result;
    }
    QString lib;
    QString db;
    if (haveLib && !readOneLine(libFile, &lib)) {
        result.kind = PathCheck::Failed;
        result.message =
            QStringLiteral("The path file %1 cannot be read. Check its permissions and start again.").arg(libFile);
        return result;
    }
    // A library file with no database file still counts as a first start.
    if (!haveDb) {
        result.kind = PathCheck::FirstStart;
        result.message = QStringLiteral("The path file %1 is missing.").arg(dbFile);
        return result;
    }
    if (!readOneLine(dbFile, &db)) {
        result.kind = PathCheck::Failed;
        result.message =
            QStringLiteral("The path file %1 cannot be read. Check its permissions and start again.").arg(dbFile);
        return result;
    }
    ctx.libraryPath = lib;
    // The address is replaced by its display form before anything stores it, so the context never
    // holds the password.
    if (Database::isServerUri(db) && ServerFailure::addressHasPassword(db)) {
        // Refused before anything shows or keeps the address with its password.
        ctx.databasePath = Database::displayName(db);
        result.kind = PathCheck::Failed;
        result.message = ServerFailure::passwordInAddressMessage();
        return result;
    }
    // A postgresql:// URI names a server (server mode) and is used as written.
    ctx.databasePath = db.isEmpty() ? QString() : Database::isServerUri(db) ? db.trimmed() : mapped(db);

    // A path file holding only spaces or line breaks also ends here, because readOneLine trims it
    // to nothing.
    if (ctx.databasePath.isEmpty()) {
        result.kind = PathCheck::Failed;
        result.message =
            QStringLiteral("The path file %1 is empty. It must hold the full path of the database file.").arg(dbFile);
        return result;
    }
    if (Database::isServerUri(ctx.databasePath))
        return result; // reachability is checked when the first connection opens
    // Only file paths get this far: a server URI returned above without touching the file system.
    const QFileInfo info(ctx.databasePath);
    if (!info.exists()) {
        // Only the delivered place may be filled by a first start; a database named elsewhere
        // (a shared folder that is not reachable, say) must not be replaced by an empty shop.
        if (QFileInfo(ctx.databasePath).absoluteFilePath() == QFileInfo(Paths::defaultDatabase()).absoluteFilePath()) {
            result.kind = PathCheck::FirstStart;
            result.message = QStringLiteral("The database file %1 is missing.").arg(ctx.databasePath);
        } else {
            result.kind = PathCheck::Failed;
            result.message = QStringLiteral("The database file %1 named in %2 does not exist. "
                                            "Make it reachable, or correct the path in %2, and start again.")
                                 .arg(ctx.databasePath, dbFile);
        }
        return result;
    }
    // A directory at the path fails here as unreadable, just like a file without read permission.
    if (!info.isReadable() || !info.isFile()) {
        result.kind = PathCheck::Failed;
        result.message = QStringLiteral("The database file %1 cannot be read. Check its permissions and start again.")
                             .arg(ctx.databasePath);
        return result;
    }
    return result;
}

bool checkDatabase(Database &db, QString *message)
{
    if (!db.isOpen()) {
        QString error;
        // An open Database is used as it stands; only a closed one is opened here.
        if (!db.open(&error)) {
            if (message && db.isServer()) {
                // A server that cannot be reached, or that refuses the user or the database, is
                // no damaged file: the message says what failed there.
                ServerFailure failure = db.serverFailure();
                // The connection itself succeeded, so the failure is labelled Other and its text
                // is the error that open() returned.
                if (!failure.failed()) // connected, then a first statement failed
                    failure = {ServerFailure::Kind::Other, error};
                *message = failure.message(db.path());
            } else if (message)
                *message = QStringLiteral("The file %1 cannot be opened as a database (%2). "
                                          "Restore it from a backup, or correct the path in app_provider.txt.")
                               .arg(db.path(), error);
            return false;
        }
    }
    try {
        // Exactly one row is required: 0 rows or 2 rows fail alike. A DbError, such as a file with
        // no tanisys table, is swallowed and ends in the same "not a database of this program"
        // message.
        const QVariant n = db.scalar(QStringLiteral("select count(*) from tanisys where of_id = 1"));
        if (n.toInt() == 1)
            return true;
    } catch (const DbError &) { }
    // The server message is chosen in the current language by Lang::pick and names the database
    // and address taken from the path.
    if (message && db.isServer()) {
        *message =
            Lang::pick(QStringLiteral("ฐานข้อมูล %1 บนเซิร์ฟเวอร์ %2 ไม่ใช่ร้านของโปรแกรมนี้ (ไม่มีแถวการตั้งค่า)"
                                      " ให้สร้างร้านด้วย rankha-admin init --server หรือแก้ที่อยู่ใน app_provider.txt"),
                       QStringLiteral("The database %1 on the server %2 holds no shop of this program (it has no"
                                      " settings row). Create one with rankha-admin init --server, or correct the"
                                      " address in app_provider.txt."),
                       QStringLiteral("ຖານຂໍ້ມູນ %1 ໃນເຊີບເວີ %2 ບໍ່ແມ່ນຮ້ານຂອງໂປຣແກຣມນີ້ (ບໍ່ມີແຖວການຕັ້ງຄ່າ)"
                                      " ໃຫ້ສ້າງຮ້ານດ້ວຍ rankha-admin init --server ຫຼື ແກ້ທີ່ຢູ່ໃນ app_provider.txt"))
                .arg(ServerFailure::databaseName(db.path()), ServerFailure::address(db.path()));
        return false;
    }
    if (message)
        *message = QStringLiteral("The file %1 is not a database of this program (it holds no settings row). "
                                  "Restore it from a backup, or correct the path in app_provider.txt.")
                       .arg(db.path());
    return false;
}

void readSettings(Database &db, AppContext &ctx)
{
    // Each query has its own try. If one fails, for example because it names a column the table
    // lacks, the other is still read, and the fields it would set keep their earlier values.
    try {
        QSqlQuery q = db.exec(
            QStringLiteral("select of_no, of_name , of_add1, of_add2, langque, lang_bill, of_tel from tanisys"));
        // Only the first row is read; with no row, nothing in ctx changes.
        if (q.next()) {
            ctx.shopName = q.value(QStringLiteral("of_name")).toString().trimmed();
            ctx.shopPhone = q.value(QStringLiteral("of_tel")).toString();
            ctx.screenLanguage = q.value(QStringLiteral("langque")).toString();
            ctx.billLanguage = q.value(QStringLiteral("lang_bill")).toString();
        }
    } catch (const DbError &) { }
    try {
        // Of the columns selected, only the first two are read.
        QSqlQuery q = db.exec(QStringLiteral("select have_vat,type_vat,view1,line1,hide_date,line4 from tanisys"));
        if (q.next()) {
            ctx.haveVat = q.value(0).toString();
            ctx.typeVat = q.value(1).toString();
        }
    } catch (const DbError &) { }
}

QString menuLanguage(Database &db, const QString &current)
{
    try {
        QSqlQuery q = db.exec(QStringLiteral("select langque from tanisys"));
        // With no row, the caller's current value is kept. A failed query instead gives "0",
        // whatever `current` was.
        if (q.next())
            return q.value(0).toString();
        return current;
    } catch (const DbError &) {
        return QStringLiteral("0");
    }
}

} // namespace Startup
