#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace tt::platform {

// Horavant's working folder: TRANSTAVORA_WORKDIR when set; otherwise C:\HTEMP
// on Windows, and elsewhere the Wine prefix's C: drive
// ($WINEPREFIX/drive_c/HTEMP, ~/.wine when WINEPREFIX is unset).
std::filesystem::path DefaultWorkDir();

// What else, besides TRANSTAVORA_WORKDIR, moves that folder, as a clause for a
// user who has to point at another one (Spanish); empty where nothing does.
std::string SystemWorkDirSetting();

// The folder of the running executable (NIVELEX.DBF, Horavant.ini, VELMORA.chm).
std::filesystem::path ExecutableDir();

// Why this user could not create files in `folder` (permission_denied,
// read_only_file_system...), or empty when nothing says so. Only to word a
// failure that already happened: the answer may change at any moment. On
// Windows, whose rights only the creation itself can tell, always empty.
std::error_code FolderWriteRefusal(const std::filesystem::path& folder);

// An existing entry of `dir` whose name equals `name` ignoring ASCII letter
// case (an exact match preferred); empty when there is none, or no such
// folder. Horavant under Wine may write "soluc.dbf" as well as "SOLUC.DBF".
// Throws tt::Error with the reason when the folder cannot be read.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& dir,
                                                const std::string& name);

// Whether a file's name is `name` ignoring ASCII letter case, compared in the
// native form (no conversion that could fail on a name outside the code page).
bool SameNameNoCase(const std::filesystem::path& fileName, const std::string& name);

// The existing entry found by FindNoCase, or dir / name when there is none
// (new files get the upper-case names the tables are known by).
std::filesystem::path ResolveNoCase(const std::filesystem::path& dir, const std::string& name);

} // namespace tt::platform
