/*
 * Holds the kind and band-relative geometry that every report item shares.
 */
#include "ReportItem.h"

ReportItem::ReportItem(Kind kind, const QRectF &geometry)
    : m_kind(kind)
    , m_geometry(geometry)
{ }

ReportItem::~ReportItem() = default;
