#include "import/restore_run.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "error.hpp"
#include "import/import_run.hpp"
#include "import/missing_working_folder.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/display_path.hpp"
#include "platform/file_operations.hpp"
#include "platform/paths.hpp"
#include "platform/system_error.hpp"
#include "workdir/backups.hpp"
#include "workdir/staging_folder.hpp"
#include "workdir/working_folder.hpp"

namespace tt::importer {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

constexpr const char* kNadaCambiado = " No se ha cambiado ninguna tabla.";

// Where a file stands among those an import replaces; none for any other.
std::optional<std::size_t> PuestoEnLaImportacion(const fs::path& nombre) {
    const auto& archivos = ArchivosQueReemplaza();
    for (std::size_t i = 0; i < archivos.size(); ++i)
        if (platform::SameNameNoCase(nombre, archivos[i])) return i;
    return std::nullopt;
}

// The files of an entry that a restore puts back, in the order the import
// writes them; the report and anything a user dropped there stay.
std::vector<fs::path> TablasDeLaCopia(const fs::path& copia) {
    std::vector<std::pair<std::size_t, fs::path>> tablas;
    std::error_code error;
    for (fs::directory_iterator it(copia, error), fin; !error && it != fin; it.increment(error)) {
        std::error_code tipo;
        if (!it->is_regular_file(tipo)) continue;
        if (const auto puesto = PuestoEnLaImportacion(it->path().filename())) tablas.emplace_back(*puesto, it->path());
    }
    std::sort(tablas.begin(), tablas.end());
    std::vector<fs::path> rutas;
    for (auto& [puesto, ruta] : tablas) rutas.push_back(std::move(ruta));
    return rutas;
}

std::string Leer(const fs::path& archivo) {
    std::ifstream entrada(archivo, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(entrada), {}};
    if (!entrada && !entrada.eof())
        throw Error("No se puede leer " + DisplayPath(archivo) + " de la copia." + kNadaCambiado);
    return bytes;
}

bool EsTablaDeTrabajo(const fs::path& archivo) {
    for (const auto& tabla : TablasDeTrabajo())
        if (platform::SameNameNoCase(archivo.filename(), tabla)) return true;
    return false;
}

std::string NombreTabla(const fs::path& archivo) {
    std::string nombre = DisplayPath(archivo.stem());
    for (char& c : nombre)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return nombre;
}

// The parts of an entry's report that the list shows.
CopiaGuardada LeerCopia(const fs::path& carpeta, const std::string& nombre) {
    CopiaGuardada copia;
    copia.nombre = nombre;
    copia.guardaTablas = !TablasDeLaCopia(carpeta / nombre).empty();
    std::istringstream lineas(workdir::LeerInforme(carpeta / nombre));
    std::string linea;
    const auto valor = [&](std::string_view prefijo) -> std::optional<std::string> {
        if (linea.rfind(prefijo, 0) != 0) return std::nullopt;
        return linea.substr(prefijo.size());
    };
    const auto numero = [](const std::string& texto) -> std::optional<std::size_t> {
        if (texto.empty() || texto.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        return std::stoul(texto);
    };
    bool primera = true;
    while (std::getline(lineas, linea)) {
        if (primera) {
            if (const auto del = linea.find(" del "); del != std::string::npos) copia.fechaHora = linea.substr(del + 5);
            primera = false;
        } else if (auto archivo = valor("Archivo: "); archivo && copia.origen.empty()) {
            copia.origen = *archivo;
        } else if (auto restaurada = valor("Copia restaurada: "); restaurada && copia.origen.empty()) {
            copia.origen = "restauraci\xC3\xB3n de " + *restaurada;
        } else if (auto proft = valor("  PROFT: "); proft && !copia.filasProft) {
            copia.filasProft = numero(*proft);
        } else if (auto asigt = valor("  ASIGT: "); asigt && !copia.filasAsigt) {
            copia.filasAsigt = numero(*asigt);
        }
    }
    // An entry's name is its date and time: "aaaa-mm-dd_hh-mm-ss".
    if (copia.fechaHora.empty() && nombre.size() >= 19)
        copia.fechaHora = nombre.substr(8, 2) + "/" + nombre.substr(5, 2) + "/" + nombre.substr(0, 4) + " " +
                          nombre.substr(11, 2) + ":" + nombre.substr(14, 2) + ":" + nombre.substr(17, 2);
    return copia;
}

} // namespace

std::string TextoResumen(const ResultadoRestauracion& r) {
    std::string texto = "Copia restaurada: " + r.copiaRestaurada + "\nFilas restauradas:\n";
    for (const auto& [tabla, filas] : r.filasPorTabla) texto += "  " + tabla + ": " + std::to_string(filas) + "\n";
    return texto;
}

ResultadoRestauracion EjecutarRestauracion(const ParametrosRestauracion& p) {
    std::error_code ec;
    if (!fs::is_directory(p.carpetaTrabajo, ec))
        throw SinCarpetaDeTrabajo(p.carpetaTrabajo);
    workdir::CarpetaDeTrabajo carpeta(p.carpetaTrabajo);
    try {
        const Instante cuando = p.reloj();
        if (auto aviso = AvisoDelReloj(cuando)) carpeta.anotar({std::move(*aviso)});
        const std::vector<std::string> copias = workdir::NombresDeCopias(p.carpetaTrabajo);
        if (std::find(copias.begin(), copias.end(), p.copia) == copias.end())
            throw Error("No hay ninguna copia llamada \"" + p.copia + "\" en " +
                        DisplayPath(workdir::CarpetaCopias(p.carpetaTrabajo)) +
                        ". Las copias guardadas se ven con transtavora restore --list." + kNadaCambiado);
        const fs::path origen = workdir::CarpetaCopias(p.carpetaTrabajo) / platform::PathFromUtf8(p.copia);
        const std::vector<fs::path> tablas = TablasDeLaCopia(origen);
        if (tablas.empty())
            throw Error("La copia " + p.copia + " no guarda ninguna tabla: la importaci\xC3\xB3n que la hizo "
                        "encontr\xC3\xB3 la carpeta de trabajo vac\xC3\xAD""a. No hay nada que restaurar." +
                        kNadaCambiado);

        ResultadoRestauracion resultado;
        resultado.copiaRestaurada = p.copia;
        workdir::CarpetaProvisional provisional(p.carpetaTrabajo);
        for (const fs::path& tabla : tablas) {
            const fs::path copiada = provisional.ruta() / tabla.filename();
            if (const std::error_code error = platform::WriteNewFile(copiada, Leer(tabla)))
                throw Error("No se puede copiar " + DisplayPath(tabla) + " en " + DisplayPath(provisional.ruta()) +
                            ": " + platform::ErrorReason(error) + "." + kNadaCambiado);
            // Read through, as Horavant will: a damaged table stops here.
            if (EsTablaDeTrabajo(copiada))
                resultado.filasPorTabla.emplace_back(NombreTabla(copiada),
                                                     dbf::Table(copiada, dbf::OpenMode::Shared).recordCount());
        }
        const std::string informe = "Restauraci\xC3\xB3n del " + TextoFechaHora(FechaHoraDe(cuando)) +
                                    "\nCopia restaurada: " + p.copia + "\nCarpeta de trabajo: " +
                                    DisplayPath(p.carpetaTrabajo) + "\n\n" + kProcesoFinalizado + "\n" +
                                    TextoResumen(resultado);
        workdir::Publicacion publicacion = provisional.publicar(
            ArchivosQueReemplaza(), informe, cuando,
            "Ci\xC3\xA9rrelo y vuelva a restaurar la copia; no se ha cambiado ninguna tabla.");

        resultado.mensaje = kProcesoFinalizado;
        resultado.copia = std::move(publicacion.copia);
        carpeta.anotar(std::move(publicacion.avisos));
        resultado.avisosCarpeta = carpeta.avisos();
        return resultado;
    } catch (const Error& error) {
        throw Error(carpeta.conAvisos(error.what()));
    }
}

ListaCopias ListarCopias(const fs::path& carpetaTrabajo) {
    std::error_code ec;
    if (!fs::is_directory(carpetaTrabajo, ec))
        throw SinCarpetaDeTrabajo(carpetaTrabajo);
    const workdir::CarpetaDeTrabajo carpeta(carpetaTrabajo);
    ListaCopias lista;
    const std::vector<std::string> nombres = workdir::NombresDeCopias(carpetaTrabajo);
    for (auto it = nombres.rbegin(); it != nombres.rend(); ++it)
        lista.copias.push_back(LeerCopia(workdir::CarpetaCopias(carpetaTrabajo), *it));
    lista.avisosCarpeta = carpeta.avisos();
    return lista;
}

} // namespace tt::importer
