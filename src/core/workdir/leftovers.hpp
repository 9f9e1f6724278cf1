#pragma once

// What runs that died left behind. Only called under the folder's lock, once
// no journal needs anything: every run that writes here holds that lock, so
// whatever of ours is left belongs to a run that is gone.

#include <filesystem>
#include <string>
#include <vector>

namespace tt::workdir {

// Removes our staging and scratch folders and files from the working folder:
// only names a run gives ("<prefix><digits>", the journal's temporary file),
// never another that merely starts like them, and a link under such a name as
// the link it is. Old tables set aside that no journal speaks for (an earlier
// version's, or a journal gone missing) are kept as a backup entry instead.
// Returns a warning (Spanish) for each one that stays.
std::vector<std::string> QuitarRestos(const std::filesystem::path& carpetaTrabajo);

// Removes the temporary files of `salida` ("<salida>.tmp<digits>") that
// killed exports left beside it, and nothing else: a file of the user's that
// merely looks alike stays. One still being written is left alone. Returns a
// warning for each that stays.
std::vector<std::string> QuitarTemporalesDeSalida(const std::filesystem::path& salida);

} // namespace tt::workdir
