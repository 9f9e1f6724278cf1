// JORNADAS_ESCOLARES and TRAMOS_HORARIOS into DIASHORAST2, DIASHORAST and
// PERIODOS, and the choice of template.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "dbf/dbf_test_support.hpp"
#include "text/clipper.hpp"
#include "text/codepage.hpp"
#include "import/contexto_importacion.hpp"
#include "support/indice_mdx.hpp"
#include "support/table_rows.hpp"
#include "support/temp_dir.hpp"
#include "support/velmora_document.hpp"
#include "support/xbase_perl.hpp"

namespace tt::importer {

// What the selector is offered, compared and shown by the matchers below.
bool operator==(const PlantillaOfrecida& a, const PlantillaOfrecida& b) {
    // Defined in tt::importer so that argument-dependent lookup finds it when ElementsAre compares
    // the offers. Every field must match.
    return a.codigo == b.codigo && a.nombre == b.nombre && a.fechaInicio == b.fechaInicio &&
           a.fechaFin == b.fechaFin;
}
bool operator==(const TramoOfrecido& a, const TramoOfrecido& b) {
    return a.etiqueta == b.etiqueta && a.codigoPlantilla == b.codigoPlantilla;
}
// Quotes each field so that leading and trailing blanks show in failure messages.
void PrintTo(const PlantillaOfrecida& p, std::ostream* os) {
    *os << "{'" << p.codigo << "', '" << p.nombre << "', '" << p.fechaInicio << "', '" << p.fechaFin << "'}";
}
void PrintTo(const TramoOfrecido& t, std::ostream* os) {
    *os << "{'" << t.etiqueta << "', '" << t.codigoPlantilla << "'}";
}

namespace {

namespace fs = std::filesystem;
using ::testing::_;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::Return;
using ::testing::StrictMock;
using testing::CargarDocumentoVelmora;
using testing::ErrorOf;
using testing::FilaTexto;
using testing::FilasDe;
using testing::GrupoXml;
using testing::TempDir;

// Wrapped in StrictMock, any call to elegir fails the test. Tests use that to prove that no
// question was asked.
class SelectorSimulado : public SelectorPlantilla {
public:
    MOCK_METHOD(std::string, elegir, (const OpcionesPlantilla& opciones), (override));
};

// The field order matches the row layout that Semana builds.
const std::vector<std::string> kCamposDiasHoras = {"DIHO", "CODDIHO", "DIA",       "TEXTODIA", "HORA",
                                                   "TEXTOHOR", "HORADESDE", "HORAHASTA", "MINUTOS"};

// Takes the list by value, so the caller's list is left as it was.
std::vector<std::string> Con(std::vector<std::string> campos, const std::string& otro) {
    campos.push_back(otro);
    return campos;
}

// The seven rows of one slot, days 1 to 7, as the tables hold them.
std::vector<FilaTexto> Semana(const std::string& hora, const std::string& codigo, const std::string& etiqueta,
                              const std::string& desde, const std::string& hasta, const std::string& minutos,
                              const std::string& orden = "") {
    // Each row holds DIHO (day digit then hour), CODDIHO, DIA, an empty TEXTODIA, HORA, the label,
    // start, end and minutes, plus ORDEN when it is given. For example, hour "2" gives DIHO "12"
    // through "72".
    std::vector<FilaTexto> filas;
    for (int dia = 1; dia <= 7; ++dia) {
        const std::string d = std::to_string(dia);
        FilaTexto fila = {d + hora, codigo, d, "", hora, etiqueta, desde, hasta, minutos};
        if (!orden.empty()) fila.push_back(orden);
        filas.push_back(fila);
    }
    return filas;
}

std::vector<FilaTexto> Unir(std::initializer_list<std::vector<FilaTexto>> partes) {
    std::vector<FilaTexto> todas;
    // Keeps the parts in the order given, since row order is part of what the tests check.
    for (const auto& parte : partes) todas.insert(todas.end(), parte.begin(), parte.end());
    return todas;
}

class JornadasTramos : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(tablas); }

    // Runs the converter; returns the chosen template code.
    std::string Transformar(const std::vector<GrupoXml>& grupos, SelectorPlantilla* selector = nullptr) {
        const auto documento = CargarDocumentoVelmora(dir / "exportacion.xml", grupos);
        // The tables are written to the tablas subfolder, the temporary directory serves as the
        // application folder, and the selector may be null.
        ContextoImportacion contexto(documento, tablas, dir.path(), selector);
        TransformarJornadasTramos(contexto);
        // The summary is copied out because the context is destroyed when this method returns.
        resumen = contexto.resumen;
        return contexto.PlantillaElegida;
    }

    std::vector<FilaTexto> DiasHoras() const { return FilasDe(tablas / "DIASHORAST.DBF", kCamposDiasHoras); }
    std::vector<FilaTexto> Provisional() const {
        return FilasDe(tablas / "DIASHORAST2.DBF", Con(kCamposDiasHoras, "ORDEN"));
    }
    std::vector<FilaTexto> Periodos() const {
        return FilasDe(tablas / "PERIODOS.DBF", {"CJORNADA", "JORNADA", "FECINI", "FECFIN"});
    }

    TempDir dir;
    fs::path tablas = dir / "tablas";
    ResumenImportacion resumen;
};

// "X0" has one datum and is skipped without taking a number. DIASHORAST is ordered by start: M1
// starts at 480, which is 08:00, and lasts 535 − 480 = 55 minutes. The work table numbers slots by
// their place among the counted records (M2 is 1, M1 is 2) and keeps the start minutes in ORDEN.
TEST_F(JornadasTramos, SlotsListedOutOfOrderComeOutInStartOrder) {
    StrictMock<SelectorSimulado> sinPregunta;
    const auto elegida = Transformar({{"JORNADAS_ESCOLARES", {{"T", "Jornada T", "01/09/2024", "30/06/2025"}}},
                                      {"TRAMOS_HORARIOS",
                                       {
                                           {"X0"},                             // skipped: not counted
                                           {"M2", "Segunda", "535", "590", "T"},
                                           {"M1", "Primera", "480", "535", "T"},
                                       }}},
                                     &sinPregunta);
    EXPECT_EQ(elegida, "T");
    EXPECT_EQ(DiasHoras(), Unir({Semana("1", "M1", "Primera", "08:00", "08:55", "55"),
                                 Semana("2", "M2", "Segunda", "08:55", "09:50", "55")}));
    // The work table keeps document order and the slots' places in the document.
    EXPECT_EQ(Provisional(), Unir({Semana("1", "M2", "Segunda", "08:55", "09:50", "55", "535"),
                                   Semana("2", "M1", "Primera", "08:00", "08:55", "55", "480")}));
    EXPECT_EQ(Periodos(), (std::vector<FilaTexto>{{"T", "Jornada T", "01/09/2024", "30/06/2025"}}));
    EXPECT_EQ(resumen.filasDe("DIASHORAST"), 14u);
    EXPECT_EQ(resumen.filasDe("DIASHORAST2"), 14u);
    EXPECT_EQ(resumen.filasDe("PERIODOS"), 1u);

    // Checks that ORDEN is the last field and is stored as an integer.
    dbf::Table provisional(tablas / "DIASHORAST2.DBF", dbf::OpenMode::Shared);
    EXPECT_EQ(provisional.fields().back().name, "ORDEN");
    EXPECT_EQ(provisional.fields().back().type, dbf::FieldType::Integer);
}

// Horavant opens DIASHORAST2 with its index ORDEN: the .MDX beside it walks
// the rows in start order, equal starts in the order they were written, for
// a reader written from the format and for one nobody here wrote.
TEST_F(JornadasTramos, Diashorast2WalksInStartOrderThroughItsIndex) {
    // Ten slots give 70 rows, enough to need an index with two levels. G starts at minute 0 and is
    // sixth in the document, so its rows "16" to "76" come first, followed by A's "12" and "22".
    Transformar({{"JORNADAS_ESCOLARES", {{"T", "Jornada T"}}},
                 {"TRAMOS_HORARIOS",
                  {{"C", "Tercera", "590", "645", "T"},
                   {"A", "Primera", "480", "535", "T"},
                   {"R", "Recreo", "645", "675", "T"},
                   {"B", "Segunda", "535", "590", "T"},
                   {"A2", "Primera bis", "480", "540", "T"},
                   {"G", "Guardia", "0", "60", "T"},
                   {"N", "Noche", "1380", "1440", "T"},
                   {"E", "Quinta", "750", "805", "T"},
                   {"A3", "Primera ter", "480", "530", "T"},
                   {"D", "Cuarta", "675", "730", "T"}}}});
    const fs::path tabla = tablas / "DIASHORAST2.DBF";
    // The expected order is the rows sorted by ORDEN, with equal starts kept in the order they
    // were written.
    const std::vector<std::string> esperado = testing::FilasOrdenadasPor(tabla, "ORDEN", "DIHO");
    ASSERT_EQ(esperado.size(), 70u) << "more rows than one leaf of the tree holds";
    EXPECT_EQ(std::vector<std::string>(esperado.begin(), esperado.begin() + 9),
              (std::vector<std::string>{"16", "26", "36", "46", "56", "66", "76", "12", "22"}));

    // The index must parse with no faults and hold the single tag ORDEN on the expression ORDEN.
    // Walking that tag must give the same order.
    const testing::IndiceMdx indice = testing::LeerIndiceMdx(tablas / "DIASHORAST2.MDX");
    EXPECT_THAT(indice.fallos, ::testing::IsEmpty());
    EXPECT_EQ(indice.tabla, "DIASHORAST2");
    ASSERT_EQ(indice.etiquetas.size(), 1u);
    EXPECT_EQ(indice.etiquetas[0].nombre, "ORDEN");
    EXPECT_EQ(indice.etiquetas[0].expresion, "ORDEN");
    EXPECT_EQ(indice.etiquetas[0].niveles, 2);
    EXPECT_EQ(testing::FilasSegunEtiqueta(indice.etiquetas[0], tabla, "DIHO"), esperado);

    // The second, external reader is optional; without it the rest of the test is skipped.
    if (!testing::HayXBasePerl()) GTEST_SKIP() << "perl with XBase (libdbd-xbase-perl) not installed";
    const auto recorrido = testing::RecorrerConXBase(tabla, "ORDEN", {"DIHO"});
    ASSERT_TRUE(recorrido.ok) << recorrido.errores;
    std::vector<std::string> diho;
    for (const auto& fila : recorrido.filas) diho.push_back(fila.at(0));
    EXPECT_EQ(diho, esperado);
}

// Final hour numbers count distinct start times in ascending order. Equal starts share an hour,
// and gaps do not skip numbers.
TEST_F(JornadasTramos, HourNumbersFollowDistinctStartTimes) {
    struct Tramo {
        std::string codigo, desde, hasta;
    };
    struct Caso {
        std::string nombre;
        std::vector<Tramo> tramos;                 // in document order
        std::vector<std::vector<std::string>> dia1; // DIASHORAST day-1 rows: CODDIHO, HORA, from, to, MINUTOS
    };
    // An end before its start gives 490 − 500 = −10 minutes. Minute 65 shows as 01:05 and 1440 as
    // 24:00, without wrapping. "+5" is accepted as 5 and, starting at 0, comes first.
    const std::vector<Caso> casos = {
        {"equal starts share an hour",
         {{"A", "480", "535"}, {"B", "480", "540"}, {"C", "535", "590"}},
         {{"A", "1", "08:00", "08:55", "55"}, {"B", "1", "08:00", "09:00", "60"}, {"C", "2", "08:55", "09:50", "55"}}},
        {"gaps do not skip numbers",
         {{"C", "660", "715"}, {"A", "480", "535"}, {"B", "540", "595"}},
         {{"A", "1", "08:00", "08:55", "55"}, {"B", "2", "09:00", "09:55", "55"}, {"C", "3", "11:00", "11:55", "55"}}},
        {"a slot that ends before it starts",
         {{"A", "500", "490"}},
         {{"A", "1", "08:20", "08:10", "-10"}}},
        {"clock text",
         {{"A", "65", "600"}, {"B", "600", "1440"}, {"C", "0", "+5"}},
         {{"C", "1", "00:00", "00:05", "5"}, {"A", "2", "01:05", "10:00", "535"}, {"B", "3", "10:00", "24:00", "840"}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        std::vector<std::vector<std::string>> tramos;
        for (const Tramo& t : caso.tramos) tramos.push_back({t.codigo, "Tramo " + t.codigo, t.desde, t.hasta, "T"});
        Transformar({{"JORNADAS_ESCOLARES", {{"T", "Jornada"}}}, {"TRAMOS_HORARIOS", tramos}});

        const auto filas = DiasHoras();
        ASSERT_EQ(filas.size(), 7 * caso.tramos.size());
        std::vector<std::vector<std::string>> dia1;
        for (std::size_t i = 0; i < filas.size(); ++i) {
            const auto& f = filas[i];
            // The rows of one slot are consecutive, days 1 to 7, so row i belongs to day i % 7 +
            // 1.
            EXPECT_EQ(f[2], std::to_string(i % 7 + 1)) << "days 1 to 7 for each slot";
            EXPECT_EQ(f[0], f[2] + f[4]) << "DIHO is day then hour";
            if (f[2] == "1") dia1.push_back({f[1], f[4], f[6], f[7], f[8]});
        }
        EXPECT_EQ(dia1, caso.dia1);
    }
}

// Offers keep codes and names as read, and missing dates come out empty. The short record {"X"} is
// still offered, as an empty label and code. The answer " B\t\r\n" is trimmed to "B", which then
// matches both " B" and "B".
TEST_F(JornadasTramos, TheChosenTemplateAmongSeveral) {
    StrictMock<SelectorSimulado> selector;
    EXPECT_CALL(selector,
                elegir(AllOf(Field(&OpcionesPlantilla::plantillas,
                                   ElementsAre(PlantillaOfrecida{"A", "Mañana", "01/09/2024", "30/06/2025"},
                                               PlantillaOfrecida{" B ", "Tarde ", "01/09/2024", "30/06/2025"},
                                               PlantillaOfrecida{"B", "Tarde bis", "", ""})),
                             Field(&OpcionesPlantilla::tramos,
                                   ElementsAre(TramoOfrecido{"a1", "A"}, TramoOfrecido{" b1 ", " B"},
                                               TramoOfrecido{"", ""}, TramoOfrecido{"a2", "A"},
                                               TramoOfrecido{"b2", "B"})))))
        .WillOnce(Return(" B\t\r\n"));
    const auto elegida = Transformar({{"JORNADAS_ESCOLARES",
                                       {{"A", "Mañana", "01/09/2024", "30/06/2025"},
                                        {" B ", "Tarde ", "01/09/2024", "30/06/2025"},
                                        {"B", "Tarde bis"}}},
                                      {"TRAMOS_HORARIOS",
                                       {{"A1", "a1", "480", "535", "A"},
                                        {"B1", " b1 ", "480", "535", " B"},
                                        {"X"},
                                        {"A2", "a2", "535", "590", "A"},
                                        {"B2", "b2", "600", "655", "B"}}}},
                                     &selector);
    EXPECT_EQ(elegida, "B");
    // Slots of A still advance the provisional numbers, not the final ones.
    EXPECT_EQ(Provisional(), Unir({Semana("2", "B1", "b1", "08:00", "08:55", "55", "480"),
                                   Semana("4", "B2", "b2", "10:00", "10:55", "55", "600")}));
    EXPECT_EQ(DiasHoras(), Unir({Semana("1", "B1", "b1", "08:00", "08:55", "55"),
                                 Semana("2", "B2", "b2", "10:00", "10:55", "55")}));
    // Both templates whose code compares as B give a period.
    EXPECT_EQ(Periodos(), (std::vector<FilaTexto>{{"B", "Tarde", "01/09/2024", "30/06/2025"},
                                                  {"B", "Tarde bis", "", ""}}));
}

// A single template is taken without asking, with its code trimmed. With none, or with one empty
// record, the chosen code is "", and slots with an empty code belong to it. S2's times, "bad",
// would stop the converter if it were read, so no error proves that it is not converted.
TEST_F(JornadasTramos, WithoutAChoiceToMakeNoQuestionIsAsked) {
    struct Caso {
        std::string nombre;
        std::vector<std::vector<std::string>> jornadas;
        std::string elegida;
    };
    const std::vector<Caso> casos = {
        {"one template", {{" T ", "Jornada"}}, "T"},
        {"none", {}, ""},
        {"one record without dato", {{}}, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        StrictMock<SelectorSimulado> sinPregunta;
        EXPECT_EQ(Transformar({{"JORNADAS_ESCOLARES", caso.jornadas},
                               {"TRAMOS_HORARIOS",
                                {{"S1", "Suya", "480", "535", caso.elegida},
                                 {"S2", "Ajena", "bad", "bad", "OTRA"}}}},
                              &sinPregunta),
                  caso.elegida);
        EXPECT_EQ(DiasHoras(), Semana("1", "S1", "Suya", "08:00", "08:55", "55"))
            << "a slot of another template is neither used nor converted";
    }
}

TEST_F(JornadasTramos, SeveralTemplatesNeedSomeoneToChoose) {
    // Two templates with a null selector have no way to choose, so the converter stops.
    const auto mensaje = ErrorOf([&] { Transformar({{"JORNADAS_ESCOLARES", {{"A", "a"}, {"B", "b"}}}}); });
    EXPECT_EQ(mensaje, "El documento ofrece 2 plantillas horarias (JORNADAS_ESCOLARES) y no hay a quién "
                       "preguntar cuál aplicar.");
}

// Template codes are compared without blanks and control characters at
// either end (a pretty-printed file reads "\n      4401\n    "): the only
// template's code, each slot's, and what the tables keep stays as read. A
// non-breaking space is neither.
TEST_F(JornadasTramos, TemplateCodesAreComparedWithoutBlanksAndControlCharacters) {
    // The UTF-8 non-breaking space becomes byte 0xA0 in Windows-1252 and is not trimmed. A code
    // with it on only one side therefore matches nothing and gives no rows.
    const std::string nbsp = "\u00A0";
    struct Caso {
        std::string nombre;
        std::string plantilla; // JORNADAS_ESCOLARES position 0
        std::string tramo;     // TRAMOS_HORARIOS position 4
        std::string elegida;   // the code compared (Windows-1252)
        bool mismoCodigo;
    };
    const std::vector<Caso> casos = {
        {"pretty-printed template code", "\n      4401\n    ", "4401", "4401", true},
        {"pretty-printed slot code", "4401", "\n        4401\n      ", "4401", true},
        {"tab before the template code", "\t4401", "4401", "4401", true},
        {"tab after the slot code", "4401", "4401\t", "4401", true},
        {"line break after the template code, CR LF before the slot code", "4401\n", "\r\n4401", "4401", true},
        {"blanks and tabs on both sides of both", " \t4401\t ", "\t 4401 \t", "4401", true},
        {"non-breaking space before the template code", nbsp + "4401", "4401", "\xA0" "4401", false},
        {"non-breaking space after the slot code", "4401", "4401" + nbsp, "4401", false},
        {"non-breaking space on both, inside a tab", "\t" + nbsp + "4401", nbsp + "4401\n", "\xA0" "4401", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        StrictMock<SelectorSimulado> sinPregunta;
        EXPECT_EQ(Transformar({{"JORNADAS_ESCOLARES", {{caso.plantilla, "Ordinaria", "01/09/2024", "30/06/2025"}}},
                               {"TRAMOS_HORARIOS", {{"M1", "1ª", "480", "535", caso.tramo}}}},
                              &sinPregunta),
                  caso.elegida);
        EXPECT_EQ(DiasHoras().size(), caso.mismoCodigo ? 7u : 0u);
        // The expected stored code is narrowed, trimmed by the Clipper-style helper, cut to ten
        // characters, then widened.
        const std::string guardado = text::Widen(text::Left(text::AllTrim(text::Narrow(caso.plantilla)), 10));
        EXPECT_EQ(Periodos(), (std::vector<FilaTexto>{{guardado, "Ordinaria", "01/09/2024", "30/06/2025"}}))
            << "stored as read, found by the code compared";
    }
}

// With several templates the answer is compared the same way, and so are the
// slots and periods of the one it names.
TEST_F(JornadasTramos, AChosenCodeWithControlCharactersNamesTheTemplate) {
    SelectorSimulado selector;
    // This mock is not strict, but WillOnce still expects exactly one question.
    EXPECT_CALL(selector, elegir(_)).WillOnce(Return("\tC\n"));
    EXPECT_EQ(Transformar({{"JORNADAS_ESCOLARES", {{"A", "a"}, {"\n  C\t", "c", "01/09/2024", "30/06/2025"}}},
                           {"TRAMOS_HORARIOS", {{"C1", "c1", "480", "535", "C\t"}, {"C2", "c2", "535", "590", " C"}}}},
                          &selector),
              "C");
    EXPECT_EQ(DiasHoras(), Unir({Semana("1", "C1", "c1", "08:00", "08:55", "55"),
                                 Semana("2", "C2", "c2", "08:55", "09:50", "55")}));
    // The period keeps the template code exactly as read, control characters included.
    EXPECT_EQ(Periodos(), (std::vector<FilaTexto>{{"\n  C\t", "c", "01/09/2024", "30/06/2025"}}));
}

// A slot record of two to four dato lacks its start, its end or its template
// code. Without one it has no template code: it belongs to the chosen
// template only when that code is empty, and then has no times to place,
// so it gives no rows; it still takes its place in the provisional numbers.
TEST_F(JornadasTramos, ASlotWithoutStartOrEndGivesNoRows) {
    // Counted records take provisional numbers in order: S1 is 1 through S5 is 5, and S7 is 6,
    // since S6 is skipped. S1 and S2 lack a start or an end. S3 lacks a template code, so it
    // belongs only where the chosen code is empty.
    const std::vector<std::vector<std::string>> tramos = {
        {"S1", "sin inicio"},
        {"S2", "sin fin", "480"},
        {"S3", "sin plantilla", "480", "535"},
        {"S4", "plantilla vacía", "535", "590", ""},
        {"S5", "de T", "600", "655", "T"},
        {"S6"}, // skipped: not numbered
        {"S7", "de T", "655", "710", "T"},
    };
    struct Caso {
        std::string nombre;
        std::vector<std::vector<std::string>> jornadas;
        std::vector<FilaTexto> provisional; // CODDIHO, HORA on day 1
        std::size_t sinHoras;               // left out for want of start or end
    };
    // With an empty chosen code, S1 and S2 belong but have no times, so they are counted as 2
    // omitted. For T they do not belong, so none are counted.
    const std::vector<Caso> casos = {
        {"no template", {}, {{"S3", "3"}, {"S4", "4"}}, 2},
        {"one template with an empty code", {{"", "Jornada"}}, {{"S3", "3"}, {"S4", "4"}}, 2},
        {"one template record without dato", {{}}, {{"S3", "3"}, {"S4", "4"}}, 2},
        {"template T", {{"T", "Jornada"}}, {{"S5", "5"}, {"S7", "6"}}, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Transformar({{"JORNADAS_ESCOLARES", caso.jornadas}, {"TRAMOS_HORARIOS", tramos}});
        std::vector<FilaTexto> provisional;
        for (const auto& fila : Provisional())
            if (fila[2] == "1") provisional.push_back({fila[1], fila[4]});
        EXPECT_EQ(provisional, caso.provisional);
        EXPECT_EQ(DiasHoras().size(), 7 * caso.provisional.size());
        std::size_t sinHoras = 0;
        // Looks up the count for one specific reason, leaving it at 0 when that reason is absent.
        for (const auto& [motivo, cuantos] : resumen.omitidos)
            if (motivo == "tramos sin hora de inicio o de fin (TRAMOS_HORARIOS)") sinHoras = cuantos;
        EXPECT_EQ(sinHoras, caso.sinHoras);
    }
}

// Empty DIASHORAST and PERIODOS would let Horavant place nothing and the
// export overwrite a good result with none.
TEST_F(JornadasTramos, ACodeTheFileDoesNotOfferIsRefused) {
    // The answers refused are: not offered, empty, wrong case, a slot's code, and a non-breaking
    // space that is not trimmed. " A" and "A" trim to the same code and are listed once, as "A,
    // B".
    for (const std::string respuesta : {"Z", "", " a ", "A1", "\u00A0A"}) {
        SCOPED_TRACE("'" + respuesta + "'");
        SelectorSimulado selector;
        EXPECT_CALL(selector, elegir(_)).WillOnce(Return(respuesta));
        const auto mensaje = ErrorOf([&] {
            Transformar({{"JORNADAS_ESCOLARES", {{" A", "a"}, {"B", "b"}, {"A", "a bis"}}},
                         {"TRAMOS_HORARIOS", {{"A1", "a1", "480", "535", "A"}}}},
                        &selector);
        });
        EXPECT_EQ(mensaje, "El archivo no ofrece la plantilla horaria '" + text::AllTrim(respuesta) +
                               "'; las que ofrece son: A, B. No se ha cambiado ninguna tabla.");
    }
}

// The chosen template owns no slot, so both day tables stay empty, but its period is still written
// and a warning is counted once.
TEST_F(JornadasTramos, NoSlotsStillGiveThePeriod) {
    Transformar({{"JORNADAS_ESCOLARES", {{"T", "Jornada", "01/09/2024", "30/06/2025"}}},
                 {"TRAMOS_HORARIOS", {{"M1", "Primera", "480", "535", "OTRA"}}}});
    EXPECT_TRUE(DiasHoras().empty());
    EXPECT_TRUE(Provisional().empty());
    EXPECT_EQ(Periodos(), (std::vector<FilaTexto>{{"T", "Jornada", "01/09/2024", "30/06/2025"}}));
    // Horavant would have no period to place a lesson in.
    EXPECT_THAT(resumen.avisos, ElementsAre(std::pair<std::string, std::size_t>(
                                    "plantilla horaria elegida sin tramos horarios (DIASHORAST vacía)", 1)));
}

// The times must be whole numbers: no colon, no exponent, not empty. The valid first slot does not
// save the run.
TEST_F(JornadasTramos, ASlotTimeThatIsNoWholeNumberStopsTheConverter) {
    const std::vector<std::vector<std::string>> casos = {
        {"8:00", "535", "'8:00'"}, {"480", "", "''"}, {"480", "5x", "'5x'"}, {"", "", "''"}, {"4.8e2", "535", "'4.8e2'"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso[0] + " / " + caso[1]);
        EXPECT_EQ(ErrorOf([&] {
                      Transformar({{"JORNADAS_ESCOLARES", {{"T", "Jornada"}}},
                                   {"TRAMOS_HORARIOS",
                                    {{"M1", "Primera", "480", "535", "T"}, {"M2", "Segunda", caso[0], caso[1], "T"}}}});
                  }),
                  caso[2] + " no es un valor entero válido");
    }
}

} // namespace
} // namespace tt::importer
