/*
 * Each submit writes the AppContext salesperson fields before it reports, so a miss clears a
 * salesperson set earlier, and a DbError during the look-up counts the same as an unknown name.
 */
#include "SalesPersonPrompt.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Prompter.h"
#include "core/Users.h"

namespace {

// The prompt's messages exist in Thai only; Lao screens show none.
void tell(const QString &text)
{
    if (AppContext::instance().screenLanguage != QLatin1String("2"))
        Prompter::instance().info(text);
}

} // namespace

SalesPersonPrompt::SalesPersonPrompt(Database &db)
    : m_db(db)
{ }

SalesPersonPrompt::Result SalesPersonPrompt::submit(const QString &typedName)
{
    std::optional<UserRow> user;
    try {
        user = Users::findByLoginName(m_db, typedName.trimmed());
    } catch (const DbError &) {
        user.reset();
    }
    // The salesperson fields take what the look-up gave (nothing when no user matched).
    AppContext &ctx = AppContext::instance();
    ctx.salesNo = user ? user->perNo : QString();
    ctx.salesName = user ? user->name : QString();

    if (user) {
        m_found = true;
        return Result::Found;
    }
    m_found = false;
    tell(notFoundMessage());
    // The count lives across calls and a Found does not clear it, so with maxFailures at 3 the
    // third miss shows both messages and returns TooManyFailures.
    ++m_failures;
    if (m_failures >= maxFailures) {
        tell(tooManyFailuresMessage());
        return Result::TooManyFailures;
    }
    return Result::NotFound;
}

QString SalesPersonPrompt::notFoundMessage()
{
    return QStringLiteral("...ไม่ถูกต้อง...");
}

QString SalesPersonPrompt::tooManyFailuresMessage()
{
    return QStringLiteral("รหัสไม่ถูกต้อง เกิน 3 ครั้งแล้ว... ปรึกษา ADMIN ระบบ");
}
