#include "WindowRegistryParts.h"

namespace WindowRegistryParts {

void addSalesWindows(Table &)
{
}

} // namespace WindowRegistryParts
