#include "DemoCommand.h"

#include <cstdio>

int runDemoCommand(const QStringList &)
{
    std::fputs("demo: not available yet\n", stderr);
    return 2;
}
