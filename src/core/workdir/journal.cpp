/*
 * Keeps the journal of a swap as a small text file in the working folder. TextoDiario and
 * LeerTextoDiario turn a Diario into lines and back, and EscribirDiario commits it under the
 * Completar name. MarcarDeshacer renames it to the Deshacer name, LeerDiario reports whichever is
 * present together with its direction, and BorrarDiario removes both. The journal's file name is
 * what says whether a pending swap is to be finished or undone.
 */
#include "workdir/journal.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/file_operations.hpp"
#include "platform/replacement_file.hpp"
#include "platform/system_error.hpp"
#include "workdir/names.hpp"

namespace tt::workdir {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

constexpr const char* kCabecera = "transtavora-diario 1";
// A journal is valid only when this line closes it, so a file cut short anywhere is rejected
// rather than read as a shorter list.
constexpr const char* kFin = "fin";

fs::path Ruta(const fs::path& carpeta, Sentido sentido) {
    return carpeta / (sentido == Sentido::Completar ? kDiario : kDiarioDeshacer);
}

} // namespace

std::string TextoDiario(const Diario& d) {
    std::string texto = std::string(kCabecera) + "\n";
    texto += "provisional " + d.provisional + "\n";
    texto += "apartado " + d.apartado + "\n";
    texto += "copia " + d.copia + "\n";
    // Each list keeps its order, and Deshacer walks both lists backwards.
    for (const auto& nombre : d.viejos) texto += "viejo " + nombre + "\n";
    for (const auto& nombre : d.nuevos) texto += "nuevo " + nombre + "\n";
    return texto + kFin + "\n";
}

std::optional<Diario> LeerTextoDiario(const std::string& texto) {
    std::istringstream lineas(texto);
    std::string linea;
    if (!std::getline(lineas, linea) || linea != kCabecera) return std::nullopt;
    Diario d;
    bool completo = false;
    while (std::getline(lineas, linea)) {
        // Because getline drops the final newline, "fin\n" ends the text cleanly, while "fin\n\n"
        // yields one more, empty line here and fails.
        if (completo) return std::nullopt; // nothing may follow the end
        if (linea == kFin) {
            completo = true;
            continue;
        }
        const auto espacio = linea.find(' ');
        // The key runs to the first space and the value is the rest, spaces included; "apartado "
        // with nothing after it is rejected.
        if (espacio == std::string::npos || espacio + 1 == linea.size()) return std::nullopt;
        const std::string clave = linea.substr(0, espacio);
        std::string valor = linea.substr(espacio + 1);
        if (clave == "provisional") d.provisional = std::move(valor);
        else if (clave == "apartado") d.apartado = std::move(valor);
        else if (clave == "copia") d.copia = std::move(valor);
        else if (clave == "viejo") d.viejos.push_back(std::move(valor));
        else if (clave == "nuevo") d.nuevos.push_back(std::move(valor));
        else return std::nullopt;
    }
    // The three folder names are required, but either list may be empty.
    if (!completo || d.provisional.empty() || d.apartado.empty() || d.copia.empty()) return std::nullopt;
    return d;
}

void EscribirDiario(const fs::path& carpeta, const Diario& diario) {
    platform::ReplacementFile archivo(Ruta(carpeta, Sentido::Completar));
    archivo.write(TextoDiario(diario));
    archivo.commit();
}

std::optional<DiarioPendiente> LeerDiario(const fs::path& carpeta) {
    // The undo name is tried first, so if both names exist the decision to undo is the one
    // reported.
    for (const Sentido sentido : {Sentido::Deshacer, Sentido::Completar}) {
        const fs::path ruta = Ruta(carpeta, sentido);
        std::error_code error;
        if (!fs::exists(ruta, error)) {
            if (error)
                throw Error("No se puede leer " + DisplayPath(ruta) + ": " + platform::ErrorReason(error) + ".");
            continue;
        }
        std::ifstream entrada(ruta, std::ios::binary);
        if (!entrada)
            throw Error("No se puede leer " + DisplayPath(ruta) + ", el diario de una importaci\xC3\xB3n "
                        "interrumpida.");
        // Read in binary, so a line ending in "\r" keeps it, and a journal with CRLF endings fails
        // the header comparison and is reported as damaged.
        const std::string texto{std::istreambuf_iterator<char>(entrada), {}};
        std::optional<Diario> diario = LeerTextoDiario(texto);
        if (!diario)
            throw Error("El diario de una importaci\xC3\xB3n interrumpida, " + DisplayPath(ruta) +
                        ", est\xC3\xA1 da\xC3\xB1" "ado; no se ha tocado ninguna tabla. Revise la carpeta " +
                        DisplayPath(carpeta) + " y sus carpetas " + kPrefijoPropio + "*.");
        return DiarioPendiente{std::move(*diario), sentido};
    }
    return std::nullopt;
}

std::error_code MarcarDeshacer(const fs::path& carpeta) {
    if (auto error = platform::RenameFile(Ruta(carpeta, Sentido::Completar), Ruta(carpeta, Sentido::Deshacer)))
        return error;
    // The rename only counts once the folder entry is synced; the first error of either step is
    // returned.
    return platform::SyncFolder(carpeta);
}

std::error_code BorrarDiario(const fs::path& carpeta) {
    for (const Sentido sentido : {Sentido::Completar, Sentido::Deshacer}) {
        const fs::path ruta = Ruta(carpeta, sentido);
        std::error_code error;
        if (!fs::exists(ruta, error)) continue;
        if (auto fallo = platform::RemoveFile(ruta)) return fallo;
    }
    return platform::SyncFolder(carpeta);
}

} // namespace tt::workdir
