#include "platform/fault_injection.hpp"

#include "platform/fault_injection_native.hpp"

namespace tt::platform {

FaultHook SetFaultHook(FaultHook hook) {
    const FaultHook previous = detail::faultHook;
    detail::faultHook = hook;
    return previous;
}

bool detail::Inject(FileOperation operation) {
    const InjectedFault fault = faultHook(operation);
    if (fault == InjectedFault::None) return false;
    SetLastSystemError(fault);
    return true;
}

} // namespace tt::platform
