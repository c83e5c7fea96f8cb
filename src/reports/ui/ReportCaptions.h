#pragma once

#include <QString>

// Captions several report windows share.
namespace ReportCaptions {

// The caption of a listing's net total.
QString grandTotal();

} // namespace ReportCaptions
