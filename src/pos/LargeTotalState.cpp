/*
 * Holds the texts of the large total display and picks its background picture. reset returns every
 * field to its empty state. The text getters format on each call, so the setters only store
 * values.
 */
#include "LargeTotalState.h"

#include "core/FormatFloat.h"
#include "core/Paths.h"

#include <QFileInfo>
#include <QImageReader>

void LargeTotalState::reset()
{
    m_total = Money();
    m_bill.clear();
    m_held.clear();
    m_lines = 0;
}

QString LargeTotalState::totalText() const
{
    return FormatFloat(QStringLiteral("##,###,##0.00"), m_total);
}

QString LargeTotalState::heldText() const
{
    return m_held.isEmpty() ? QString() : QStringLiteral("|| ") + m_held;
}

QString LargeTotalState::lineText() const
{
    return QStringLiteral("# ") + QString::number(m_lines);
}

QString LargeTotalState::backgroundFile(const QString &fileName)
{
    // A path counts only when it names a file that QImageReader can decode, so a missing or broken
    // picture falls through to the next choice.
    auto readable = [](const QString &path) { return QFileInfo(path).isFile() && QImageReader(path).canRead(); };
    const QString wanted = Paths::findCaseInsensitive(Paths::programFolder(), fileName);
    if (readable(wanted))
        return wanted;
    const QString pictures = Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("picture"));
    const QString fallback = Paths::findCaseInsensitive(pictures, QStringLiteral("temp.jpg"));
    if (readable(fallback))
        return fallback;
    // Neither the wanted file nor the fallback could be read, so no picture is shown.
    return QString();
}
