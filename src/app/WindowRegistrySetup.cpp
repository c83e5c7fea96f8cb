#include "WindowRegistryParts.h"

namespace WindowRegistryParts {

void addSetupWindows(Table &)
{
}

} // namespace WindowRegistryParts
