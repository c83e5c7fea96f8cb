/*
 * Holds captions that several report windows share; grandTotal gives the net-total caption in the
 * screen language.
 */
#include "reports/ui/ReportCaptions.h"

#include "core/Lang.h"

namespace ReportCaptions {

QString grandTotal()
{
    return Lang::pick("รวมสุทธิ", "Grand Total");
}

} // namespace ReportCaptions
