#include "WindowRegistryParts.h"

namespace WindowRegistryParts {

void addReportWindows(Table &)
{
}

} // namespace WindowRegistryParts
