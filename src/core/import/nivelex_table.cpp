#include "import/nivelex_table.hpp"

#include <optional>
#include <set>

#include "error.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/display_path.hpp"
#include "platform/file_operations.hpp"
#include "platform/read_file.hpp"
#include "platform/replacement_file.hpp"
#include "platform/system_error.hpp"
#include "text/codepage.hpp"
#include "text/integer_conversion.hpp"
#include "text/split.hpp"
#include "workdir/fresh_folder.hpp"

namespace tt::importer {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

constexpr int kAnchoNivel = 5;    // what CURSOST.NIVEL holds
constexpr int kAnchoEstudio = 80; // what CURSOST.ESTUD holds
constexpr std::uintmax_t kMaximoCsv = 16 * 1024 * 1024;
constexpr std::uintmax_t kMaximoTabla = 64 * 1024 * 1024;

std::string LeerArchivo(const fs::path& archivo) {
    platform::WholeFile leido = platform::ReadWholeFile(archivo, kMaximoCsv);
    if (leido.tooLarge)
        throw Error("El archivo " + DisplayPath(archivo) + " es demasiado grande para ser una tabla NIVELEX.");
    if (leido.error)
        throw Error("No se puede leer el archivo " + DisplayPath(archivo) + ": " +
                    platform::ErrorReason(leido.error) + ".");
    return std::move(leido.bytes);
}

// UTF-8 text as the table stores it, refusing what Windows-1252 cannot hold
// or the field would cut.
std::string Estrecho(const std::string& utf8, int ancho, const std::string& campo) {
    if (!text::CabeEnWindows1252(utf8))
        throw Error(campo + " '" + text::Widen(text::Narrow(utf8)) +
                    "' tiene caracteres que la tabla no puede guardar (no est\xC3\xA1n en Windows-1252, "
                    "o el archivo no est\xC3\xA1 en UTF-8)");
    const std::string ansi = text::Narrow(utf8);
    if (ansi.size() > static_cast<std::size_t>(ancho))
        throw Error(campo + " '" + utf8 + "' pasa de " + std::to_string(ancho) + " caracteres");
    return ansi;
}

// A value of the table as a CSV field.
std::string Campo(const std::string& ansi, const std::string& campo, std::size_t fila) {
    const std::string utf8 = text::Widen(ansi);
    if (utf8.find_first_of(";\r\n") != std::string::npos)
        throw Error(campo + " de la fila " + std::to_string(fila) + " ('" + utf8 +
                    "') contiene ';' o un salto de l\xC3\xADnea, que el CSV no puede llevar");
    return utf8;
}

} // namespace

std::vector<FilaNivelex> LeerCsvNivelex(const fs::path& csv) {
    std::string contenido = LeerArchivo(csv);
    if (contenido.rfind("\xEF\xBB\xBF", 0) == 0) contenido.erase(0, 3);
    std::vector<FilaNivelex> filas;
    std::set<std::int32_t> ofertas;
    const auto lineas = text::Partir(contenido, '\n');
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        std::string linea = lineas[i];
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        const std::string donde = DisplayPath(csv) + ", l\xC3\xADnea " + std::to_string(i + 1) + ": ";
        if (i == 0) {
            if (linea != kCabeceraNivelex) throw Error(donde + "se esperaba la cabecera " + kCabeceraNivelex);
            continue;
        }
        if (linea.empty()) continue;
        const auto campos = text::Partir(linea, ';');
        if (campos.size() != 3) throw Error(donde + "se esperaban 3 campos separados por ';'");
        try {
            FilaNivelex fila{text::ConvertirEntero(text::Narrow(campos[0])),
                             Estrecho(campos[1], kAnchoNivel, "NIVEL_ABREV"),
                             Estrecho(campos[2], kAnchoEstudio, "ESTUDIO")};
            if (!ofertas.insert(fila.oferta).second)
                throw Error("X_OFERTAMATRIG " + campos[0] + " est\xC3\xA1 repetido");
            filas.push_back(std::move(fila));
        } catch (const Error& error) {
            throw Error(donde + error.what());
        }
    }
    return filas;
}

void EscribirNivelex(const std::vector<FilaNivelex>& filas, const fs::path& destino) {
    // Built in a folder of this run's own, where nobody else writes, and only
    // then copied beside the old table under a temporary name made for it
    // alone: a fixed name there could be a link someone planted, and writing
    // through it would change whatever it points to.
    struct Taller {
        fs::path ruta = workdir::CrearCarpetaNueva(fs::temp_directory_path(), "transtavora-nivelex-");
        ~Taller() { (void)platform::RemoveTree(ruta); }
    } taller;
    const fs::path construida = taller.ruta / "NIVELEX.DBF";
    {
        dbf::CreateTable(construida, {{"X_OFERTAMATRIG", dbf::FieldType::Integer},
                                      {"NIVEL_ABREV", dbf::FieldType::Character, kAnchoNivel},
                                      {"ESTUDIO", dbf::FieldType::Character, kAnchoEstudio}});
        dbf::Table tabla(construida, dbf::OpenMode::Exclusive);
        for (const FilaNivelex& fila : filas) {
            tabla.append();
            tabla.setInteger("X_OFERTAMATRIG", fila.oferta);
            tabla.setText("NIVEL_ABREV", fila.nivel);
            tabla.setText("ESTUDIO", fila.estudio);
            tabla.post();
        }
        tabla.close();
    }
    const platform::WholeFile bytes = platform::ReadWholeFile(construida, kMaximoTabla);
    if (bytes.error || bytes.tooLarge)
        throw Error("No se puede leer la tabla construida en " + DisplayPath(construida) + ": " +
                    (bytes.tooLarge ? std::string("es demasiado grande") : platform::ErrorReason(bytes.error)) +
                    ". Se ha dejado la tabla como estaba.");
    // On the disk before it takes the old table's place, so that a crash
    // leaves one whole table or the other.
    std::optional<platform::ReplacementFile> nueva;
    try {
        nueva.emplace(destino);
        nueva->write(bytes.bytes);
        nueva->commit();
    } catch (const Error& error) {
        if (nueva && nueva->committed())
            throw Error("Se ha reemplazado " + DisplayPath(destino) + ", pero no se ha podido asegurar en el disco (" +
                        error.what() + ").");
        throw Error(std::string(error.what()) + " Se ha dejado la tabla como estaba.");
    }
}

std::string NivelexComoCsv(const fs::path& archivo) {
    dbf::Table tabla(archivo, dbf::OpenMode::Shared);
    std::string csv = std::string(kCabeceraNivelex) + "\n";
    std::size_t fila = 1;
    for (; !tabla.eof(); tabla.next(), ++fila)
        csv += std::to_string(tabla.asInteger("X_OFERTAMATRIG")) + ";" +
               Campo(tabla.asText("NIVEL_ABREV"), "NIVEL_ABREV", fila) + ";" +
               Campo(tabla.asText("ESTUDIO"), "ESTUDIO", fila) + "\n";
    return csv;
}

} // namespace tt::importer
