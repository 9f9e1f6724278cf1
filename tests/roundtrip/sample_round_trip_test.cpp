// The bundled sample school on the journey the demo shows: imported with one
// of its two templates, solved by the stand-in, exported. The document that
// comes back must hold every teacher of PROFT and, under each, exactly the
// lessons SOLUC placed for them, in the sample's own keys.

#include "export/export_run.hpp"
#include "messages/messages.hpp"
#include "import/import_run.hpp"
#include "platform/xml/xml_document.hpp"
#include "solve.hpp"

#include "support/indice_mdx.hpp"
#include "support/table_rows.hpp"
#include "support/temp_dir.hpp"
#include "support/tree_writer.hpp"
#include "support/xbase_perl.hpp"
#include "support/xml_tree.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tt::testing;

namespace fs = std::filesystem;
using tt::testing::FilasDe;

// nombre_dato -> text of a record's dato children (the first of each name).
using Registro = std::map<std::string, std::string>;

// Takes the first value when a name repeats, since try_emplace ignores later ones. A dato without
// nombre_dato is stored under the empty key.
Registro LeerRegistro(const tt::xml::Node& grupo) {
    Registro registro;
    for (const auto& dato : SelectNodes(grupo, "dato"))
        registro.try_emplace(dato.attribute("nombre_dato").value_or(""), dato.text());
    return registro;
}

// Returns the child groups of the top-level group with this seq, in document order. An unknown seq
// gives an empty list.
std::vector<Registro> Registros(const tt::xml::Document& documento, const std::string& seq) {
    std::vector<Registro> registros;
    for (const auto& grupo :
         SelectNodes(documento, "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq='" + seq + "']/grupo_datos"))
        registros.push_back(LeerRegistro(grupo));
    return registros;
}

// Renders a record for failure messages as name=value pairs in key order, each followed by a
// space; for example {A:1, B:2} gives "A=1 B=2 ".
std::string Texto(const Registro& registro) {
    std::string texto;
    for (const auto& [nombre, valor] : registro) texto += nombre + "=" + valor + " ";
    return texto;
}

// The first few lines of a long list, for a failure message.
std::string Primeras(const std::vector<std::string>& lineas) {
    std::string texto;
    // Stops after five lines; an empty list gives an empty string.
    for (std::size_t i = 0; i < lineas.size() && i < 5; ++i) texto += "\n  " + lineas[i];
    return texto;
}

// Opened in binary mode so the declaration is compared exactly as stored. A missing file yields an
// empty string.
std::string PrimeraLinea(const fs::path& archivo) {
    std::ifstream entrada(archivo, std::ios::binary);
    std::string linea;
    std::getline(entrada, linea);
    return linea;
}

// Answers every template question with the code it was built with, here the test parameter 4401 or
// 4402.
class PlantillaFija : public tt::importer::SelectorPlantilla {
public:
    explicit PlantillaFija(std::string codigo) : codigo_(std::move(codigo)) {}
    std::string elegir(const tt::importer::OpcionesPlantilla&) override { return codigo_; }

private:
    std::string codigo_;
};

// The keys a lesson of the output is checked on.
const std::vector<std::string> kClavesSesion = {
    "N_DIASEMANA", "X_TRAMO", "X_DEPENDENCIA", "X_UNIDAD", "X_OFERTAMATRIG",
    "X_MATERIAOMG", "F_INICIO", "F_FIN", "N_HORINI", "N_HORFIN"};

// Reduces a record to the ten lesson keys and marks each absent key "(falta)". Expected records
// always carry all ten keys, so an output lesson missing a field shows up as a difference.
Registro SoloClavesSesion(const Registro& registro) {
    Registro claves;
    for (const auto& nombre : kClavesSesion) {
        const auto valor = registro.find(nombre);
        claves[nombre] = valor == registro.end() ? "(falta)" : valor->second;
    }
    return claves;
}

// Each instance runs the whole journey once in SetUp: copy the sample, import with the parameter's
// template, solve, export, then load both the sample and the output. The tests only read these
// results.
class IdaYVuelta : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The sample is copied into the temporary root because the output is written next to the
        // input, as the path check below confirms.
        fs::copy_file(TT_SAMPLE_XML, xml_);
        fs::create_directory(trabajo_);
        PlantillaFija selector(GetParam());
        const auto importacion = tt::importer::EjecutarImportacion({xml_, trabajo_, TT_BIN_DIR, &selector});
        ASSERT_EQ(importacion.desenlace, tt::Desenlace::Finalizado) << tt::mensajes::MensajeVentana(importacion);

        // The solver works on the imported tables in the working folder. The check for at least
        // one placed lesson keeps the tests below from passing on an empty schedule.
        solucion_ = tt::standin::Resolver(trabajo_);
        ASSERT_GT(solucion_.colocadas, 0u);

        const auto exportacion = tt::exporter::EjecutarExportacion(exportar());
        ASSERT_EQ(exportacion.desenlace, tt::Desenlace::Finalizado) << tt::mensajes::MensajeVentana(exportacion);
        salida_ = exportacion.resumen.archivoSalida;
        // The output keeps the input's folder and file name, behind a fixed prefix.
        ASSERT_EQ(salida_, raiz_ / "ResultadoTavoraexportacion_ies_rio_albeda.xml");

        ASSERT_TRUE(muestra_.load(xml_).ok);
        const auto carga = documento_.load(salida_);
        ASSERT_TRUE(carga.ok) << carga.message;
    }

    // Parameters for exporting this fixture's files. The clock is fixed at 0 so repeated exports
    // produce identical bytes.
    tt::exporter::ParametrosExportacion exportar() const {
        tt::exporter::ParametrosExportacion parametros;
        parametros.archivoXml = xml_;
        parametros.carpetaTrabajo = trabajo_;
        parametros.reloj = [] { return tt::exporter::Instante{0, true}; };
        return parametros;
    }

    // The returned node tests false when the group is absent, which the tests assert before
    // reading it.
    tt::xml::Node horarios() const {
        return documento_.selectSingleNode(
            "/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq='HORARIOS_REGULARES']");
    }

    // raiz_ must be declared before xml_ and trabajo_ because their initializers use it, and
    // members are initialized in declaration order.
    tt::testing::TempDir raiz_;
    fs::path xml_ = raiz_ / "exportacion_ies_rio_albeda.xml";
    fs::path trabajo_ = raiz_ / "htemp";
    tt::standin::ResumenSolucion solucion_;
    fs::path salida_;
    tt::xml::Document muestra_;
    tt::xml::Document documento_;
};

// The document written as it is built is the one the whole tree gave.
TEST_P(IdaYVuelta, LaSalidaEsLaDeConstruirElArbolYGuardarlo) {
    // Read before the second export overwrites the same path.
    const std::string escrita = tt::testing::ReadFile(salida_);
    auto parametros = exportar();
    parametros.escritor = tt::testing::CrearEscritorEnArbol;
    ASSERT_EQ(tt::exporter::EjecutarExportacion(parametros).desenlace, tt::Desenlace::Finalizado);
    EXPECT_EQ(tt::testing::PrimeraDiferencia(tt::testing::ReadFile(salida_), escrita), "");
}

TEST_P(IdaYVuelta, UnGrupoPorProfesorEnElOrdenDePROFT) {
    // PROFT's row order is the order the output's teacher groups must follow. The sample's
    // EMPLEADOS must hold the same number of records.
    const auto profesores = FilasDe(trabajo_ / "PROFT.DBF", {"X_EMPLEADO"});
    const auto empleados = Registros(muestra_, "EMPLEADOS");
    ASSERT_EQ(profesores.size(), empleados.size());

    ASSERT_TRUE(horarios());
    EXPECT_EQ(horarios().attribute("registros"), std::to_string(profesores.size()));
    const auto grupos = SelectNodes(horarios(), "grupo_datos");
    ASSERT_EQ(grupos.size(), profesores.size());

    std::set<std::string> exportados, deLaMuestra;
    std::size_t sesiones = 0;
    for (std::size_t i = 0; i < grupos.size(); ++i) {
        SCOPED_TRACE("grupo " + std::to_string(i + 1));
        // Teacher groups are numbered from 1 in their seq, and so are the activities under each
        // one.
        EXPECT_EQ(grupos[i].attribute("seq"), "HORARIO_REGULAR_PROFESOR_" + std::to_string(i + 1));
        const std::string empleado = LeerRegistro(grupos[i])["X_EMPLEADO"];
        EXPECT_EQ(empleado, profesores[i][0]);
        exportados.insert(empleado);
        deLaMuestra.insert(empleados[i].at("X_EMPLEADO"));

        const auto actividades = SelectNodes(grupos[i], "grupo_datos");
        EXPECT_EQ(grupos[i].attribute("registros"), std::to_string(actividades.size()));
        for (std::size_t j = 0; j < actividades.size(); ++j)
            EXPECT_EQ(actividades[j].attribute("seq"), "ACTIVIDAD_" + std::to_string(j + 1));
        sesiones += actividades.size();
    }
    EXPECT_EQ(exportados, deLaMuestra) << "every employee of the sample comes back once";
    // The activities across all teachers must add up to the lessons the solver placed.
    EXPECT_EQ(sesiones, solucion_.colocadas);
}

TEST_P(IdaYVuelta, CadaSesionColocadaVuelveConLasClavesDeLaMuestra) {
    // The chosen template's slots; SOLUC's HORA h is its h-th start time.
    std::vector<Registro> tramos;
    for (const auto& tramo : Registros(muestra_, "TRAMOS_HORARIOS"))
        if (tramo.at("X_JORNADA") == GetParam()) tramos.push_back(tramo);
    std::stable_sort(tramos.begin(), tramos.end(), [](const Registro& a, const Registro& b) {
        return std::stoi(a.at("N_INICIO")) < std::stoi(b.at("N_INICIO"));
    });
    ASSERT_EQ(tramos.size(), 6u);
    Registro jornada;
    // If several records share the template's key, the last one wins; its dates are expected on
    // every lesson.
    for (const auto& j : Registros(muestra_, "JORNADAS_ESCOLARES"))
        if (j.at("X_JORNADA") == GetParam()) jornada = j;
    ASSERT_FALSE(jornada.empty());

    // GRUPOST holds the sample's units in their order, under codes of its own.
    const auto unidades = Registros(muestra_, "UNIDADES");
    const auto codigosGrupo = FilasDe(trabajo_ / "GRUPOST.DBF", {"ABREV"});
    ASSERT_EQ(codigosGrupo.size(), unidades.size());
    std::map<std::string, Registro> unidadDe;
    // Pairs each GRUPOST code with the sample unit at the same position, so this relies on the
    // import keeping the units' order.
    for (std::size_t i = 0; i < unidades.size(); ++i) unidadDe[codigosGrupo[i][0]] = unidades[i];

    // A subject is known to the sample by its course and its name.
    std::map<std::string, std::string> nombreDeMateria;
    // SOLUC's subject codes are the import's own. They are turned into names through ASIGNOMT,
    // then the pair of the unit's course and that name gives the sample's subject key.
    for (const auto& fila : FilasDe(trabajo_ / "ASIGNOMT.DBF", {"COD", "NOMBRE"}))
        nombreDeMateria[fila[0]] = fila[1];
    std::map<std::pair<std::string, std::string>, std::string> claveDeMateria;
    for (const auto& m : Registros(muestra_, "MATERIAS"))
        claveDeMateria[{m.at("X_OFERTAMATRIG"), m.at("D_MATERIAC")}] = m.at("X_MATERIAOMG");

    std::set<std::string> dependencias;
    for (const auto& d : Registros(muestra_, "DEPENDENCIAS"))
        if (!d.at("X_DEPENDENCIA").empty()) dependencias.insert(d.at("X_DEPENDENCIA"));

    std::map<std::string, std::size_t> ordinalDe;
    const auto profesores = FilasDe(trabajo_ / "PROFT.DBF", {"ABREV"});
    // Maps each teacher's abbreviation to its PROFT row, which is also the position of its group
    // in the output.
    for (std::size_t i = 0; i < profesores.size(); ++i) ordinalDe[profesores[i][0]] = i;

    std::vector<std::vector<Registro>> esperadas(profesores.size());
    for (const auto& l : FilasDe(solucion_.soluc, {"PROF", "DIA", "HORA", "ASIG", "CODGRUPO", "AULA"})) {
        const int dia = std::stoi(l[1]);
        const int hora = std::stoi(l[2]);
        // Rows with DIA 0 are skipped and expected nowhere in the output.
        if (dia == 0) continue;
        const std::string leccion = l[0] + " " + l[1] + "/" + l[2] + " " + l[3] + " " + l[4];
        // Every reference must resolve first, because the operator[] lookups below would otherwise
        // insert empty entries and compare against them.
        ASSERT_TRUE(ordinalDe.count(l[0]) && unidadDe.count(l[4]) && nombreDeMateria.count(l[3]))
            << leccion;
        ASSERT_TRUE(hora >= 1 && hora <= static_cast<int>(tramos.size())) << leccion;
        const Registro& unidad = unidadDe[l[4]];
        // HORA is 1-based, so HORA 1 selects tramos[0], the earliest slot.
        const Registro& tramo = tramos[static_cast<std::size_t>(hora - 1)];
        const auto materia = claveDeMateria.find({unidad.at("X_OFERTAMATRIG"), nombreDeMateria[l[3]]});
        ASSERT_NE(materia, claveDeMateria.end()) << leccion;
        EXPECT_TRUE(dependencias.count(l[5])) << leccion << ": room " << l[5];

        esperadas[ordinalDe[l[0]]].push_back({
            {"N_DIASEMANA", std::to_string(dia)},
            {"X_TRAMO", tramo.at("X_TRAMO")},
            {"X_DEPENDENCIA", l[5]},
            {"X_UNIDAD", unidad.at("X_UNIDAD")},
            {"X_OFERTAMATRIG", unidad.at("X_OFERTAMATRIG")},
            {"X_MATERIAOMG", materia->second},
            {"F_INICIO", jornada.at("F_INICIO")},
            {"F_FIN", jornada.at("F_FIN")},
            {"N_HORINI", tramo.at("N_INICIO")},
            {"N_HORFIN", tramo.at("N_FIN")},
        });
    }

    const auto grupos = SelectNodes(horarios(), "grupo_datos");
    ASSERT_EQ(grupos.size(), esperadas.size());
    std::vector<std::string> faltan, sobran;
    for (std::size_t i = 0; i < grupos.size(); ++i) {
        std::vector<Registro> obtenidas;
        for (const auto& actividad : SelectNodes(grupos[i], "grupo_datos"))
            obtenidas.push_back(SoloClavesSesion(LeerRegistro(actividad)));
        auto& suyas = esperadas[i];
        // set_difference needs both lists sorted. On sorted lists it also counts repeated lessons,
        // so a lesson expected twice but output once still appears as missing.
        std::sort(suyas.begin(), suyas.end());
        std::sort(obtenidas.begin(), obtenidas.end());
        const auto anotar = [&](const std::vector<Registro>& a, const std::vector<Registro>& b,
                                std::vector<std::string>& lista) {
            std::vector<Registro> resto;
            std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(resto));
            for (const auto& r : resto) lista.push_back(profesores[i][0] + ": " + Texto(r));
        };
        // faltan gathers expected lessons absent from the output, and sobran gathers output
        // lessons that SOLUC did not place. Each entry is tagged with the teacher's abbreviation.
        anotar(suyas, obtenidas, faltan);
        anotar(obtenidas, suyas, sobran);
    }
    EXPECT_EQ(faltan.size(), 0u) << "lessons missing from the output, e.g. " << Primeras(faltan);
    EXPECT_EQ(sobran.size(), 0u) << "lessons the output should not have, e.g. " << Primeras(sobran);
}

TEST_P(IdaYVuelta, DeclaraLaCodificacionDelOriginal) {
    // The copied sample must itself start with this declaration; otherwise the check on the output
    // would prove nothing.
    const std::string declaracion = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";
    ASSERT_EQ(PrimeraLinea(xml_), declaracion);
    EXPECT_EQ(PrimeraLinea(salida_), declaracion);
}

// DIASHORAST2 as Horavant opens it, with its index ORDEN: the walk by its
// .MDX, for the reader written from the format and for Debian's XBase
// module, gives the rows in start order, equal starts in record order.
TEST_P(IdaYVuelta, Diashorast2SeRecorrePorSuIndiceOrden) {
    const fs::path tabla = trabajo_ / "DIASHORAST2.DBF";
    const std::vector<std::string> esperado = tt::testing::FilasOrdenadasPor(tabla, "ORDEN", "DIHO");
    ASSERT_FALSE(esperado.empty());
    const auto indice = tt::testing::LeerIndiceMdx(trabajo_ / "DIASHORAST2.MDX");
    // front() is only evaluated when the expectation fails, that is, when the list is not empty.
    EXPECT_TRUE(indice.fallos.empty()) << indice.fallos.front();
    ASSERT_EQ(indice.etiquetas.size(), 1u);
    EXPECT_EQ(tt::testing::FilasSegunEtiqueta(indice.etiquetas[0], tabla, "DIHO"), esperado);

    // Without perl and the module, the test is skipped after the MDX walk has already been
    // checked.
    if (!tt::testing::HayXBasePerl()) GTEST_SKIP() << "perl with XBase (libdbd-xbase-perl) not installed";
    const auto recorrido = tt::testing::RecorrerConXBase(tabla, "ORDEN", {"DIHO"});
    ASSERT_TRUE(recorrido.ok) << recorrido.errores;
    std::vector<std::string> diho;
    for (const auto& fila : recorrido.filas) diho.push_back(fila.at(0));
    EXPECT_EQ(diho, esperado);
}

// Each of the sample's two template codes gets its own full journey.
INSTANTIATE_TEST_SUITE_P(MuestraRioAlbeda, IdaYVuelta, ::testing::Values("4401", "4402"));

} // namespace
