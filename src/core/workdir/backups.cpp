/*
 * Manages the dated backup entries in the work folder's backups folder. Orden parses an entry name
 * into a date text and a number within the second, which both recognizes backup names and gives
 * their time order. NombresDeCopias lists the backup folders sorted that way, NombreNuevaCopia
 * picks the next free name, and PodarCopias removes all but the newest kCopiasGuardadas by moving
 * each into a new folder and then deleting that folder. ExigirCarpetaCopiasPropia refuses a
 * backups path that is a link or a file, and EscribirInforme writes a report with "\r\n" line
 * ends.
 */
#include "workdir/backups.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/entry_kind.hpp"
#include "platform/file_operations.hpp"
#include "platform/system_error.hpp"
#include "workdir/fresh_folder.hpp"
#include "workdir/names.hpp"

namespace tt::workdir {

namespace fs = std::filesystem;
using platform::DisplayPath;
using platform::ErrorReason;

namespace {

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";
constexpr std::size_t kLargoFecha = 19; // aaaa-mm-dd_hh-mm-ss

bool Digitos(std::string_view texto) {
    return !texto.empty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An entry's place in time: its date and time, then its number within the second.
std::optional<std::pair<std::string, unsigned long>> Orden(const std::string& nombre) {
    if (nombre.size() < kLargoFecha) return std::nullopt;
    const std::string_view fecha(nombre.data(), kLargoFecha);
    for (std::size_t i = 0; i < kLargoFecha; ++i) {
        // Positions 4, 7, 13 and 16 must hold '-', position 10 must hold '_', and every other
        // position must hold a digit.
        const char esperado = i == 4 || i == 7 || i == 13 || i == 16 ? '-' : i == 10 ? '_' : '0';
        const bool bien = esperado == '0' ? fecha[i] >= '0' && fecha[i] <= '9' : fecha[i] == esperado;
        if (!bien) return std::nullopt;
    }
    // A bare date counts as number 1 within its second, which is the name NombreNuevaCopia tries
    // before "_2".
    if (nombre.size() == kLargoFecha) return std::pair{std::string(fecha), 1ul};
    const std::string_view resto = std::string_view(nombre).substr(kLargoFecha);
    // The suffix must be '_' followed by one to six digits, which stoul reads without overflow;
    // the numbers compare as numbers, so "<fecha>_10" sorts after "<fecha>_9".
    if (resto.size() > 7 || resto[0] != '_' || !Digitos(resto.substr(1))) return std::nullopt;
    return std::pair{std::string(fecha), std::stoul(std::string(resto.substr(1)))};
}

} // namespace

fs::path CarpetaCopias(const fs::path& carpetaTrabajo) { return carpetaTrabajo / kCarpetaCopias; }

bool EsNombreDeCopia(std::string_view nombre) { return Orden(std::string(nombre)).has_value(); }

void ExigirCarpetaCopiasPropia(const fs::path& carpetaTrabajo, const std::string& despues) {
    const fs::path copias = CarpetaCopias(carpetaTrabajo);
    std::error_code error;
    const platform::EntryKind tipo = platform::KindOf(copias, error);
    if (error)
        throw Error("No se puede comprobar la carpeta de copias " + DisplayPath(copias) + ": " + ErrorReason(error) +
                    "." + despues);
    // A missing folder passes just as a real one does; any other kind, such as a link or a file,
    // is refused with despues appended to the message.
    if (tipo == platform::EntryKind::Missing || tipo == platform::EntryKind::Folder) return;
    const std::string motivo = tipo == platform::EntryKind::Link
                                   ? ErrorReason(platform::RefusalError(platform::Refusal::Link))
                                   : "no es una carpeta";
    throw Error(DisplayPath(copias) + " tendría que ser la carpeta de las copias de TransTavoraVelmora, pero " +
                motivo + "." + despues + " Póngale otro nombre, o quítelo de " + DisplayPath(carpetaTrabajo) +
                ", y vuelva a intentarlo.");
}

std::vector<std::string> NombresDeCopias(const fs::path& carpetaTrabajo, std::vector<std::string>* avisos) {
    // Checked before listing, so that a link or a file in the folder's place throws instead of
    // being listed.
    ExigirCarpetaCopiasPropia(carpetaTrabajo, "");
    std::vector<std::pair<std::pair<std::string, unsigned long>, std::string>> copias;
    std::error_code error;
    for (const platform::FolderEntry& entrada : platform::ListFolder(CarpetaCopias(carpetaTrabajo), error)) {
        // Our names are plain ASCII; anything else is not an entry.
        const auto nativo = entrada.path.filename().native();
        // native() holds wide characters on Windows, hence the generic lambda; names with blanks,
        // control characters or anything above 0x7E are skipped.
        if (!std::all_of(nativo.begin(), nativo.end(), [](auto c) { return c > ' ' && c < 0x7F; })) continue;
        const std::string nombre(nativo.begin(), nativo.end());
        auto orden = Orden(nombre);
        if (!orden) continue;
        // Only folders count as backups: a file with a matching name is skipped quietly, and a
        // link with a matching name is reported when avisos is given.
        if (entrada.kind == platform::EntryKind::Folder) {
            copias.emplace_back(std::move(*orden), nombre);
        } else if (entrada.kind == platform::EntryKind::Link && avisos != nullptr) {
            avisos->push_back(DisplayPath(entrada.path) + " es un enlace, no una copia de TransTavoraVelmora: "
                              "no se muestra ni se restaura.");
        }
    }
    // The pairs sort by date text, then by number, then by name; because the date is fixed-width
    // and zero-padded, text order is time order, so the list runs oldest first.
    std::sort(copias.begin(), copias.end());
    std::vector<std::string> nombres;
    for (auto& [orden, nombre] : copias) nombres.push_back(std::move(nombre));
    return nombres;
}

std::string NombreNuevaCopia(const fs::path& carpetaTrabajo, const Instante& cuando) {
    const FechaHora m = FechaHoraDe(cuando);
    char fecha[64];
    std::snprintf(fecha, sizeof fecha, "%04d-%02d-%02d_%02d-%02d-%02d", m.anno, m.mes, m.dia, m.hora, m.minuto,
                  m.segundo);
    std::string nombre = fecha;
    const fs::path copias = CarpetaCopias(carpetaTrabajo);
    std::error_code error; // a name that cannot be looked at is tried, and the move into it says why
    // Tries the bare date, then "_2", "_3" and so on, until the name is free in the backups
    // folder.
    for (int numero = 2; platform::KindOf(copias / nombre, error) != platform::EntryKind::Missing; ++numero)
        nombre = std::string(fecha) + "_" + std::to_string(numero);
    return nombre;
}

std::vector<std::string> PodarCopias(const fs::path& carpetaTrabajo) {
    std::vector<std::string> avisos;
    std::vector<std::string> copias;
    try {
        copias = NombresDeCopias(carpetaTrabajo);
    } catch (const Error& error) {
        avisos.push_back(error.what()); // the new entry is made: the old ones just stay
        return avisos;
    }
    if (copias.size() <= kCopiasGuardadas) return avisos;
    const fs::path carpeta = CarpetaCopias(carpetaTrabajo);
    // When there are more entries than kCopiasGuardadas, this loop removes the oldest surplus,
    // that is, the first copias.size() - kCopiasGuardadas names of the list.
    for (std::size_t i = 0; i + kCopiasGuardadas < copias.size(); ++i) {
        const fs::path copia = carpeta / copias[i];
        const auto noSeBorra = [&](const std::error_code& error) {
            avisos.push_back("No se ha podido borrar la copia antigua " + DisplayPath(copia) + ": " +
                             ErrorReason(error) + ".");
        };
        fs::path fuera;
        try {
            fuera = CrearCarpetaNueva(carpetaTrabajo, kPrefijoBorrar);
        } catch (const Error& error) {
            avisos.push_back(error.what());
            // With no folder to move into, the loop stops here and the remaining old entries stay
            // where they are.
            break;
        }
        // Into a folder of our own first: the entry vanishes whole, and what
        // a failed removal leaves is a leftover the next run clears. The
        // move reaches the disk before the first file goes, so that no power
        // cut can leave an entry with some of its files.
        const fs::path destino = fuera / copias[i];
        if (const std::error_code error = platform::RenameFolder(copia, destino)) {
            noSeBorra(error);
            (void)platform::RemoveEmptyFolder(fuera);
            continue;
        }
        // Syncs the backups folder, then the new folder, then the work folder, each only if the
        // one before succeeded. The first failure is reported, and the moved tree is left for the
        // next run to clear.
        std::error_code asegurado = platform::SyncFolder(carpeta);
        if (!asegurado) asegurado = platform::SyncFolder(fuera);
        if (!asegurado) asegurado = platform::SyncFolder(carpetaTrabajo);
        if (asegurado) {
            avisos.push_back("No se ha podido borrar del todo " + DisplayPath(fuera) +
                             ", que guardaba una copia antigua: " + ErrorReason(asegurado) +
                             ". La próxima ejecución lo volverá a intentar.");
            continue;
        }
        if (const std::error_code error = platform::RemoveTree(fuera))
            avisos.push_back("No se ha podido borrar del todo " + DisplayPath(fuera) +
                             ", que guardaba una copia antigua: " + ErrorReason(error) +
                             ". La próxima ejecución lo volverá a intentar.");
    }
    return avisos;
}

void EscribirInforme(const fs::path& carpeta, const std::string& texto) {
    std::string archivo(kMarcaUtf8);
    for (const char c : texto) {
        // Each '\n' becomes "\r\n": "a\nb" is written as kMarcaUtf8 followed by "a\r\nb".
        if (c == '\n') archivo += '\r';
        archivo += c;
    }
    const fs::path ruta = carpeta / kInforme;
    if (const std::error_code error = platform::WriteNewFile(ruta, archivo))
        throw Error("No se puede escribir el informe " + DisplayPath(ruta) + ": " + ErrorReason(error) + ".");
}

} // namespace tt::workdir
