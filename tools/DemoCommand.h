#pragma once

#include <QStringList>

// rankha-admin demo --root DIR --scale N [--years Y] [--seed S] [--end dd/mm/yyyy]
int runDemoCommand(const QStringList &args);
