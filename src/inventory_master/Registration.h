#pragma once

namespace inventory_master {

// Registers the product classification windows with the window registry, under their names.
void registerWindows();

} // namespace inventory_master
