#include "platform/replacement_file.hpp"

#include <random>

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/fault_injection.hpp"
#include "platform/native_io.hpp"
#include "platform/system_error.hpp"
#include "platform/temporary_name.hpp"

namespace tt::platform {

void ReplacementFile::fail(const std::error_code& error) {
    throw Error("No se pudo guardar el archivo \"" + DisplayPath(target_) + "\": " + ErrorReason(error) + ".");
}

// Called right after the failed system call, while its error code still holds.
void ReplacementFile::fail() { fail(LastSystemError()); }

ReplacementFile::ReplacementFile(std::filesystem::path target) : target_(std::move(target)) {
    for (int attempt = 0; attempt < 100 && !FaultInjected(FileOperation::Create); ++attempt) {
        temporary_ = TemporaryNameBeside(target_);
        bool taken = false;
        const std::intptr_t handle = native::CreateNew(temporary_, taken);
        if (handle != -1) {
            // Until the file is renamed or removed: a later run that clears
            // leftovers sees that this one is still being written.
            native::MarkBeingWritten(handle);
            handle_ = handle;
            Done(DoneOperation::Kind::MakeFile, temporary_);
            return;
        }
        if (!taken) break;
    }
    temporary_.clear();
    fail();
}

void ReplacementFile::write(std::string_view bytes) {
    if (FaultInjected(FileOperation::Write)) fail();
    if (const std::error_code error = native::WriteAll(handle_, bytes)) fail(error);
    Done(DoneOperation::Kind::Append, temporary_, nullptr, bytes);
}

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::filesystem::path name = target;
    name += ".tmp" + std::to_string(random() % 1000000000u);
    return name;
}

} // namespace tt::platform
