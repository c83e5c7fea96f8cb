#pragma once

#include <QString>

// The three modes of a register window: browsing, typing a new row, changing the current row.
enum class RegisterMode { Normal, Add, Edit };

// "normal", "add" or "edit".
inline QString registerModeName(RegisterMode m)
{
    switch (m) {
    case RegisterMode::Add:
        return QStringLiteral("add");
    case RegisterMode::Edit:
        return QStringLiteral("edit");
    case RegisterMode::Normal:
        break;
    }
    return QStringLiteral("normal");
}
