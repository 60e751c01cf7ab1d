/*
 * Declares the builder of the products list window's spec.
 */
#pragma once

#include "frame/ReportRegistry.h"

namespace inventory_reports {

frame::ReportSpec ProductsReport();

} // namespace inventory_reports
