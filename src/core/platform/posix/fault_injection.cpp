/*
 * Sets errno so that an injected AccessDenied reads as EACCES and any other fault as EIO.
 */
#include "platform/fault_injection_native.hpp"

#include <cerrno>

namespace tt::platform {

void SetLastSystemError(InjectedFault fault) { errno = fault == InjectedFault::AccessDenied ? EACCES : EIO; }

} // namespace tt::platform
