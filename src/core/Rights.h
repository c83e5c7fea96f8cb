#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The thirty yes/no rights AC1 ... AC30 of a user.
struct UserRights
{
    std::array<bool, 30> ac{};

    bool has(int n) const { return n >= 1 && n <= 30 && ac[n - 1]; }
    void set(int n, bool granted)
    {
        if (n >= 1 && n <= 30)
            ac[n - 1] = granted;
    }
    static UserRights all()
    {
        UserRights r;
        r.ac.fill(true);
        return r;
    }
};

namespace MenuRights {

// Menu items (objectNames) that right n enables when granted and disables when refused.
// AC15 is special: granted it enables mmpos, mmpos_quick and mmpos_sql; refused it disables
// mmpos only (see refusedDisables).
QStringList itemsEnabledBy(int right);
QStringList itemsDisabledWhenRefused(int right);

// The items disabled at start and again at logout.
QStringList startDisabledItems();

} // namespace MenuRights

// What the login window acts on: the main window's menu.
class MenuRightsTarget
{
public:
    virtual ~MenuRightsTarget() = default;
    // Enables or disables the menu items that each right governs.
    virtual void applyRights(const UserRights &rights) = 0;
    // Disables the start list again (logout).
    virtual void disableStartList() = 0;
};
