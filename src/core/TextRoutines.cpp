#include "core/TextRoutines.h"

#include "core/Prompter.h"

#include <QRegularExpression>

bool IsNumberText(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*$"));
    if (number.match(text).hasMatch())
        return true;
    Prompter::instance().info(QStringLiteral("ตัวเลข...ไม่ถูกต้อง "));
    return false;
}

std::optional<QString> ZeroPadLeft(const QString &text, int width)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t.rightJustified(width, u'0');
}

QString FirstWord(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? QString() : text.left(blank);
}

QString PadTimeText(const QString &text)
{
    return text.size() == 8 ? text : u'0' + text;
}
