#pragma once

#include "frame/ReportRegistry.h"

namespace lab {

// The lab tests list: "Style A" lists the categories with their tests (a category without tests
// as one line, discontinued tests too), "Style B" counts the bookings of each test name in the
// period. A category and a test narrow both.
frame::ReportSpec TestsInfoReport();

} // namespace lab
