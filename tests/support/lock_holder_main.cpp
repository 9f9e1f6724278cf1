// tt_lock_holder KIND MODE PATH REPORT: takes a lock as another program
// would, for the tests of what a second process meets.
//   KIND  file (FileLock), folder (FolderLock) or table (dbf::Table)
//   MODE  shared or exclusive (folders are always exclusive)
// Writes "held", "refused" or "error: MESSAGE" to REPORT as soon as it knows,
// then keeps a lock it holds until its standard input ends. Exit code 0 held
// and released, 1 refused, 2 any other error.

#include "error.hpp"
#include "platform/command_line.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/display_path.hpp"
#include "platform/file_lock.hpp"
#include "platform/folder_lock.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Written beside and renamed, so the test never reads half of it.
void Report(const fs::path& report, const std::string& text) {
    fs::path partial = report;
    partial += ".partial";
    std::ofstream(partial, std::ios::binary) << text;
    fs::rename(partial, report);
}

bool SaysRefused(const std::string& message) {
    return message.find("bloqueada") != std::string::npos || message.find("siendo usada") != std::string::npos;
}

} // namespace

int main(int argc, char** argv) {
    const auto arguments = tt::platform::Utf8Arguments(argc, argv);
    if (arguments.size() != 5) {
        std::fprintf(stderr, "uso: tt_lock_holder file|folder|table shared|exclusive RUTA INFORME\n");
        return 2;
    }
    const std::string& kind = arguments[1];
    const bool exclusive = arguments[2] == "exclusive";
    const fs::path target = tt::platform::PathFromUtf8(arguments[3]);
    const fs::path report = tt::platform::PathFromUtf8(arguments[4]);

    std::unique_ptr<tt::platform::FileLock> file;
    std::optional<tt::platform::FolderLock> folder;
    std::optional<tt::dbf::Table> table;
    try {
        if (kind == "file") {
            using Kind = tt::platform::FileLock::Kind;
            file = tt::platform::FileLock::tryLock(target, exclusive ? Kind::Exclusive : Kind::Shared);
            if (!file) {
                Report(report, "refused");
                return 1;
            }
        } else if (kind == "folder") {
            folder.emplace(target);
        } else if (kind == "table") {
            table.emplace(target, exclusive ? tt::dbf::OpenMode::Exclusive : tt::dbf::OpenMode::Shared);
        } else {
            Report(report, "error: unknown kind " + kind);
            return 2;
        }
    } catch (const tt::Error& error) {
        const bool refused = SaysRefused(error.what());
        Report(report, refused ? std::string("refused") : std::string("error: ") + error.what());
        return refused ? 1 : 2;
    }
    Report(report, "held");
    while (std::getchar() != EOF) {
    }
    return 0;
}
