/*
 * Sets the last Windows error for an injected fault: access denied, otherwise a write fault.
 */
#include "platform/fault_injection_native.hpp"

#include "platform/win32/windows_api.hpp"

namespace tt::platform {

void SetLastSystemError(InjectedFault fault) {
    SetLastError(fault == InjectedFault::AccessDenied ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT);
}

} // namespace tt::platform
