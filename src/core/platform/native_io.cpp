/*
 * Holds the read, write and flush loops both systems share: reading grows a buffer until end of
 * file or one byte past a ceiling, writing repeats partial writes, flushing asks the fault seam
 * first.
 */
#include "platform/native_io.hpp"

#include "platform/fault_injection.hpp"
#include "platform/system_error.hpp"

#include <algorithm>
#include <limits>

namespace tt::platform::native {

std::error_code ReadToEnd(std::intptr_t handle, std::uintmax_t expected, std::uintmax_t ceiling,
                          std::string& bytes) {
    // One below size_t's maximum, so that adding 1 below cannot overflow.
    constexpr std::uintmax_t kUnbounded = std::numeric_limits<std::size_t>::max() - 1;
    const std::uintmax_t limit = std::min(ceiling, kUnbounded) + 1;
    // One byte more than expected, so that filling it shows the file grew: 100 expected bytes ask
    // for 101.
    bytes.resize(static_cast<std::size_t>(std::min(expected, kUnbounded) + 1));
    std::size_t done = 0;
    std::error_code error;
    for (;;) {
        if (done == bytes.size()) {
            if (done >= limit) break;
            // Doubles, capped at limit, so reading stops one byte past the ceiling; an expected 0
            // starts at 1 byte, then 2, 4, 8.
            bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(limit, done * std::uintmax_t{2})));
        }
        std::size_t got = 0;
        if ((error = ReadSome(handle, bytes.data() + done, bytes.size() - done, got))) break;
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return error;
}

std::error_code WriteAll(std::intptr_t handle, std::string_view bytes) {
    while (!bytes.empty()) {
        std::size_t put = 0;
        if (const std::error_code error = WriteSome(handle, bytes.data(), bytes.size(), put)) return error;
        bytes.remove_prefix(put);
    }
    return {};
}

std::error_code FlushThroughSeam(std::intptr_t handle) {
    switch (FlushFault()) {
    case InjectedFault::None: return Flush(handle);
    case InjectedFault::Skip: return {};
    default: return LastSystemError();
    }
}

} // namespace tt::platform::native
