#pragma once

// The journal of a swap: written and flushed before the first table moves, it
// names every move, so that any later run can finish or undo what a run that
// died half-way started. It lives in the working folder as one small file,
// replaced in one step, so it is complete or absent. Anyone may write into
// that folder: a journal is read as data, and one that names anything but
// what a run makes there (its own folders, a backup entry's name, the files
// of the set) is refused whole, before anything moves.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace tt::workdir {

struct Diario {
    std::string provisional; // folder in the working folder holding the new files
    std::string apartado;    // folder in the working folder taking the old ones
    std::string copia;       // name the second folder takes among the backup entries
    std::vector<std::string> viejos; // moved from the working folder into `apartado`
    std::vector<std::string> nuevos; // moved from `provisional` into the working folder

    bool operator==(const Diario&) const = default;
};

enum class Sentido {
    Completar, // the swap goes on to the new files
    Deshacer,  // the run that wrote it chose to put the old files back
};

struct DiarioPendiente {
    Diario diario;
    Sentido sentido = Sentido::Completar;
};

// The most a journal can hold: its four lines and the names of two sets.
inline constexpr std::size_t kMaximoDiario = 16 * 1024;

std::string TextoDiario(const Diario& diario);
// nullopt when `texto` is not a whole journal of ours; `motivo` then says
// why, in Spanish.
std::optional<Diario> LeerTextoDiario(const std::string& texto, std::string* motivo = nullptr);

// Writes the journal into `carpeta` and makes it durable. Throws tt::Error.
void EscribirDiario(const std::filesystem::path& carpeta, const Diario& diario);

// The journal a run left in `carpeta`, if any. Throws tt::Error when it
// cannot be read or is damaged (not a plain file, too large, not ours): the
// message says which file to move away, and where the tables are.
std::optional<DiarioPendiente> LeerDiario(const std::filesystem::path& carpeta);

// Turns the journal into one that undoes the swap, in one rename.
[[nodiscard]] std::error_code MarcarDeshacer(const std::filesystem::path& carpeta);

// Removes the journal, whichever way it points, durably.
[[nodiscard]] std::error_code BorrarDiario(const std::filesystem::path& carpeta);

} // namespace tt::workdir
