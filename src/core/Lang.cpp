/*
 * Chooses one of three caption texts by a language code. pick and pickBill read the screen or bill
 * language from AppContext on every call, and the char-pointer overloads turn UTF-8 literals into
 * QString before making the same choice.
 */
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

namespace {

QString utf8(const char *text)
{
    // A null pointer gives a null QString, which is empty, so a missing Lao literal falls back to
    // Thai in pickIn.
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

QString pickIn(const QString &language, const char *th, const char *en, const char *lo)
{
    return pickIn(language, utf8(th), utf8(en), utf8(lo));
}

QString pick(const char *th, const char *en, const char *lo)
{
    return pickIn(AppContext::instance().screenLanguage, th, en, lo);
}

QString pickBill(const char *th, const char *en, const char *lo)
{
    return pickIn(AppContext::instance().billLanguage, th, en, lo);
}

} // namespace Lang
