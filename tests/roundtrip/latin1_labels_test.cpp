// A school's file labelled ISO-8859-1 (by any of its names) but written in
// Windows-1252, as Spanish Windows programs write it: the import stores in
// Horavant's tables the characters the bytes stand for, and the export gives
// them back under the file's own label, as references a strict ISO-8859-1
// reader takes the same way.

#include "export/export_run.hpp"
#include "messages/messages.hpp"
#include "import/import_run.hpp"
#include "platform/xml/xml_document.hpp"

#include "support/table_rows.hpp"
#include "support/temp_dir.hpp"
#include "support/velmora_document.hpp"
#include "support/windows1252_only.hpp"
#include "support/working_tables.hpp"
#include "support/xml_tree.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tt::testing;

// One teacher per character: its key and its first surname carry it.
std::vector<GrupoXml> Escuela() {
    GrupoXml empleados{"EMPLEADOS", {}};
    for (const auto& caracter : kSoloWindows1252)
        empleados.registros.push_back({std::string("E") + caracter.utf8, "01/09/2020", "Lengua",
                                       std::string("O") + caracter.utf8 + "Neill", "Gil", "Ana"});
    return {empleados,
            {"JORNADAS_ESCOLARES", {{"T1", "Jornada ordinaria", "01/09/2025", "30/06/2026"}}},
            {"TRAMOS_HORARIOS", {{"M1", "1ª", "480", "535", "T1"}}}};
}

// The file as those programs write it: Windows-1252 bytes under `etiqueta`.
std::string ArchivoConEtiqueta(const std::string& etiqueta) {
    std::string archivo = DocumentoVelmora(Escuela(), Codificacion::Latin1);
    const std::string declarada = "encoding=\"ISO-8859-1\"";
    archivo.replace(archivo.find(declarada), declarada.size(), "encoding=\"" + etiqueta + "\"");
    return archivo;
}

class EtiquetaLatin1 : public ::testing::TestWithParam<const char*> {};

TEST_P(EtiquetaLatin1, LaImportacionGuardaLosCaracteresYLaExportacionLosDevuelve) {
    const std::string etiqueta = GetParam();
    TempDir raiz;
    const fs::path xml = raiz / "exportacion.xml";
    const fs::path trabajo = raiz / "htemp";
    fs::create_directory(trabajo);
    WriteFile(xml, ArchivoConEtiqueta(etiqueta));

    const auto importacion = tt::importer::EjecutarImportacion({xml, trabajo, TT_BIN_DIR, nullptr});
    ASSERT_EQ(importacion.desenlace, tt::Desenlace::Finalizado) << tt::mensajes::MensajeVentana(importacion);
    std::vector<FilaTexto> esperadas;
    std::vector<std::string> claves;
    for (const auto& caracter : kSoloWindows1252) {
        esperadas.push_back({std::string("E") + caracter.utf8, std::string("O") + caracter.utf8 + "Neill Gil, Ana"});
        claves.push_back(std::string("E") + caracter.utf8);
    }
    EXPECT_EQ(FilasDe(trabajo / "PROFT.DBF", {"X_EMPLEADO", "NOMBRE"}), esperadas);

    EscribirSoluc(trabajo, {});
    tt::exporter::ParametrosExportacion parametros;
    parametros.archivoXml = xml;
    parametros.carpetaTrabajo = trabajo;
    parametros.reloj = [] { return tt::exporter::Instante{1767349230, true}; };
    const auto exportacion = tt::exporter::EjecutarExportacion(parametros);
    ASSERT_EQ(exportacion.desenlace, tt::Desenlace::Finalizado) << tt::mensajes::MensajeVentana(exportacion);

    const std::string salida = ReadFile(exportacion.resumen.archivoSalida);
    EXPECT_TRUE(salida.starts_with("<?xml version=\"1.0\" encoding=\"" + etiqueta + "\"?>\n")) << salida.substr(0, 60);
    // Where 0x80-0x9F never occur, ISO-8859-1 and Windows-1252 read alike.
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte)
        EXPECT_EQ(salida.find(static_cast<char>(byte)), std::string::npos) << "byte " << byte;
    tt::xml::Document devuelto;
    const auto carga = devuelto.load(exportacion.resumen.archivoSalida);
    ASSERT_TRUE(carga.ok) << carga.message;
    std::vector<std::string> devueltas;
    for (const auto& dato : SelectNodes(devuelto, "//dato[@nombre_dato='X_EMPLEADO']")) devueltas.push_back(dato.text());
    EXPECT_EQ(devueltas, claves);
}

INSTANTIATE_TEST_SUITE_P(CadaEtiqueta, EtiquetaLatin1, ::testing::ValuesIn(kEtiquetasLatin1),
                         [](const auto& info) {
                             std::string nombre;
                             for (const char c : std::string(info.param))
                                 nombre += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return nombre + "_" + std::to_string(info.index);
                         });

} // namespace
