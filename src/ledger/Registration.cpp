#include "ledger/Registration.h"

#include "frame/WindowRegistry.h"

namespace ledger {

void registerWindows() {
}

} // namespace ledger
