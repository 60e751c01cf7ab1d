#pragma once

namespace receipt_expenses {

// Registers the expense receipt windows with the dispatcher.
void registerWindows();

} // namespace receipt_expenses
