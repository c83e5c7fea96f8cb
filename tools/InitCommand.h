#pragma once

#include <QString>
#include <QStringList>

// rankha-admin init --root DIR --admin NAME [--language th|en|lo]
// The administrator's password is read from standard input: the first line when input is not a
// terminal, otherwise asked twice at the terminal without echo. Returns the exit code: 0 done,
// 1 refused or failed, 2 bad arguments (usage printed).
int runInitCommand(const QStringList &args);

// The usage lines of the init command.
QString initUsage();
