/*
 * Answers on Windows where the program's folders are. The system work folder is fixed; its setting
 * and the write check on a folder give empty results. The program's own folder comes from the path
 * of the running executable.
 */
#include "platform/paths.hpp"
#include "platform/paths_native.hpp"

#include "error.hpp"
#include "platform/system_error.hpp"
#include "platform/win32/windows_api.hpp"

#include <string>

namespace tt::platform {

namespace fs = std::filesystem;

fs::path SystemWorkDir() { return fs::path(L"C:\\HTEMP"); }

std::string SystemWorkDirSetting() { return {}; }

std::error_code FolderWriteRefusal(const fs::path&) { return {}; }

fs::path ExecutableDir() {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0)
            throw Error("No se puede determinar la carpeta del programa: " + ErrorReason(LastSystemError()));
        // A length equal to the buffer size means the path was cut short. For example, with 260
        // characters the buffer grows to 520 and the call is tried again.
        if (length < program.size()) {
            program.resize(length);
            return fs::path(program).parent_path();
        }
        program.resize(program.size() * 2); // cut short: try a longer buffer
    }
}

} // namespace tt::platform
