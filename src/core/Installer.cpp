/*
 * Sets up a new installation: the folder layout, a database and three small text files. install()
 * checks the options, makes the folders, builds either an SQLite file or a server database, then
 * writes the files. If a step fails, it undoes what it added. The database is filled in one
 * transaction in fillDatabase: first the table and index scripts, then the delivered rows through
 * insertRow, then the key sequence reset. A local file is built under a temporary name and renamed
 * into place only when complete.
 */
#include "Installer.h"

#include "Database.h"
#include "Lang.h"
#include "PasswordHash.h"
#include "Schema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <QVariantList>

#include <sqlite3.h>

#include <exception>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

namespace {

using Row = std::vector<std::pair<QString, QVariant>>;

// Column names come from this file only; every value is bound.
void insertRow(Database &db, const QString &table, const Row &row)
{
    // Builds one INSERT with a "?" per column in row order. Every value is bound by position, so a
    // name typed by the user goes in as data.
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (const auto &[column, value] : row) {
        columns << column;
        marks << QStringLiteral("?");
        values << value;
    }
    db.execPositional(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      values);
}

// Writes the single settings row, id 1. The column list is assembled in order: the fixed head,
// then PREFIX1 to PREFIX8 from deliveredPrefixes, then the rest.
void insertSettings(Database &db, const InstallOptions &o)
{
    const QStringList prefixes = Installer::deliveredPrefixes();
    const QString empty;
    Row row{
        {QStringLiteral("OF_ID"), 1},
        {QStringLiteral("OF_DEFAULT"), empty},
        {QStringLiteral("OF_NO"), QStringLiteral("000")},
        {QStringLiteral("OF_NAME"), empty},
        {QStringLiteral("OF_BRANCH"), empty},
        {QStringLiteral("OF_ADD1"), empty},
        {QStringLiteral("OF_ADD2"), empty},
        {QStringLiteral("OF_ADD3"), empty},
        {QStringLiteral("OF_ADD4"), empty},
        {QStringLiteral("OF_ZIP"), empty},
        {QStringLiteral("OF_ADD5"), empty},
        {QStringLiteral("OF_TAXID"), empty},
        {QStringLiteral("OF_TEL"), empty},
        {QStringLiteral("OF_FAX"), empty},
        {QStringLiteral("OF_EMAIL"), empty},
        {QStringLiteral("OF_PHEAD"), empty},
        {QStringLiteral("OF_STATE"), empty},
        {QStringLiteral("PREFIX0"), empty},
    };
    // at(i) needs eight prefixes; deliveredPrefixes returns exactly eight.
    for (int i = 0; i < 8; ++i)
        row.emplace_back(QStringLiteral("PREFIX%1").arg(i + 1), prefixes.at(i));
    const Row rest{
        {QStringLiteral("PREFIX9"), empty},
        {QStringLiteral("LINE1"), QStringLiteral("1")}, // blank paper
        {QStringLiteral("LINE2"), QStringLiteral("0")}, // half page prints receipts and invoices, not requisitions
        {QStringLiteral("LINE3"), empty},
        {QStringLiteral("LINE4"), QStringLiteral("0")}, // no logo
        {QStringLiteral("LINE5"), QStringLiteral("2")}, // back office: 8.5" x 11"
        {QStringLiteral("LINE6"), QStringLiteral("0")}, // counter: 3" roll
        {QStringLiteral("LINE9"), empty},
        {QStringLiteral("VIEW1"), QStringLiteral("0")}, // preview before printing
        {QStringLiteral("VIEW2"), QStringLiteral("0")}, // lines show the product code
        {QStringLiteral("VIEW3"), empty},
        {QStringLiteral("VIEW4"), empty},
        {QStringLiteral("HEAD1"), empty},
        {QStringLiteral("HEAD2"), empty},
        {QStringLiteral("HEAD3"), empty},
        {QStringLiteral("HEAD4"), empty},
        {QStringLiteral("FOOT1"), empty},
        {QStringLiteral("FOOT2"), empty},
        {QStringLiteral("FOOT3"), empty},
        {QStringLiteral("FOOT4"), empty},
        {QStringLiteral("PRN_TOP"), 0.0},
        {QStringLiteral("PRN_LEFT"), 0.0},
        {QStringLiteral("PRN_C_TOP"), 0.0},
        {QStringLiteral("PRN_C_LEFT"), 0.0},
        {QStringLiteral("PRN_PREVIEW"), empty},
        {QStringLiteral("PRN_LOGO"), empty},
        {QStringLiteral("COM_PORT"), QStringLiteral("0")}, // no cash drawer
        {QStringLiteral("SKIN_BUSINESS"), QStringLiteral("0")},
        {QStringLiteral("SKIN_SERVICE"), empty},
        {QStringLiteral("SKIN_RENT"), QStringLiteral("0")}, // no automatic navigation
        {QStringLiteral("HAVE_VAT"), QStringLiteral("0")}, // flat-rate tax
        {QStringLiteral("TYPE_VAT"), QStringLiteral("1")}, // prices include VAT
        {QStringLiteral("APP_PATH"), empty},
        {QStringLiteral("PACK"), empty},
        {QStringLiteral("POS_CHK_STK"), QStringLiteral("1")}, // counter checks stock
        {QStringLiteral("POS_PRINT"), QStringLiteral("0")},
        {QStringLiteral("HIDE_DATE"), QStringLiteral("1")}, // date shown
        {QStringLiteral("LANGQUE"), o.language},
        {QStringLiteral("FG_STOCK"), QStringLiteral("0")}, // central store
        {QStringLiteral("CHEQUE_TOP"), 0.0},
        {QStringLiteral("CHEQUE_LEFT"), 0.0},
        {QStringLiteral("PRINT_COPY"), 1},
        {QStringLiteral("POS_CONFIRM"), empty},
        {QStringLiteral("CTRL_STK"), empty},
        {QStringLiteral("AUTO_MIX"), QStringLiteral("0")}, // promotion pricing off
        {QStringLiteral("POS_PASS"), QStringLiteral("0")}, // salesperson asked once
        {QStringLiteral("TOUCH"), QStringLiteral("0")},
        {QStringLiteral("OF_VERSION"), empty},
        {QStringLiteral("FG_SN"), QStringLiteral("0")}, // lots not shown
        {QStringLiteral("LANG_BILL"), o.language},
        {QStringLiteral("REM_QR"), empty},
    };
    // Names and values travel together in each pair, so the positional binding in insertRow always
    // matches them.
    row.insert(row.end(), rest.begin(), rest.end());
    insertRow(db, QStringLiteral("tanisys"), row);
}

// One row of the series table with id 1 and the same "000" as the settings row's OF_NO.
void insertNumberSeries(Database &db)
{
    // An empty column has no series head, so every series asks for its first number.
    Row row{{QStringLiteral("QUE_ID"), 1}, {QStringLiteral("OF_NO"), QStringLiteral("000")}};
    const char *columns[] = {"QUE_INV_N", "QUE_INV_V", "QUE_ORD_N",  "QUE_ORD_V",  "QUE_QUO2_N", "QUE_QUO2_V",
                             "QUE_QUO_N", "QUE_QUO_V", "QUE_SRV_N",  "QUE_SRV_V",  "QUE_REN_N",  "QUE_REN_V",
                             "QUE_RET_N", "QUE_RET_V", "RENT_ORD_N", "RENT_ORD_V", "SERV_ORD_N", "SERV_ORD_V"};
    for (const char *c : columns)
        row.emplace_back(QString::fromLatin1(c), QString());
    insertRow(db, QStringLiteral("que"), row);
}

void insertScale(Database &db)
{
    insertRow(db, QStringLiteral("scale"),
              {{QStringLiteral("AUTO"), 1},
               {QStringLiteral("SCALE1"), 1.0},
               {QStringLiteral("SCALE2"), 6.0},
               {QStringLiteral("SCALE3"), 12.0},
               {QStringLiteral("SCALE4"), 24.0},
               {QStringLiteral("SCALE5"), 48.0},
               {QStringLiteral("SCALE6"), 0.0},
               {QStringLiteral("SCALE7"), 0.0},
               {QStringLiteral("SCALE8"), 0.0},
               {QStringLiteral("ATTRIB"), QString()}});
}

// The customer numbered "0", named in the install language. CUST_CRE is "Cash" only for language
// "1"; languages "0" and "2" get the other text.
void insertWalkInCustomer(Database &db, const QString &lang)
{
    const QString empty;
    insertRow(
        db, QStringLiteral("customer"),
        {{QStringLiteral("CUST_NO"), QStringLiteral("0")},
         {QStringLiteral("CUST_FLAG"), empty},
         {QStringLiteral("CUST_HEAD"), empty},
         {QStringLiteral("CUST_NAME"), Lang::pickIn(lang, QStringLiteral("ลูกค้าทั่วไป"),
                                                    QStringLiteral("Walk-in customer"), QStringLiteral("ລູກຄ້າທົ່ວໄປ"))},
         {QStringLiteral("CUST_CARD"), empty},
         {QStringLiteral("CUST_BIRTH"), empty},
         {QStringLiteral("CUST_ATTN"), empty},
         {QStringLiteral("CUST_ADD1"), empty},
         {QStringLiteral("CUST_ADD2"), empty},
         {QStringLiteral("CUST_ADD3"), empty},
         {QStringLiteral("CUST_ADD4"), empty},
         {QStringLiteral("CUST_ADD5"), empty},
         {QStringLiteral("CUST_ZIP"), empty},
         {QStringLiteral("CUST_TEL"), empty},
         {QStringLiteral("CUST_FAX"), empty},
         {QStringLiteral("CUST_EMAIL"), empty},
         {QStringLiteral("CUST_CRE"), lang == QLatin1String("1") ? QStringLiteral("Cash") : QStringLiteral("สด")},
         {QStringLiteral("CUST_DISC"), 0.0},
         {QStringLiteral("CUST_GROUP"), QStringLiteral("A")},
         {QStringLiteral("CUST_FAVORITE"), empty},
         {QStringLiteral("START"), empty},
         {QStringLiteral("EXPIRE"), empty}});
}

// One row per key, each named in the install language and dated today.
void insertExchangeRates(Database &db, const QString &lang)
{
    // The counter's exchange choices read these keys the same way in every screen language:
    // "1" is kip per baht, "2" kip per US dollar, "3" baht per US dollar.
    struct Rate
    {
        const char *key;
        QString th, en, lo;
        double value;
    };
    const Rate rates[] = {
        {"1", QStringLiteral("กีบ ต่อ 1 บาท (LAK/THB)"), QStringLiteral("Kip per Baht (LAK/THB)"),
         QStringLiteral("ກີບ ຕໍ່ 1 ບາດ (LAK/THB)"), 630.0},
        {"2", QStringLiteral("กีบ ต่อ 1 ดอลลาร์ (LAK/USD)"), QStringLiteral("Kip per US Dollar (LAK/USD)"),
         QStringLiteral("ກີບ ຕໍ່ 1 ໂດລາ (LAK/USD)"), 21500.0},
        {"3", QStringLiteral("บาท ต่อ 1 ดอลลาร์ (THB/USD)"), QStringLiteral("Baht per US Dollar (THB/USD)"),
         QStringLiteral("ບາດ ຕໍ່ 1 ໂດລາ (THB/USD)"), 34.0},
    };
    // The date is stored as text, day/month/year with a four-digit year.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (const Rate &r : rates) {
        insertRow(db, QStringLiteral("money_ext"),
                  {{QStringLiteral("MON_TYPE"), QString::fromLatin1(r.key)},
                   {QStringLiteral("MON_NAME"), Lang::pickIn(lang, r.th, r.en, r.lo)},
                   {QStringLiteral("MON_DATE"), today},
                   {QStringLiteral("MON_LOCAL"), r.value}});
    }
}

void insertQuickButtons(Database &db)
{
    // Codes run "001" to "028": arg with width 3, base 10 and a "0" fill pads the number. Each
    // button shows its own code and has no product.
    for (int i = 1; i <= 28; ++i) {
        const QString code = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        insertRow(db, QStringLiteral("declare_product"),
                  {{QStringLiteral("DE_NO"), code},
                   {QStringLiteral("DE_SHOW"), code},
                   {QStringLiteral("DE_PICT"), QStringLiteral("temp.jpg")},
                   {QStringLiteral("DE_ALIASE"), QStringLiteral("ว่าง")},
                   {QStringLiteral("DE_PRO_NO"), QString()},
                   {QStringLiteral("DE_PRO_NAME"), QString()}});
    }
}

// Adds the administrator as a staff member and as a user. The user row links to the staff row
// through PER_NO, which holds the same adminStaffCode.
void insertAdministrator(Database &db, const InstallOptions &o)
{
    const QString name = o.adminName.trimmed();
    const QString staff = Installer::adminStaffCode();
    const QString empty;
    insertRow(db, QStringLiteral("sale"),
              {{QStringLiteral("SALE_NO"), staff},
               {QStringLiteral("SALE_NAME"), name},
               {QStringLiteral("SALE_COM"), 0.0},
               {QStringLiteral("SALE_ADD1"), empty},
               {QStringLiteral("SALE_ADD2"), empty},
               {QStringLiteral("SALE_ADD3"), empty},
               {QStringLiteral("SALE_ADD4"), empty},
               {QStringLiteral("SALE_ZIP"), empty},
               {QStringLiteral("SALE_TEL"), empty},
               {QStringLiteral("SALE_EMAIL"), empty},
               {QStringLiteral("SALARY"), 0.0},
               {QStringLiteral("DIV_NO"), empty},
               {QStringLiteral("SALE_REM"), empty}});

    // A ready hash from the options is stored as given; otherwise the plain password is hashed
    // here. checkOptions has already required one of the two.
    Row user{{QStringLiteral("USRNAME"), name},
             {QStringLiteral("PASSWD"),
              o.adminPasswordHash.isEmpty() ? PasswordHash::hash(o.adminPassword) : o.adminPasswordHash},
             {QStringLiteral("NAME"), name},
             {QStringLiteral("POSITION"), empty}};
    // AC1 to AC30 are each set to 1.
    for (int i = 1; i <= 30; ++i)
        user.emplace_back(QStringLiteral("AC%1").arg(i), 1);
    user.emplace_back(QStringLiteral("PER_NO"), staff);
    user.emplace_back(QStringLiteral("TYPE_USER"), QStringLiteral("1"));
    insertRow(db, QStringLiteral("market"), user);
}

// Removes the database file and its SQLite rollback journal. A file that is not there is skipped,
// because QFile::remove only returns false.
void removeFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed write leaves
// any earlier file as it was. The text is written as UTF-8 with nothing added.
bool writeTextFile(const QString &path, const QString &text, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    f.write(text.toUtf8());
    if (!f.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

// error may be null; the result is always false, so callers can return it directly.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Tables, indexes and delivered rows in one transaction on an open, empty database.
bool fillDatabase(Database &db, const InstallOptions &options, QString *message)
{
    try {
        Transaction tx(db);
        // The table script goes through the dialect's tablesDdl; the index script runs as it is.
        db.execScript(db.dialect().tablesDdl(Schema::tablesScript()));
        db.execScript(Schema::indexesScript());
        insertSettings(db, options);
        insertNumberSeries(db);
        insertScale(db);
        insertWalkInCustomer(db, options.language);
        insertExchangeRates(db, options.language);
        insertQuickButtons(db);
        insertAdministrator(db, options);
        db.dialect().resetKeySequences(db);
        tx.commit();
        return true;
    } catch (const DbError &e) {
        *message = e.message;
    } catch (const std::exception &e) {
        *message = QString::fromLocal8Bit(e.what());
    }
    return false;
}

} // namespace

namespace Installer {

// Returns an empty text when the options are usable, otherwise the first problem found, in
// English. The name is trimmed before the empty and 16-character checks, which count QString
// characters.
QString checkOptions(const InstallOptions &o)
{
    const QString name = o.adminName.trimmed();
    if (name.isEmpty())
        return QStringLiteral("The administrator's user name is empty.");
    if (name.size() > 16)
        return QStringLiteral("The administrator's user name is longer than 16 characters.");
    // A given hash is checked instead of the plain password and takes its place.
    if (!o.adminPasswordHash.isEmpty()) {
        if (!PasswordHash::isHash(o.adminPasswordHash))
            return QStringLiteral("The administrator's password hash is not an Argon2 hash string.");
    } else if (o.adminPassword.isEmpty()) {
        return QStringLiteral("The administrator's password is empty.");
    }
    if (o.language != QLatin1String("0") && o.language != QLatin1String("1") && o.language != QLatin1String("2"))
        return QStringLiteral("The language must be \"0\" (Thai), \"1\" (English) or \"2\" (Lao).");
    // The address is written into app_provider.txt and shown in messages: it carries no password.
    if (!o.serverUri.isEmpty() && ServerFailure::addressHasPassword(o.serverUri))
        return QStringLiteral("The server address %1 holds a password. A password is never taken from the address:"
                              " remove it there and keep it in ~/.pgpass or PGPASSWORD instead.")
            .arg(Database::displayName(o.serverUri));
    return QString();
}

QString databasePathUnder(const QString &root)
{
    return QDir(root).filePath(QStringLiteral("vorlak10/data.s3db"));
}

// Each is made inside the program folder by install().
QStringList programSubfolders()
{
    return {QStringLiteral("backup"),      QStringLiteral("CSV"),         QStringLiteral("picture"),
            QStringLiteral("pict_member"), QStringLiteral("pict_button"), QStringLiteral("pict_money")};
}

// Entry i fills PREFIX(i+1) of the settings row.
QStringList deliveredPrefixes()
{
    // Series 1 ... 8; purchase orders and quotations share one prefix for both tax kinds.
    return {QStringLiteral("SALN"), QStringLiteral("SALV"), QStringLiteral("RCVN"), QStringLiteral("RCVV"),
            QStringLiteral("PORD"), QStringLiteral("PORD"), QStringLiteral("QUOT"), QStringLiteral("QUOT")};
}

// Used both as the staff row's SALE_NO and as the user row's PER_NO.
QString adminStaffCode()
{
    return QStringLiteral("0001");
}

QString sqliteLibraryPath()
{
#if defined(Q_OS_UNIX)
    // The library that actually holds the SQLite code of this process.
    Dl_info info{};
    // dladdr on sqlite3_libversion gives the file this process loaded that function from. It is
    // taken only when its file name starts with "libsqlite3", so a file that merely contains
    // SQLite is passed over.
    if (dladdr(reinterpret_cast<void *>(&sqlite3_libversion), &info) != 0 && info.dli_fname) {
        const QString loaded = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
        if (QFileInfo(loaded).fileName().startsWith(QLatin1String("libsqlite3")))
            return loaded;
    }
    const QStringList dirs{QStringLiteral("/usr/lib/x86_64-linux-gnu"),
                           QStringLiteral("/lib/x86_64-linux-gnu"),
                           QStringLiteral("/usr/lib/aarch64-linux-gnu"),
                           QStringLiteral("/usr/lib64"),
                           QStringLiteral("/usr/lib"),
                           QStringLiteral("/usr/local/lib")};
    // Otherwise the first common library folder that holds the file wins. Failing that, the bare
    // name is left to the system loader.
    for (const QString &d : dirs) {
        const QString candidate = QDir(d).filePath(QStringLiteral("libsqlite3.so.0"));
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QStringLiteral("libsqlite3.so.0");
#else
    return QStringLiteral("C:\\vorlak10\\sqlite3.dll");
#endif
}

bool createDatabase(const QString &dbPath, const InstallOptions &options, QString *error)
{
    const QString problem = checkOptions(options);
    if (!problem.isEmpty())
        return fail(error, problem);

    const QFileInfo target(dbPath);
    // isSymLink also catches a link whose target is missing, which exists() reports as absent.
    if (target.exists() || target.isSymLink())
        return fail(error, QStringLiteral("The database file %1 already exists; it was left untouched.").arg(dbPath));
    if (!target.absoluteDir().exists())
        return fail(error, QStringLiteral("The folder %1 does not exist.").arg(target.absolutePath()));

    // The temporary name is the target path followed by ".new-" and the first 12 hex digits of a
    // random UUID, so it sits in the same folder as the target.
    const QString tmpPath =
        target.absoluteFilePath() + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    bool ok = false;
    QString message;
    {
        Database db(tmpPath);
        // A failed create or fill removes the temporary file and its journal; the target path is
        // never touched.
        if (!db.create(&message)) {
            removeFiles(tmpPath);
            return fail(error, QStringLiteral("Cannot create %1: %2").arg(tmpPath, message));
        }
        ok = fillDatabase(db, options, &message);
        db.close();
    }
    if (!ok) {
        removeFiles(tmpPath);
        return fail(error, QStringLiteral("Cannot build the database: %1").arg(message));
    }
    // QFile::rename never replaces an existing file, so a database that appeared meanwhile stays.
    if (!QFile::rename(tmpPath, target.absoluteFilePath())) {
        removeFiles(tmpPath);
        return fail(error, QStringLiteral("Cannot move the new database into place at %1.").arg(dbPath));
    }
    return true;
}

bool createServerDatabase(const QString &uri, const InstallOptions &options, QString *error)
{
    const QString problem = checkOptions(options);
    if (!problem.isEmpty())
        return fail(error, problem);
    if (!Database::isServerUri(uri))
        return fail(error, QStringLiteral("%1 is not a postgresql:// address.").arg(uri));
    Database db(uri);
    QString message;
    // An existing database with no tables is filled in place; there is no temporary step on a
    // server.
    if (!db.create(&message))
        return fail(error, message);
    try {
        // A database that already has tables is refused before anything is written.
        if (!db.tableNames().isEmpty())
            return fail(error, QStringLiteral("The database %1 already has tables; it was left untouched.")
                                   .arg(Database::displayName(uri)));
    } catch (const DbError &e) {
        return fail(error, e.message);
    }
    if (!fillDatabase(db, options, &message))
        return fail(error, QStringLiteral("Cannot build the database: %1").arg(message));
    return true;
}

bool install(const QString &root, const InstallOptions &options, QString *error)
{
    const QString problem = checkOptions(options);
    if (!problem.isEmpty())
        return fail(error, problem);
    if (root.isEmpty())
        return fail(error, QStringLiteral("No root folder was given."));

    // With a server address, the local database file is neither checked nor made, but the folders
    // and text files still are.
    const bool server = !options.serverUri.isEmpty();
    const QString dbPath = databasePathUnder(root);
    const QFileInfo target(dbPath);
    if (!server && (target.exists() || target.isSymLink()))
        return fail(error, QStringLiteral("The database file %1 already exists; it was left untouched.").arg(dbPath));

    // What this call adds to the disk, taken back when a later step fails: a failed install
    // leaves the root as it found it (folders and files that were there already stay).
    QStringList madeFolders; // in the order they were made
    QStringList writtenFiles;
    auto undo = [&]() {
        for (const QString &f : std::as_const(writtenFiles))
            QFile::remove(f);
        // Deepest folders go first. rmdir fails on a folder that is not empty, so a folder holding
        // anything else stays.
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            QDir().rmdir(*it); // only while empty
    };
    auto makeFolder = [&](const QString &folder) {
        QStringList missing;
        // Walks up from the folder to its first existing ancestor, listing the missing levels
        // outermost first. For example, with /a present and folder /a/b/c, the list is /a/b then
        // /a/b/c. The walk stops at the file system root, or when the path no longer shrinks.
        for (QFileInfo f(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())); !f.exists() && !f.isSymLink();
             f = QFileInfo(f.path())) {
            missing.prepend(f.absoluteFilePath());
            if (f.isRoot() || f.path() == f.absoluteFilePath())
                break;
        }
        const bool made = QDir().mkpath(folder);
        // Only levels that are directories after mkpath are recorded, so undo removes only what
        // this call made.
        for (const QString &m : std::as_const(missing)) {
            if (QFileInfo(m).isDir())
                madeFolders << m;
        }
        return made;
    };
    // Only files that did not exist before are recorded. An earlier file that gets overwritten
    // keeps its new content after undo.
    auto writeNew = [&](const QString &path, const QString &text, QString *message) {
        const bool existed = QFileInfo::exists(path);
        const bool ok = writeTextFile(path, text, message);
        if (ok && !existed)
            writtenFiles << path;
        return ok;
    };

    QDir rootDir(root);
    const QString program = rootDir.filePath(QStringLiteral("vorlak10"));
    const QString pathFolder = rootDir.filePath(QStringLiteral("ruvozera8"));
    // The program folder and the path folder come first, then the program's subfolders.
    QStringList folders{program, pathFolder};
    for (const QString &sub : programSubfolders())
        folders << QDir(program).filePath(sub);
    for (const QString &f : folders) {
        if (!makeFolder(f)) {
            undo();
            return fail(error, QStringLiteral("Cannot create the folder %1.").arg(f));
        }
    }

    // Each database function has already set error and removed its own temporary file, so only
    // undo is left here.
    if (server ? !createServerDatabase(options.serverUri, options, error) : !createDatabase(dbPath, options, error)) {
        undo();
        return false;
    }

    const QString absoluteDb = QFileInfo(dbPath).absoluteFilePath();
    const QString nativeDb = server ? options.serverUri : QDir::toNativeSeparators(absoluteDb);
    QString fileError;
    // The writes stop at the first failure, whose text stays in fileError. app_path.txt gets the
    // SQLite library path, app_provider.txt gets the native-separator file path or the server
    // address, and App_Cash.txt gets "0".
    const bool filesOk =
        writeNew(QDir(pathFolder).filePath(QStringLiteral("app_path.txt")), sqliteLibraryPath(), &fileError)
        && writeNew(QDir(pathFolder).filePath(QStringLiteral("app_provider.txt")), nativeDb, &fileError)
        && writeNew(QDir(program).filePath(QStringLiteral("App_Cash.txt")), QStringLiteral("0"), &fileError);
    if (!filesOk) {
        // The database was created by this call, so taking it back leaves the root as it was.
        if (!server)
            removeFiles(absoluteDb);
        undo();
        return fail(error, fileError);
    }
    return true;
}

} // namespace Installer
