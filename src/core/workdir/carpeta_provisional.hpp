#pragma once

// All or nothing: a run builds the new tables in a staging folder beside the
// working tables, and only a run that finished replaces them, through a swap
// that a journal makes safe from crashes and kills. The replaced files become
// a backup entry.

#include <filesystem>
#include <string>
#include <vector>

#include "reloj.hpp"
#include "error.hpp"
#include "workdir/registro_copia.hpp"

namespace tt::workdir {

struct Publicacion {
    std::filesystem::path copia;     // the backup entry holding the replaced files
    std::vector<std::string> avisos; // what the user should know, though the swap is done
};

// The swap stopped half-way and its journal stays for the next run, which
// finishes the job; the staging folder must stay too.
class PublicacionPendiente : public Error {
public:
    using Error::Error;
};

class CarpetaProvisional {
public:
    // Creates a fresh hidden folder inside the working folder (same file
    // system, so the final moves are renames).
    explicit CarpetaProvisional(const std::filesystem::path& carpetaTrabajo);
    // Removes the staging folder and whatever is left in it, unless a journal
    // still needs it.
    ~CarpetaProvisional();
    CarpetaProvisional(const CarpetaProvisional&) = delete;
    CarpetaProvisional& operator=(const CarpetaProvisional&) = delete;

    const std::filesystem::path& ruta() const { return ruta_; }

    // Moves every file of the staging folder into the working folder,
    // replacing the working file of the same name (whatever its letter case),
    // and moves the working files named in `reemplazables` out. What leaves
    // the working folder goes into a new backup entry named by `cuando`,
    // beside `informe` and `registro`; entries beyond the newest ten are
    // removed.
    //
    // First makes sure no other program holds any of those files and flushes
    // the new ones to the disk; then writes the journal and makes the moves.
    // A failure undoes the moves already made and throws tt::Error, the
    // folder as it was; when even that fails, nothing is deleted, and
    // PublicacionPendiente says where the old files are.
    Publicacion publicar(const std::vector<std::string>& reemplazables, const std::string& informe,
                         const RegistroCopia& registro, const Instante& cuando,
                         const std::string& queHacerSiAbierta);

private:
    std::filesystem::path carpetaTrabajo_;
    std::filesystem::path ruta_;
    bool conservar_ = false;
};

} // namespace tt::workdir
