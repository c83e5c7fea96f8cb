/*
 * Turns an exception that escaped a window into a message in the screen language. messageFor
 * rethrows the stored exception so it can choose the message by the exception's type, and it logs
 * the details. report shows that message, guarded by a flag so that an error raised while the
 * message is on screen is logged but not shown again.
 */
#include "ActionError.h"

#include "core/AmountLimit.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Money.h"
#include "core/Prompter.h"

#include <QtDebug>

namespace ActionError {

namespace {

// True while a message about an escaped error is on screen.
bool g_reporting = false;

} // namespace

QString messageFor(std::exception_ptr error)
{
    try {
        // The handlers are tried in order, so the specific types come before std::exception and
        // the catch-all.
        std::rethrow_exception(error);
    } catch (const DbError &e) {
        qWarning("rankha: a database error ended an action: %s", qPrintable(e.message));
        return Database::failureMessage(e, failedMessage());
    } catch (const MoneyOverflow &e) {
        qWarning("rankha: a number out of range ended an action: %s", e.what());
        return AmountLimit::numberMessage();
    } catch (const std::exception &e) {
        qWarning("rankha: an error ended an action: %s", e.what());
    } catch (...) {
        qWarning("rankha: an unknown error ended an action");
    }
    return failedMessage();
}

void report(std::exception_ptr error)
{
    // The message is built, and the error logged, before the guard check, so an error raised
    // during a shown message still reaches the log.
    const QString message = messageFor(error);
    if (g_reporting)
        return;
    g_reporting = true;
    try {
        Prompter::instance().info(message);
    } catch (...) {
        qWarning("rankha: the message about an error could not be shown");
    }
    g_reporting = false;
}

QString failedMessage()
{
    return Lang::pick(
        QStringLiteral("ไม่สามารถทำรายการนี้ได้ เกิดข้อผิดพลาดในโปรแกรม... ข้อมูลยังคงเดิม"),
        QStringLiteral("This action could not be completed: the program met an error... The data are as they were."),
        QStringLiteral("ບໍ່ສາມາດເຮັດລາຍການນີ້ໄດ້ ເກີດຂໍ້ຜິດພາດໃນໂປຣແກຣມ... ຂໍ້ມູນຍັງຄືເກົ່າ"));
}

} // namespace ActionError
