#include "platform/file_operations.hpp"

#include <vector>

namespace tt::platform {

namespace fs = std::filesystem;

std::error_code RemoveTree(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> entries; // listed first: removing while listing skips entries
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error) return error;
    for (const fs::path& entry : entries) {
        const fs::file_status status = fs::symlink_status(entry, error);
        if (error) return error;
        error = fs::is_directory(status) ? RemoveTree(entry) : RemoveFile(entry);
        if (error) return error;
    }
    return RemoveEmptyFolder(folder);
}

} // namespace tt::platform
