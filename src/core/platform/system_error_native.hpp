#pragma once

// Inside the platform layer only: the wordings that only one system's codes
// need, given before the portable conditions are tried.

#include <system_error>

namespace tt::platform {

// nullptr when `code` has no wording of this system's own.
const char* NativeReason(const std::error_code& code);

} // namespace tt::platform
