#include "WindowRegistryParts.h"

namespace WindowRegistryParts {

void addCounterWindows(Table &)
{
}

} // namespace WindowRegistryParts
