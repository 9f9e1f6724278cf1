#pragma once

// Inside the platform layer only: an injected fault as the system's own error.

#include "platform/fault_injection.hpp"

namespace tt::platform {

void SetLastSystemError(InjectedFault fault);

} // namespace tt::platform
