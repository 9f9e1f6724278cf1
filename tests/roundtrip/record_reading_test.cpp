// The import takes each record from the file as it is parsed, instead of
// selecting it in the whole document: on the sample school and the generated
// schools every group must read the same, field for field, as the selection
// in the whole document reads it, so the converters build the same tables.

#include "import/record_group.hpp"
#include "school_generator.hpp"

#include "support/temp_dir.hpp"
#include "support/xml_tree.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tt::testing;

namespace fs = std::filesystem;

using Registros = std::vector<std::vector<std::string>>;

const std::vector<std::string> kGrupos = {"MATERIAS", "ACTIVIDADES", "EMPLEADOS", "DEPENDENCIAS",
                                          "CURSOS_DEL_CENTRO", "UNIDADES", "JORNADAS_ESCOLARES", "TRAMOS_HORARIOS"};

// Every record of the group as the whole document's selection gives it.
Registros Seleccionados(const tt::xml::Document& documento, const std::string& seq) {
    Registros registros;
    for (const auto& registro :
         SelectNodes(documento, "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=\"" + seq + "\"]/grupo_datos")) {
        registros.emplace_back();
        for (const auto& dato : SelectNodes(registro, "dato")) registros.back().push_back(dato.text());
    }
    return registros;
}

Registros Leidos(const tt::importer::DocumentoDeEntrada& exportacion, const std::string& seq) {
    Registros registros;
    for (const auto& registro : tt::importer::LeerGrupo(exportacion, seq)) {
        registros.emplace_back();
        for (std::size_t i = 0; i < registro.datos(); ++i) registros.back().push_back(registro.datoOriginal(i));
    }
    return registros;
}

void CompararGrupos(const fs::path& archivo) {
    tt::xml::Document entero;
    ASSERT_TRUE(entero.load(archivo).ok);
    tt::importer::DocumentoDeEntrada exportacion;
    ASSERT_TRUE(exportacion.cargar(archivo).ok);
    std::size_t registros = 0;
    for (const std::string& seq : kGrupos) {
        SCOPED_TRACE(seq);
        const Registros esperados = Seleccionados(entero, seq);
        EXPECT_TRUE(Leidos(exportacion, seq) == esperados);
        registros += esperados.size();
    }
    EXPECT_GT(registros, 0u);
}

TEST(LecturaDeRegistros, MuestraRioAlbeda) { CompararGrupos(TT_SAMPLE_XML); }

TEST(LecturaDeRegistros, EscuelasGeneradas) {
    for (const std::size_t factor : {std::size_t{1}, std::size_t{10}}) {
        SCOPED_TRACE(factor);
        const tt::testing::TempDir carpeta;
        tt::bench::EscribirExportacionVelmora(carpeta / "exportacion.xml", tt::bench::TamanoEscuela{}.veces(factor));
        CompararGrupos(carpeta / "exportacion.xml");
    }
}

} // namespace
