#include "workdir/leftovers.hpp"

#include <algorithm>
#include <chrono>
#include <optional>

#include "reloj.hpp"
#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/entry_kind.hpp"
#include "platform/file_operations.hpp"
#include "platform/system_error.hpp"
#include "workdir/backups.hpp"
#include "workdir/names.hpp"

namespace tt::workdir {

namespace fs = std::filesystem;
using platform::DisplayPath;
using platform::ErrorReason;

namespace {

constexpr std::string_view kMarcaTemporal = ".tmp";

// "<nombre>.tmp<digits>", as ReplacementFile names its temporary files
// (TemporaryNameBeside: at most nine digits). Compared in the native form:
// no name is converted, so none can fail to be.
bool EsTemporalDe(const fs::path::string_type& candidato, const fs::path::string_type& nombre) {
    const fs::path::string_type marca(kMarcaTemporal.begin(), kMarcaTemporal.end());
    const std::size_t digitos = nombre.size() + marca.size();
    if (candidato.size() <= digitos || candidato.size() > digitos + 9) return false;
    if (candidato.compare(0, nombre.size(), nombre) != 0 || candidato.compare(nombre.size(), marca.size(), marca) != 0)
        return false;
    for (auto i = digitos; i < candidato.size(); ++i)
        if (candidato[i] < '0' || candidato[i] > '9') return false;
    return true;
}

// A name of the working folder as text, when it is plain ASCII as all of
// ours are; empty otherwise.
std::string NombreAscii(const fs::path& ruta) {
    const auto nativo = ruta.filename().native();
    if (!std::all_of(nativo.begin(), nativo.end(), [](auto c) { return c > ' ' && c < 0x7F; })) return {};
    return std::string(nativo.begin(), nativo.end());
}

// Anything but a report and its record: tables, perhaps the only copy of them.
bool GuardaTablas(const fs::path& carpeta) {
    std::error_code error;
    for (const platform::FolderEntry& entrada : platform::ListFolder(carpeta, error))
        if (entrada.kind == platform::EntryKind::File && entrada.path.filename() != kInforme &&
            entrada.path.filename() != kRegistro)
            return true;
    return error.operator bool(); // unread, it may hold them
}

// A folder of old tables that no journal speaks for: an earlier version set
// them aside there and, killed, never put them back; or a journal went
// missing. They become a backup entry instead of being removed.
std::optional<std::string> Rescatar(const fs::path& trabajo, const fs::path& respaldo) {
    const auto noSePudo = [&](const std::string& motivo) {
        return "No se han podido guardar como copia las tablas que una importación interrumpida dejó en " +
               DisplayPath(respaldo) + " (" + motivo + "); se deja la carpeta como está.";
    };
    try {
        std::error_code error;
        const auto modificada = fs::last_write_time(respaldo, error);
        const Instante cuando{
            error ? std::time_t{0}
                  : std::chrono::system_clock::to_time_t(
                        std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                            std::chrono::file_clock::to_sys(modificada))),
            false};
        ExigirCarpetaCopiasPropia(trabajo, "");
        const fs::path copias = CarpetaCopias(trabajo);
        if (platform::KindOf(copias, error) == platform::EntryKind::Missing)
            if (auto fallo = platform::CreateFolder(copias)) return noSePudo(ErrorReason(fallo));
        if (platform::KindOf(respaldo / kInforme, error) == platform::EntryKind::Missing)
            EscribirInforme(respaldo, "Tablas que una importación que no terminó había "
                                      "apartado, encontradas en " +
                                          DisplayPath(respaldo) + ".\nFecha de la carpeta: " +
                                          TextoFechaHora(FechaHoraDe(cuando)) + "\n");
        const fs::path destino = copias / NombreNuevaCopia(trabajo, cuando);
        if (auto fallo = platform::RenameFolder(respaldo, destino)) return noSePudo(ErrorReason(fallo));
        if (auto fallo = platform::SyncFolder(copias)) return noSePudo(ErrorReason(fallo));
        if (auto fallo = platform::SyncFolder(trabajo)) return noSePudo(ErrorReason(fallo));
        return std::nullopt;
    } catch (const Error& error) {
        return noSePudo(error.what());
    }
}

} // namespace

std::vector<std::string> QuitarRestos(const fs::path& carpetaTrabajo) {
    std::vector<std::string> avisos;
    std::error_code error;
    const std::string diarioTemporal = std::string(kDiario) + ".tmp";
    for (const platform::FolderEntry& resto : platform::ListFolder(carpetaTrabajo, error)) {
        // Only names a run gives: another one that merely starts like them
        // is someone else's.
        const std::string nombre = NombreAscii(resto.path);
        const bool apartadas =
            EsNombreConDigitos(nombre, kPrefijoApartado) || EsNombreConDigitos(nombre, kPrefijoRespaldoAntiguo);
        const bool propio = apartadas || EsNombreConDigitos(nombre, kPrefijoNuevo) ||
                            EsNombreConDigitos(nombre, kPrefijoBorrar) || EsNombreConDigitos(nombre, diarioTemporal);
        if (!propio) continue;
        if (resto.kind == platform::EntryKind::Folder && apartadas && GuardaTablas(resto.path)) {
            if (auto aviso = Rescatar(carpetaTrabajo, resto.path)) avisos.push_back(std::move(*aviso));
            continue;
        }
        // A link under one of these names goes as the link it is (a
        // junction too, which only a folder's removal takes).
        error = platform::RemoveTree(resto.path);
        if (error)
            avisos.push_back("No se ha podido borrar " + DisplayPath(resto.path) +
                             ", que dejó una ejecución interrumpida: " + ErrorReason(error) + ".");
    }
    return avisos;
}

std::vector<std::string> QuitarTemporalesDeSalida(const fs::path& salida) {
    std::vector<std::string> avisos;
    const fs::path carpeta = salida.parent_path().empty() ? fs::path(".") : salida.parent_path();
    std::error_code error;
    for (const platform::FolderEntry& archivo : platform::ListFolder(carpeta, error)) {
        if (!EsTemporalDe(archivo.path.filename().native(), salida.filename().native())) continue;
        if (archivo.kind == platform::EntryKind::Folder) continue;
        error = archivo.kind == platform::EntryKind::Link ? platform::RemoveTree(archivo.path)
                                                          : platform::RemoveIfUnused(archivo.path);
        if (error && error != std::errc::device_or_resource_busy)
            avisos.push_back("No se ha podido borrar " + DisplayPath(archivo.path) +
                             ", que dejó una exportación interrumpida: " + ErrorReason(error) + ".");
    }
    return avisos;
}

} // namespace tt::workdir
