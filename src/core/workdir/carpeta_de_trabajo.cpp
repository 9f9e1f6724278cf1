#include "workdir/carpeta_de_trabajo.hpp"

#include "error.hpp"
#include "platform/display_path.hpp"
#include "platform/file_operations.hpp"
#include "platform/system_error.hpp"
#include "workdir/diario.hpp"
#include "workdir/leftovers.hpp"
#include "workdir/swap.hpp"

namespace tt::workdir {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

// Finishes the swap an interrupted run left, or undoes it when that run had
// chosen to; returns the notice for the user, or nullopt when there was
// nothing to do but remove the journal.
std::optional<std::string> Recuperar(const fs::path& carpeta) {
    const std::optional<DiarioPendiente> pendiente = LeerDiario(carpeta);
    if (!pendiente) return std::nullopt;
    const Diario& diario = pendiente->diario;
    const bool completar = pendiente->sentido == Sentido::Completar;
    const std::string que = completar ? "completar" : "deshacer";

    const auto noSePudo = [&](const Error& error) {
        return Error("No se ha podido " + que + " una importación interrumpida en " + DisplayPath(carpeta) +
                     " (" + error.what() + "). No se ha borrado nada; vuelva a intentarlo cuando se haya "
                     "resuelto.");
    };
    std::vector<fs::path> porApartar;
    try {
        porApartar = PorApartar(carpeta, diario, pendiente->sentido);
    } catch (const Error& error) {
        throw noSePudo(error); // a folder it names is not the run's own
    }
    ExigirLibres(porApartar, "Ciérrelo y vuelva a intentarlo: antes hay que " + que +
                                 " una importación interrumpida en " + DisplayPath(carpeta) +
                                 ", y no se ha cambiado nada.");
    std::size_t movidos = 0;
    try {
        movidos = completar ? Completar(carpeta, diario) : Deshacer(carpeta, diario);
    } catch (const Error& error) {
        throw noSePudo(error);
    }
    // The journal goes first, and durably: until then it names the folder of
    // set-aside tables, which must stay for a run that takes over. What
    // that folder still holds once undone is its report, and a leftover
    // like it is cleared by the next run if this one stops here.
    if (const std::error_code error = BorrarDiario(carpeta))
        throw Error("No se puede borrar el diario de una importación interrumpida en " +
                    DisplayPath(carpeta) + ": " + platform::ErrorReason(error) + ".");
    if (!completar) (void)platform::RemoveTree(carpeta / platform::PathFromUtf8(diario.apartado));
    if (movidos == 0) return std::nullopt;
    if (completar)
        return "Se ha completado una importación interrumpida: las tablas de " + DisplayPath(carpeta) +
               " son las de esa importación, y las que sustituyó están en la copia " +
               diario.copia + ".";
    return "Se han devuelto a su sitio las tablas que una importación interrumpida había apartado: "
           "las tablas de " + DisplayPath(carpeta) + " son las de antes de esa importación.";
}

} // namespace

CarpetaDeTrabajo::CarpetaDeTrabajo(const fs::path& carpeta) : ruta_(carpeta), cerrojo_(carpeta) {
    if (auto aviso = Recuperar(ruta_)) avisos_.push_back(std::move(*aviso));
    anotar(QuitarRestos(ruta_));
}

void CarpetaDeTrabajo::anotar(std::vector<std::string> avisos) {
    for (auto& aviso : avisos) avisos_.push_back(std::move(aviso));
}

std::string CarpetaDeTrabajo::conAvisos(const std::string& mensaje) const { return ConAvisos(avisos_, mensaje); }

std::string ConAvisos(const std::vector<std::string>& avisos, const std::string& mensaje) {
    std::string texto;
    for (const auto& aviso : avisos) texto += aviso + "\n";
    return texto + mensaje;
}

std::optional<std::string> DescribirInterrumpida(const fs::path& carpeta) {
    const std::optional<DiarioPendiente> pendiente = LeerDiario(carpeta);
    if (!pendiente) return std::nullopt;
    return "Hay una importación interrumpida en " + DisplayPath(carpeta) +
           (pendiente->sentido == Sentido::Completar
                ? ": la próxima importación, exportación o restauración la "
                  "completará, y las tablas serán las de esa importación."
                : ": la próxima importación, exportación o restauración "
                  "devolverá a su sitio las tablas de antes de ella.");
}

} // namespace tt::workdir
