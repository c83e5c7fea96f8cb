#pragma once

#include <QString>
#include <exception>

// What the user is told when an action ends with an exception that no window handled itself.
namespace ActionError {

// The message in the screen language: the lock message for a busy database, the number message
// for a value out of range, a general message for anything else (the error's own text goes to
// the log, never to the screen).
QString messageFor(std::exception_ptr error);
// Shows messageFor(error) through the Prompter. While one such message is on screen, a further
// error (raised again by the events of that message) is only logged.
void report(std::exception_ptr error);
// The general message in the screen language.
QString failedMessage();

} // namespace ActionError
