#pragma once

// Two small schools, and the working folder an import of the first one left,
// with what Horavant adds to it: the old set that an import of the second one
// replaces with the new set.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "reloj.hpp"
#include "import/import_run.hpp"
#include "support/temp_dir.hpp"

namespace tt::testing {

// A working folder's own files by name: the tables and what Horavant keeps
// beside them, not our folders. Each table's "last update" date is blanked,
// so that two runs on either side of midnight still compare equal.
using Conjunto = std::map<std::string, std::string>;
Conjunto ArchivosDe(const std::filesystem::path& carpeta);

// The entries of a folder ("TransTavora-copias/..."), folders included, to
// tell that nothing was added or left behind.
std::map<std::string, std::string> TodoLoDe(const std::filesystem::path& carpeta);

// 2026-01-02 10:20:30 UTC.
inline constexpr Instante kInstanteDePrueba{1767349230, true};

class Escuelas {
public:
    Escuelas();

    // A fresh copy of the working folder holding the old set.
    std::filesystem::path carpetaConLoViejo();
    // A fresh copy of `carpeta`.
    std::filesystem::path copia(const std::filesystem::path& carpeta);
    // A fresh copy of the working folder after the import of the second
    // school: the new set, and an entry holding the old one.
    std::filesystem::path carpetaConLoNuevo();

    const Conjunto& viejo() const { return viejo_; }
    const Conjunto& nuevo() const { return nuevo_; }
    // The old set without Horavant's own SOLUC, which no import touches: what
    // the entry of that import keeps.
    Conjunto reemplazado() const;

    // The import of the second school into `trabajo`, clock fixed.
    importer::ParametrosImportacion importacion(const std::filesystem::path& trabajo) const;
    const std::filesystem::path& xml() const { return xmlNuevo_; }
    const std::filesystem::path& aplicacion() const { return aplicacion_; }

private:
    TempDir raiz_;
    std::filesystem::path aplicacion_, xmlViejo_, xmlNuevo_, moldeViejo_, moldeNuevo_;
    Conjunto viejo_, nuevo_;
    int copias_ = 0;
};

// The schools built once for all the tests of a suite that derives from it.
class ConEscuelas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { escuelas_ = new Escuelas(); }
    static void TearDownTestSuite() {
        delete escuelas_;
        escuelas_ = nullptr;
    }
    static inline Escuelas* escuelas_ = nullptr;
};

// The working folder holds a whole set, old or new, and nothing of ours but
// backup entries, each with its report and a whole set (or none).
::testing::AssertionResult CarpetaEntera(const std::filesystem::path& trabajo, const Escuelas& escuelas);

// The files a backup entry keeps besides its report and record.
Conjunto GuardadoEn(const std::filesystem::path& copia);

// The text of an entry's report as the run gave it: without its mark and its
// Windows line endings.
std::string LeerInforme(const std::filesystem::path& copia);

} // namespace tt::testing
