#pragma once

#include "platform/report/Document.h"

namespace report {

// Lays a report out into pages: runs the report start event, walks the pipeline with
// its groups, sums and band events, places the bands page by page (keep-together,
// new page per group, stretching texts, sub-reports) and fills in the page numbers
// once the page count is known. Never processes window events.
Document layout(Report& report);

} // namespace report
