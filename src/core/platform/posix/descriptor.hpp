#pragma once

// Inside the POSIX bodies only: the one way they open a name.

namespace tt::platform::native {

// open(2) relative to the folder open as `at`, never inherited by a program
// the run starts, and tried again when a signal interrupts it. -1 with errno
// set on failure.
int OpenRetrying(int at, const char* path, int flags, unsigned mode = 0);

// The same relative to the current folder.
int OpenRetrying(const char* path, int flags, unsigned mode = 0);

} // namespace tt::platform::native
