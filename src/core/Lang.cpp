#include "Lang.h"

#include "AppContext.h"

namespace Lang {

QString pickIn(const QString &language, const QString &th, const QString &en, const QString &lo)
{
    if (language == QLatin1String("1"))
        return en;
    if (language == QLatin1String("2"))
        return lo.isEmpty() ? th : lo;
    return th;
}

QString pick(const QString &th, const QString &en, const QString &lo)
{
    return pickIn(AppContext::instance().screenLanguage, th, en, lo);
}

QString pickBill(const QString &th, const QString &en, const QString &lo)
{
    return pickIn(AppContext::instance().billLanguage, th, en, lo);
}

} // namespace Lang
