// Loading with records handed over: each record must read exactly as it
// does in the whole document, and what is not a record must stay. The first
// case reads a file, as the runs do; the others parse bytes.

#include "platform/xml/xml_document.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_tree.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tt::testing;

using tt::testing::TempDir;
using tt::testing::WriteFile;
using tt::xml::Document;
using tt::xml::Node;

const std::vector<std::string> kRuta = {"SERVICIO", "BLOQUE_DATOS", "grupo_datos", "grupo_datos"};

// A record as the import reads it: its group's seq, then the text of each
// `dato` child.
std::string Leido(const Node& registro, const std::vector<Node>& datos) {
    std::string texto = registro.parent().attribute("seq").value_or("(sin seq)") + ":";
    for (const Node& dato : datos) texto += " [" + dato.text() + "]";
    return texto;
}

// Layout, blank text with and without xml:space, CDATA, comments and
// elements inside values, character references, namespaces, elements at
// other depths and between records.
const char* const kExportacion = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- antes -->
<SERVICIO modulo="EXPORTACION">
  <BLOQUE_DATOS>
    <grupo_datos seq="ANNO_ACADEMICO"><grupo_datos><dato>2025-26</dato></grupo_datos></grupo_datos>
    <grupo_datos seq="EMPLEADOS" registros="3">
      <grupo_datos>
        <dato>E1</dato>
        <dato>  </dato>
        <dato> Pérez &amp; <![CDATA[<Ruiz>]]> </dato>
        <dato>a<!-- nota -->b<b>c</b> <i> </i>d&#x20AC;</dato>
      </grupo_datos>
      <!-- entre registros -->
      <otro>no es un registro</otro>
      <grupo_datos xml:space="preserve"><dato>  </dato><dato> <x/> </dato></grupo_datos>
      <grupo_datos><dato/><v:dato xmlns:v="urn:v">fuera</v:dato><dato>uno</dato></grupo_datos>
    </grupo_datos>
    <grupo_datos seq="DEPENDENCIAS" xml:space="preserve">
      <grupo_datos><dato> A1 </dato><dato>
</dato></grupo_datos>
    </grupo_datos>
    <v:grupo_datos xmlns:v="urn:v" seq="OTRO"><grupo_datos><dato>no</dato></grupo_datos></v:grupo_datos>
    <grupo_datos seq="VACIO"/>
    <grupo_datos><grupo_datos><dato>sin seq</dato></grupo_datos></grupo_datos>
  </BLOQUE_DATOS>
  <grupo_datos seq="FUERA"><grupo_datos><dato>no</dato></grupo_datos></grupo_datos>
</SERVICIO>
<!-- despues -->
)";

class CargaPorRegistros : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(CargaPorRegistros, CadaRegistroSeLeeComoEnElDocumentoEntero) {
    WriteFile(dir_ / "exportacion.xml", kExportacion);
    Document entero;
    ASSERT_TRUE(entero.load(dir_ / "exportacion.xml").ok);
    std::vector<std::string> esperados;
    for (const Node& registro : SelectNodes(entero, "/SERVICIO/BLOQUE_DATOS/grupo_datos/grupo_datos"))
        esperados.push_back(Leido(registro, SelectNodes(registro, "dato")));

    Document porRegistros;
    std::vector<std::string> leidos;
    const auto carga = porRegistros.load(dir_ / "exportacion.xml", kRuta, [&](Node registro) {
        leidos.push_back(Leido(registro, registro.childElements("dato")));
        return registro.parent().attribute("seq") == "ANNO_ACADEMICO"; // kept
    });
    ASSERT_TRUE(carga.ok) << carga.message;
    EXPECT_EQ(leidos, esperados);
    EXPECT_EQ(leidos.size(), 6u);

    // The rest stays, and the record kept; the others, and what lay between
    // them, do not.
    EXPECT_EQ(SelectNodes(porRegistros, "/SERVICIO/BLOQUE_DATOS/grupo_datos").size(), 5u);
    EXPECT_EQ(SelectNodes(porRegistros, "/SERVICIO/BLOQUE_DATOS/grupo_datos/grupo_datos").size(), 1u);
    EXPECT_EQ(porRegistros.selectSingleNode("/SERVICIO/BLOQUE_DATOS").firstChild().text(), "2025-26");
    EXPECT_EQ(porRegistros.selectSingleNode("//otro").text(), "no es un registro");
    // Outside the root, and before an element that is no record.
    EXPECT_EQ(SelectNodes(porRegistros, "//comment()").size(), 3u);
    EXPECT_EQ(SelectNodes(porRegistros, "//dato").size(), 3u); // kept, under v:grupo_datos and FUERA
    EXPECT_TRUE(porRegistros.hasDeclaration());
}

TEST_F(CargaPorRegistros, ManyRecordsLeaveOnlyTheSkeleton) {
    std::string texto = "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"G\">\n";
    for (int i = 0; i < 20000; ++i) texto += "  <grupo_datos><dato>" + std::to_string(i) + "</dato></grupo_datos>\n";
    texto += "</grupo_datos></BLOQUE_DATOS></SERVICIO>";

    Document documento;
    int cuenta = 0;
    std::string ultimo;
    ASSERT_TRUE(documento
                    .parse(texto, "grande.xml", kRuta,
                                 [&](Node registro) {
                                     ++cuenta;
                                     ultimo = registro.text();
                                     return false;
                                 })
                    .ok);
    EXPECT_EQ(cuenta, 20000);
    EXPECT_EQ(ultimo, "19999");
    const Node grupo = documento.selectSingleNode("/SERVICIO/BLOQUE_DATOS/grupo_datos");
    EXPECT_FALSE(grupo.firstChild()) << "blank text between records gathers nowhere";
}

TEST_F(CargaPorRegistros, UnErrorDelLectorTerminaLaCargaYSeTransmite) {
    Document documento;
    ASSERT_TRUE(documento.parse(kExportacion, "exportacion.xml").ok);
    int vistos = 0;
    EXPECT_THROW(documento.parse(kExportacion, "exportacion.xml", kRuta,
                                       [&](Node) {
                                           if (++vistos == 2) throw std::runtime_error("basta");
                                           return false;
                                       }),
                 std::runtime_error);
    EXPECT_EQ(vistos, 2);
    EXPECT_FALSE(DocumentElement(documento));
}

TEST_F(CargaPorRegistros, UnArchivoRotoSeInformaComoAlCargarlo) {
    const std::string roto = "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"G\">\n"
                             "<grupo_datos><dato>1</dato></grupo_datos>\n<grupo_datos><dato>2</grupo_datos>";
    Document entero;
    const auto esperado = entero.parse(roto, "roto.xml");
    Document porRegistros;
    const auto carga = porRegistros.parse(roto, "roto.xml", kRuta, [](Node) { return false; });
    EXPECT_FALSE(carga.ok);
    EXPECT_EQ(carga.message, esperado.message);
    EXPECT_EQ(carga.line, esperado.line);
    EXPECT_FALSE(DocumentElement(porRegistros));
}

} // namespace
