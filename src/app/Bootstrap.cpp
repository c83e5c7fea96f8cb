#include "Bootstrap.h"

#include "FirstStartDialog.h"
#include "MainWindow.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Restore.h"
#include "core/Startup.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

namespace Bootstrap {

MainWindow *start()
{
    AppContext &ctx = AppContext::instance();
    // Server mode: when neither ~/.pgpass nor PGPASSWORD has the password, it is asked for once
    // and kept in memory for this run only.
    Database::setPasswordSource([](const QString &uri, bool *ok) {
        return QInputDialog::getText(nullptr, QStringLiteral("Rankha"),
                                     Lang::pick(QStringLiteral("รหัสผ่านของเซิร์ฟเวอร์ "),
                                                QStringLiteral("Server password for "),
                                                QStringLiteral("ລະຫັດຜ່ານຂອງເຊີບເວີ "))
                                         + uri,
                                     QLineEdit::Password, QString(), ok);
    });
    Startup::PathCheck check = Startup::readPathFiles(ctx);
    const bool firstStart = check.kind == Startup::PathCheck::FirstStart;
    if (firstStart) {
        FirstStartDialog dialog(check.message);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        check = Startup::readPathFiles(ctx);
    }
    if (check.kind != Startup::PathCheck::Ok) {
        Prompter::instance().info(check.message, QStringLiteral("Rankha"));
        return nullptr;
    }

    Prompter::instance().info(QStringLiteral(" 11") + ctx.databasePath);
    Prompter::instance().info(ctx.libraryPath);

    // A restore chosen before the last closing is put in place before anything opens the file.
    // Its message is shown once the screen language is read.
    std::optional<Restore::Outcome> restored;
    if (!Database::isServerUri(ctx.databasePath))
        restored = Restore::applyPending(Restore::stagingFile(), ctx.databasePath, Paths::backupFolder());

    // The start-up reads run on a connection of their own, closed again before the menu opens.
    {
        Database db(ctx.databasePath);
        QString message;
        if (!Startup::checkDatabase(db, &message)) {
            Prompter::instance().info(message, QStringLiteral("Rankha"));
            return nullptr;
        }
        ctx.databaseKind = QStringLiteral("3");
        ctx.charSet = QStringLiteral("ISO 10646");
        ctx.vatRate = 7.0;
        ctx.officeNo = QStringLiteral("000");
        ctx.userType = 1;
        Startup::readSettings(db, ctx);
        ctx.screenLanguage = Startup::menuLanguage(db, ctx.screenLanguage);
    }
    if (restored)
        Prompter::instance().info(Restore::message(*restored), QStringLiteral("Rankha"));
    // A shop file on a network share keeps the rollback journal; say once what is meant for that.
    if (!Database::isServerUri(ctx.databasePath)
        && Database::isNetworkFilesystem(Database::filesystemType(ctx.databasePath)))
        Prompter::instance().info(Database::networkShareMessage(), QStringLiteral("Rankha"));
    auto *main = new MainWindow;
    // A new shop: once the menu is on screen, a note says how to log in and where the manual is.
    if (firstStart)
        QTimer::singleShot(0, main, [main] { main->showFirstStartGuide(); });
    return main;
}

} // namespace Bootstrap
