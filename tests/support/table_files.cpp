/*
 * Deletes a table file and its .MDX between test cases, but, as Windows does, not while anyone
 * holds the table open: an exclusive try-lock must succeed before the file is removed.
 */
#include "support/table_files.hpp"

#include "error.hpp"
#include "platform/file_lock.hpp"

namespace tt::testing {

namespace fs = std::filesystem;

bool DeleteTableFiles(const fs::path& file) {
    std::error_code error;
    if (fs::exists(file, error)) {
        try {
            if (!platform::FileLock::tryLock(file, platform::FileLock::Kind::Exclusive)) return false;
        } catch (const Error&) {
            return false; // cannot even be opened for writing: CreateTable will say why
        }
        if (!fs::remove(file, error)) return false;
    }
    fs::path index = file;
    index.replace_extension(".MDX");
    fs::remove(index, error);
    return true;
}

} // namespace tt::testing
