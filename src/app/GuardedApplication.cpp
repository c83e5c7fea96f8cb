/*
 * Catches any exception escaping an event handler or a start-up action and hands it to
 * ActionError::report. Then notify() returns false for that event, and run() returns false.
 */
#include "GuardedApplication.h"

#include "core/ActionError.h"

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ActionError::report(std::current_exception());
    }
    return false;
}

bool GuardedApplication::run(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (...) {
        ActionError::report(std::current_exception());
    }
    return false;
}
