#pragma once

// The one place where the system's error codes become the Spanish reasons the
// user reads. Everything in the platform layer that reports a failure of the
// operating system words it through ErrorReason.

#include <string>
#include <system_error>

namespace tt::platform {

// The error the last failed system call left (errno on POSIX, GetLastError()
// on Windows), as a code of std::system_category().
std::error_code LastSystemError();

// A short Spanish reason for `code` ("no queda espacio en el disco"), for
// codes of the generic category, of the system category (errno or Windows
// error codes) and of the C++ library's own filesystem errors. A code with no
// Spanish wording gives "error del sistema N" followed by the system's own text.
std::string ErrorReason(const std::error_code& code);

// What the platform layer refuses by itself in a shared folder: a name that
// is not what the run expects there. ErrorReason words them too.
enum class Refusal {
    NotARegularFile = 1, // a pipe, a device, a socket: reading it could wait for ever
    Link,                // a link, junction or other reparse point, which a run never follows
};
std::error_code RefusalError(Refusal refusal);

} // namespace tt::platform
