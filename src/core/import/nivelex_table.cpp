#include "import/nivelex_table.hpp"

#include <optional>
#include <set>
#include <string_view>

#include "error.hpp"
#include "platform/dbf/dbf_table.hpp"
#include "platform/display_path.hpp"
#include "platform/file_operations.hpp"
#include "platform/paths.hpp"
#include "platform/read_file.hpp"
#include "platform/replacement_file.hpp"
#include "platform/system_error.hpp"
#include "text/codepage.hpp"
#include "text/integer_conversion.hpp"
#include "text/csv.hpp"
#include "workdir/fresh_folder.hpp"

namespace tt::importer {

namespace fs = std::filesystem;
using platform::DisplayPath;

namespace {

constexpr int kAnchoNivel = 5;    // what CURSOST.NIVEL holds
constexpr int kAnchoEstudio = 80; // what CURSOST.ESTUD holds
constexpr std::uintmax_t kMaximoCsv = 16 * 1024 * 1024;
constexpr std::uintmax_t kMaximoTabla = 64 * 1024 * 1024;
const std::vector<std::string> kCamposNivelex = {"X_OFERTAMATRIG", "NIVEL_ABREV", "ESTUDIO"};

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
    if (!text::FitsWindows1252(utf8))
        throw Error(campo + " '" + text::Widen(text::Narrow(utf8)) +
                    "' tiene caracteres que la tabla no puede guardar (no están en Windows-1252, "
                    "o el archivo no está en UTF-8)");
    const std::string ansi = text::Narrow(utf8);
    if (ansi.size() > static_cast<std::size_t>(ancho))
        throw Error(campo + " '" + utf8 + "' pasa de " + std::to_string(ancho) + " caracteres");
    return ansi;
}

// A value of the table as a field that a spreadsheet opening the file with its
// usual separators (',', ';' and tab at once, in LibreOffice's import dialog)
// keeps whole.
std::string Campo(const std::string& ansi) { return text::CsvField(text::Widen(ansi), ";,\t"); }

// The separator the header is written with: ours, ';', or the one a
// spreadsheet saved it with, ',' (LibreOffice's default) or a tab.
std::optional<char> SeparadorDeLaCabecera(std::string_view contenido) {
    const std::size_t fin = contenido.find('\n');
    const std::string_view primera = fin == std::string_view::npos ? contenido : contenido.substr(0, fin + 1);
    for (const char separador : {';', ',', '\t'}) {
        try {
            const auto registros = text::ReadCsv(primera, separador);
            if (!registros.empty() && registros.front().fields == kCamposNivelex) return separador;
        } catch (const text::CsvError&) {
            // not written with this one
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<FilaNivelex> LeerCsvNivelex(const fs::path& csv) {
    std::string contenido = LeerArchivo(csv);
    if (contenido.rfind("\xEF\xBB\xBF", 0) == 0) contenido.erase(0, 3);
    const auto donde = [&](std::size_t linea) {
        return DisplayPath(csv) + ", línea " + std::to_string(linea) + ": ";
    };
    const std::optional<char> separador = SeparadorDeLaCabecera(contenido);
    if (!separador) throw Error(donde(1) + "se esperaba la cabecera " + kCabeceraNivelex);
    std::vector<text::CsvRecord> registros;
    try {
        registros = text::ReadCsv(contenido, *separador);
    } catch (const text::CsvError& error) {
        throw Error(donde(error.line) + error.what());
    }
    std::vector<FilaNivelex> filas;
    std::set<std::int32_t> ofertas;
    for (std::size_t i = 1; i < registros.size(); ++i) {
        const auto& [linea, campos] = registros[i];
        if (campos.size() != 3)
            throw Error(donde(linea) + "se esperaban 3 campos separados por " + text::SeparatorName(*separador));
        try {
            FilaNivelex fila{text::ParseInteger(text::Narrow(campos[0])),
                             Estrecho(campos[1], kAnchoNivel, "NIVEL_ABREV"),
                             Estrecho(campos[2], kAnchoEstudio, "ESTUDIO")};
            if (!ofertas.insert(fila.oferta).second)
                throw Error("X_OFERTAMATRIG " + campos[0] + " está repetido");
            filas.push_back(std::move(fila));
        } catch (const Error& error) {
            throw Error(donde(linea) + error.what());
        }
    }
    return filas;
}

void EscribirNivelex(const std::vector<FilaNivelex>& filas, const fs::path& destino) {
    const fs::path carpeta = destino.parent_path().empty() ? fs::path(".") : destino.parent_path();
    std::error_code estado;
    if (!fs::is_directory(carpeta, estado))
        throw Error("No existe la carpeta " + DisplayPath(carpeta) + ", la de " + DisplayPath(destino.filename()) +
                    ".");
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
        // The table goes beside the old one: a folder this user cannot
        // write is the reason to give, not the name of a file never made.
        if (const std::error_code rechazo = platform::FolderWriteRefusal(carpeta))
            throw Error("No se puede escribir en la carpeta " + DisplayPath(carpeta) + ", la de " +
                        DisplayPath(destino.filename()) + ": " + platform::ErrorReason(rechazo) +
                        ". Hace falta permiso de escritura en ella (la de un programa instalado suele ser "
                        "solo del administrador). Se ha dejado la tabla como estaba.");
        throw Error(std::string(error.what()) + " Se ha dejado la tabla como estaba.");
    }
}

std::string NivelexComoCsv(const fs::path& archivo) {
    dbf::Table tabla(archivo, dbf::OpenMode::Shared);
    std::string csv = std::string(kCabeceraNivelex) + "\n";
    for (; !tabla.eof(); tabla.next())
        csv += std::to_string(tabla.asInteger("X_OFERTAMATRIG")) + ";" + Campo(tabla.asText("NIVEL_ABREV")) + ";" +
               Campo(tabla.asText("ESTUDIO")) + "\n";
    return csv;
}

} // namespace tt::importer
