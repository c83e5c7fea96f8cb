#include "WindowRegistryParts.h"

namespace WindowRegistryParts {

void addStockWindows(Table &)
{
}

} // namespace WindowRegistryParts
