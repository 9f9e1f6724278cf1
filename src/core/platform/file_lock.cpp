/*
 * Words file failures as Spanish tt::Error messages naming the file, and gives FileLock its
 * whole-file read and in-place rewrite through the held native handle.
 */
#include "platform/lock_errors.hpp"

#include "platform/display_path.hpp"
#include "platform/fault_injection.hpp"
#include "platform/file_lock.hpp"
#include "platform/native_io.hpp"
#include "platform/system_error.hpp"

#include <limits>

namespace tt::platform {

// Takes the last system error, so it must be called right after the failing call, before anything
// else can change that error.
void ThrowFileError(const char* action, const std::filesystem::path& file) {
    ThrowFileError(action, file, LastSystemError());
}

void ThrowFileError(const char* action, const std::filesystem::path& file, const std::error_code& error) {
    throw Error(std::string("No se puede ") + action + " el archivo " + DisplayPath(file) + ": " +
                ErrorReason(error));
}

std::string FileLock::readAll() const {
    std::uintmax_t size = 0;
    std::string bytes;
    std::error_code error = native::Rewind(handle_);
    if (!error) error = native::SizeOf(handle_, size);
    // The size just read is what is expected; with no ceiling, a file that grows meanwhile is
    // still read to its end.
    if (!error) error = native::ReadToEnd(handle_, size, std::numeric_limits<std::uintmax_t>::max(), bytes);
    if (error) ThrowFileError("leer", file_, error);
    return bytes;
}

void FileLock::overwrite(std::string_view bytes) {
    if (FaultInjected(FileOperation::Write)) ThrowFileError("escribir", file_);
    std::error_code error = native::Rewind(handle_);
    if (!error) error = native::WriteAll(handle_, bytes);
    // Truncating after the write drops the old tail bytes that a shorter new content would
    // otherwise leave past its end.
    if (!error) error = native::Truncate(handle_, bytes.size());
    if (error) ThrowFileError("escribir", file_, error);
    Done(DoneOperation::Kind::Write, file_, nullptr, bytes);
}

} // namespace tt::platform
