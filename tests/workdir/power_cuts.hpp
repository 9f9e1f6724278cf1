#pragma once

// Every state a power cut during a run can leave on the disk, rebuilt from
// what the run's file operations told the platform layer's seam: each prefix
// of the operations, with the creations, renames, removals and writes that
// no flush had yet made durable dropped, one at a time and all together.
// Names live in their folder, data in its file: an operation is replayed on
// the folder and the file it touched, whatever names they have by then, as
// a disk that writes its blocks out of order would.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt::testing {

class CortesDeLuz {
public:
    // Records what `ejecutar` does below `raiz`, from the state `raiz` is in
    // now. Operations outside `raiz` are noted in fuera().
    CortesDeLuz(const std::filesystem::path& raiz, const std::function<void()>& ejecutar);

    struct Estado {
        std::string descripcion; // "after operation 12 of 40, without 9 and 11"
        std::map<std::string, std::string> archivos; // relative path -> bytes; folders end in '/'
    };

    // Every distinct state, the one before the run and the one after it included.
    const std::vector<Estado>& estados() const { return estados_; }
    std::size_t operaciones() const;
    const std::vector<std::string>& fuera() const { return fuera_; }

    // The state after every operation, as the model has it: equal to what
    // the run left on the disk when the seam saw everything it did.
    Estado final() const { return tras(operaciones()); }

    // The state after the first `hasta` operations, all of them on the disk:
    // what a kill there leaves.
    Estado tras(std::size_t hasta) const;

    // The first operation whose description ("renombrar a/b a a/c") ends
    // in `final`, counted from 0.
    std::optional<std::size_t> buscar(std::string_view final) const;

    // Writes `estado` into `destino`, an empty folder standing for `raiz`.
    static void Materializar(const Estado& estado, const std::filesystem::path& destino);
    // What `carpeta` holds, as an Estado lists it.
    static std::map<std::string, std::string> Leer(const std::filesystem::path& carpeta);

    // The folders and files as they were before the run, and what each
    // file operation did, to which folder and file.
    struct Modelo;

private:
    std::shared_ptr<const Modelo> modelo_;
    std::vector<std::string> fuera_;
    std::vector<Estado> estados_;
};

} // namespace tt::testing
