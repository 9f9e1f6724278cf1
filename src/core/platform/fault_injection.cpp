/*
 * Installs the test hooks by swapping the shared pointers, handing back the replaced one so a test
 * can restore it, and makes an injected failure the system's own last error.
 */
#include "platform/fault_injection.hpp"

#include "platform/fault_injection_native.hpp"

namespace tt::platform {

FaultHook SetFaultHook(FaultHook hook) {
    const FaultHook previous = detail::faultHook;
    detail::faultHook = hook;
    return previous;
}

OperationRecorder SetOperationRecorder(OperationRecorder recorder) {
    const OperationRecorder previous = detail::operationRecorder;
    detail::operationRecorder = recorder;
    return previous;
}

InjectedFault detail::Inject(FileOperation operation) {
    const InjectedFault fault = faultHook(operation);
    // None and Skip leave the last error alone; only a failure must read as if the system call had
    // set it.
    if (fault == InjectedFault::AccessDenied || fault == InjectedFault::IoError) SetLastSystemError(fault);
    return fault;
}

} // namespace tt::platform
