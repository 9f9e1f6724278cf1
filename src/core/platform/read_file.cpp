/*
 * The portable ReadWholeFile, built on native handles. It opens the file and checks its size
 * first, then reads. On any error or excess it drops the bytes but keeps the size it found.
 */
#include "platform/read_file.hpp"

#include "platform/native_io.hpp"

namespace tt::platform {

WholeFile ReadWholeFile(const std::filesystem::path& file, std::uintmax_t ceiling, Links links) {
    WholeFile result;
    std::uintmax_t size = 0;
    const std::intptr_t handle = native::OpenForReading(file, links, size, result.error);
    if (result.error) return result;
    // A file over the ceiling is refused on its fstat size, before a single byte is read.
    if (size > ceiling) {
        result.tooLarge = true;
        result.size = size;
    } else {
        result.error = native::ReadToEnd(handle, size, ceiling, result.bytes);
        result.size = result.bytes.size();
        // What was read can be longer than the size seen at opening, so the ceiling is checked
        // again on the bytes actually read.
        if (!result.error && result.size > ceiling) result.tooLarge = true;
        // Swapping with an empty string frees the buffer's memory, which clear would keep.
        if (result.error || result.tooLarge) std::string().swap(result.bytes);
    }
    native::Close(handle);
    return result;
}

} // namespace tt::platform
