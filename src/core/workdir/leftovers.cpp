#include "workdir/leftovers.hpp"

#include <chrono>
#include <optional>

#include "clock.hpp"
#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/file_operations.hpp"
#include "platform/system_error.hpp"
#include "workdir/backups.hpp"
#include "workdir/names.hpp"

namespace tt::workdir {

namespace fs = std::filesystem;
using platform::DisplayPath;
using platform::ErrorReason;

namespace {

constexpr std::string_view kRespaldoAntiguo = ".transtavora-respaldo-";
constexpr std::string_view kApartado = ".transtavora-copia-";
constexpr std::string_view kPrefijoSalida = "ResultadoTavora";
constexpr std::string_view kMarcaTemporal = ".tmp";

// Compared in the native form: no name is converted, so none can fail to be.
bool EmpiezaPor(const fs::path::string_type& nombre, std::string_view prefijo) {
    if (nombre.size() < prefijo.size()) return false;
    for (std::size_t i = 0; i < prefijo.size(); ++i)
        if (nombre[i] != static_cast<fs::path::value_type>(prefijo[i])) return false;
    return true;
}

// "<anything>.tmp<digits>", as ReplacementFile names its temporary files.
bool EsTemporal(const fs::path::string_type& nombre) {
    const fs::path::string_type marca(kMarcaTemporal.begin(), kMarcaTemporal.end());
    const auto donde = nombre.rfind(marca);
    if (donde == fs::path::string_type::npos || donde + marca.size() == nombre.size()) return false;
    for (auto i = donde + marca.size(); i < nombre.size(); ++i)
        if (nombre[i] < '0' || nombre[i] > '9') return false;
    return true;
}

std::vector<fs::path> Entradas(const fs::path& carpeta) {
    std::vector<fs::path> entradas;
    std::error_code error;
    for (fs::directory_iterator it(carpeta, error), fin; !error && it != fin; it.increment(error))
        entradas.push_back(it->path());
    return entradas;
}

// Anything but a report: tables, perhaps the only copy of them.
bool GuardaTablas(const fs::path& carpeta) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(carpeta, error), fin; !error && it != fin; it.increment(error)) {
        std::error_code tipo;
        if (it->is_regular_file(tipo) && it->path().filename() != kInforme) return true;
    }
    return false;
}

// A folder of old tables that no journal speaks for: an earlier version set
// them aside there and, killed, never put them back; or a journal went
// missing. They become a backup entry instead of being removed.
std::optional<std::string> Rescatar(const fs::path& trabajo, const fs::path& respaldo) {
    const auto noSePudo = [&](const std::string& motivo) {
        return "No se han podido guardar como copia las tablas que una importaci\xC3\xB3n interrumpida dej\xC3\xB3 en " +
               DisplayPath(respaldo) + " (" + motivo + "); se deja la carpeta como est\xC3\xA1.";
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
        const fs::path copias = CarpetaCopias(trabajo);
        if (!fs::is_directory(copias))
            if (auto fallo = platform::CreateFolder(copias)) return noSePudo(ErrorReason(fallo));
        if (!fs::exists(respaldo / kInforme))
            EscribirInforme(respaldo, "Tablas que una importaci\xC3\xB3n que no termin\xC3\xB3 hab\xC3\xAD""a "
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
    for (const fs::path& resto : Entradas(carpetaTrabajo)) {
        const fs::path::string_type nombre = resto.filename().native();
        if (!EmpiezaPor(nombre, kPrefijoPropio)) continue;
        if (resto.filename() == kDiario || resto.filename() == kDiarioDeshacer) continue;
        std::error_code error;
        const bool esCarpeta = fs::is_directory(fs::symlink_status(resto, error));
        const bool apartadas = EmpiezaPor(nombre, kRespaldoAntiguo) || EmpiezaPor(nombre, kApartado);
        if (esCarpeta && apartadas && GuardaTablas(resto)) {
            if (auto aviso = Rescatar(carpetaTrabajo, resto)) avisos.push_back(std::move(*aviso));
            continue;
        }
        error = esCarpeta ? platform::RemoveTree(resto) : platform::RemoveFile(resto);
        if (error)
            avisos.push_back("No se ha podido borrar " + DisplayPath(resto) +
                             ", que dej\xC3\xB3 una ejecuci\xC3\xB3n interrumpida: " + ErrorReason(error) + ".");
    }
    return avisos;
}

std::vector<std::string> QuitarTemporalesDeSalida(const fs::path& salida) {
    std::vector<std::string> avisos;
    const fs::path carpeta = salida.parent_path().empty() ? fs::path(".") : salida.parent_path();
    for (const fs::path& archivo : Entradas(carpeta)) {
        const fs::path::string_type nombre = archivo.filename().native();
        if (!EmpiezaPor(nombre, kPrefijoSalida) || !EsTemporal(nombre)) continue;
        std::error_code error;
        if (fs::is_directory(fs::symlink_status(archivo, error))) continue;
        error = platform::RemoveIfUnused(archivo);
        if (error && error != std::errc::device_or_resource_busy)
            avisos.push_back("No se ha podido borrar " + DisplayPath(archivo) +
                             ", que dej\xC3\xB3 una exportaci\xC3\xB3n interrumpida: " + ErrorReason(error) + ".");
    }
    return avisos;
}

} // namespace tt::workdir
