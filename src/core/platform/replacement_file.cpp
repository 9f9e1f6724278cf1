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
