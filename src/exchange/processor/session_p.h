#pragma once

namespace modQuickBooks::detail {

// Whether this session has already warned about an old qbXML version.
extern bool gQbVersionWarningShown;

} // namespace modQuickBooks::detail
