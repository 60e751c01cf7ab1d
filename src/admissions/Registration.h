#pragma once

namespace admissions {

// Registers the admissions windows with the window registry.
void registerWindows();

} // namespace admissions
