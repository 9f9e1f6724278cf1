#pragma once

// Inside the POSIX bodies only: the one way they open a name.

#include <fcntl.h>
#include <sys/types.h>

namespace tt::platform::native {

// open(2) relative to the folder open as `at` (AT_FDCWD: the current one),
// never inherited by a program the run starts, and tried again when a
// signal interrupts it. -1 with errno set on failure.
int OpenRetrying(int at, const char* path, int flags, mode_t mode = 0);

inline int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    return OpenRetrying(AT_FDCWD, path, flags, mode);
}

} // namespace tt::platform::native
