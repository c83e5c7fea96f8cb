#pragma once

#include <QApplication>
#include <functional>

// The program's application object and the last guard of every window. Each window action
// catches what it expects at its own edge; an exception that still escapes a slot or an event
// handler reaches notify(), is shown as a message in the screen language (ActionError), and the
// program goes on with the next event. The write it interrupted was already rolled back by its
// Transaction while the exception unwound.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs `action` (the start-up, before the event loop runs); an exception it throws is shown
    // as notify() shows it. False when one was.
    static bool run(const std::function<void()> &action);
};
