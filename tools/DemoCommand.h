#pragma once

#include <QStringList>

// rankha-admin demo --root DIR --scale N
int runDemoCommand(const QStringList &args);
