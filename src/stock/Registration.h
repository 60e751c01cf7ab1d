#pragma once

namespace stock {

// Registers the stock maintenance windows with the dispatcher.
void registerWindows();

} // namespace stock
