#pragma once

// A new version of a file, written beside it under a temporary name and put in
// its place only when complete and on the disk: a reader sees the old file or
// the whole new one, never a part, even after a crash or a power cut.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tt::platform {

class ReplacementFile {
public:
    // Creates "<target>.tmp<digits>" beside `target`, exclusively: a name that
    // someone planted there is never opened, another one is tried. Until the
    // file is renamed or removed, RemoveIfUnused leaves it alone. Throws
    // tt::Error naming the target when the folder takes no new file.
    explicit ReplacementFile(std::filesystem::path target);
    // Without commit() the temporary file is removed and the target left alone.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Throws tt::Error naming the target, with the system's reason.
    void write(std::string_view bytes);

    // Flushes the data to the disk, renames the temporary file over the target
    // and makes the rename itself durable. Throws tt::Error naming the target
    // and leaves it as it was.
    void commit();

    // Whether the new version has taken the target's place (a commit that
    // failed afterwards, flushing the folder, leaves it there).
    bool committed() const { return committed_; }

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporary() const { return temporary_; }

private:
    [[noreturn]] void fail();
    [[noreturn]] void fail(const std::error_code& error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::intptr_t handle_ = -1;
    bool committed_ = false;
};

} // namespace tt::platform
