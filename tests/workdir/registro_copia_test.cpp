// A backup entry's record: read back as written whatever a name holds, and
// refused or flagged, never guessed at, when it is not what a run writes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dbf/dbf_test_support.hpp"
#include "support/hostile_entries.hpp"
#include "support/temp_dir.hpp"
#include "workdir/registro_copia.hpp"
#include "workdir/names.hpp"

namespace tt::workdir {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Optional;
using tt::testing::CrearEnlace;
using tt::testing::ErrorOf;
using tt::testing::ReadFile;
using tt::testing::TempDir;
using tt::testing::WriteFile;

bool operator==(const FechaHora& a, const FechaHora& b) {
    return a.anno == b.anno && a.mes == b.mes && a.dia == b.dia && a.hora == b.hora && a.minuto == b.minuto &&
           a.segundo == b.segundo;
}

// What a reader gets back of `r`, checked as the listing checks it.
RegistroCopia Releido(const std::map<std::string, std::string>& valores) {
    // `tipo` and `fecha` are always taken, while `archivo` and `copia` are taken only when
    // present. Row counts are read in `kTablasDeTrabajo` order for each table whose key exists, so
    // a written `filasPorTabla` compares equal only if it lists the tables in that same order.
    RegistroCopia r;
    r.tipo = *TipoDeRegistro(valores.at("tipo"));
    r.fecha = *FechaDeRegistro(valores.at("fecha"));
    if (valores.count("archivo")) r.archivo = valores.at("archivo");
    if (valores.count("copia")) r.copiaRestaurada = valores.at("copia");
    for (const char* tabla : kTablasDeTrabajo) {
        // "PROFT.DBF" becomes "PROFT", the name `ClaveFilas` builds the key from.
        const std::string nombre = fs::path(tabla).stem().string();
        if (valores.count(ClaveFilas(nombre)))
            r.filasPorTabla.emplace_back(nombre, *FilasDeRegistro(valores.at(ClaveFilas(nombre))));
    }
    return r;
}

void EsperarIguales(const RegistroCopia& leido, const RegistroCopia& escrito) {
    EXPECT_EQ(leido.tipo, escrito.tipo);
    EXPECT_TRUE(leido.fecha == escrito.fecha);
    EXPECT_EQ(leido.archivo, escrito.archivo);
    EXPECT_EQ(leido.copiaRestaurada, escrito.copiaRestaurada);
    EXPECT_EQ(leido.filasPorTabla, escrito.filasPorTabla);
}

TEST(Registro, SeLeeComoSeEscribioAunqueElNombreTengaDeTodo) {
    // The cases cover both kinds of record, a name with non-ASCII text, and a restore with no
    // tables.
    const std::vector<std::pair<const char*, RegistroCopia>> casos = {
        {"an import",
         {TipoDeCopia::Importacion, {2026, 1, 2, 10, 20, 30}, "C:\\Velmora\\exportación.xml", {},
          {{"ASIGNOMT", 3}, {"PROFT", 2}, {"ASIGT", 0}, {"PERIODOS", 1}}}},
        // A POSIX file name may hold any byte but '/' and NUL: the record's
        // lines and its escape must survive every one of them.
        {"an import whose file name breaks lines and escapes",
         {TipoDeCopia::Importacion, {1999, 12, 31, 23, 59, 60}, "/a\nfilas.PROFT=9\r%41 100%=b\x1B[2J\x7F.xml", {},
          {{"PROFT", 18446744073709551615ull}}}},
        {"a restore",
         {TipoDeCopia::Restauracion, {2026, 1, 3, 0, 0, 0}, {}, "2026-01-02_10-20-30_2", {{"PROFT", 0}}}},
        {"a restore of an entry without tables", {TipoDeCopia::Restauracion, {2026, 1, 3, 0, 0, 0}, {}, "x", {}}},
    };
    for (const auto& [nombre, escrito] : casos) {
        SCOPED_TRACE(nombre);
        // First the round trip through text alone; on failure, the reason and the text are
        // printed.
        const std::string texto = TextoRegistro(escrito);
        std::string motivo;
        const auto valores = LeerTextoRegistro(texto, &motivo);
        ASSERT_TRUE(valores) << motivo << "\n" << texto;
        EsperarIguales(Releido(*valores), escrito);
    }

    // Through the disk, with Windows line endings as an editor may leave them.
    const TempDir carpeta;
    EscribirRegistro(carpeta.path(), casos[0].second);
    // Writing a second record into the same entry must fail with this message instead of replacing
    // the first.
    EXPECT_THAT(ErrorOf([&] { EscribirRegistro(carpeta.path(), casos[0].second); }),
                HasSubstr("No se puede escribir el registro")) << "an entry's record is never overwritten";
    const RegistroEncontrado encontrado = LeerRegistro(carpeta.path());
    EXPECT_TRUE(encontrado.existe);
    EXPECT_EQ(encontrado.problema, "");
    EsperarIguales(Releido(encontrado.valores), casos[0].second);
    std::string conCrLf;
    // Every "\n" becomes "\r\n" before the reread, so the reader must accept CRLF line ends and
    // return the same values.
    for (const char c : ReadFile(carpeta.path() / kRegistro)) conCrLf += c == '\n' ? "\r\n" : std::string(1, c);
    WriteFile(carpeta.path() / kRegistro, conCrLf);
    EsperarIguales(Releido(LeerRegistro(carpeta.path()).valores), casos[0].second);
}

// A later version may add keys: they are passed over, the rest is read.
TEST(Registro, LasClavesDesconocidasNoEstorban) {
    // Both an empty line and an unknown dotted key must be passed over rather than refused.
    const auto valores = LeerTextoRegistro("transtavora-copia 1\ntipo=importacion\n\nplantilla.nueva=T1\n");
    ASSERT_TRUE(valores);
    EXPECT_EQ(valores->at("tipo"), "importacion");
}

TEST(Registro, UnTextoQueNoEsUnRegistroSeRechazaEntero) {
    // Each case must both be refused and give a reason containing the expected text. A UTF-8 BOM
    // before a report's first line is refused as another version, because the header line is not
    // the expected one.
    const std::vector<std::tuple<const char*, std::string, const char*>> casos = {
        {"empty", "", "está vacío"},
        {"another version", "transtavora-copia 2\ntipo=importacion\n", "otra versión"},
        {"a report instead", "\xEF\xBB\xBFImportación del 02/01/2026 10:20:30\r\n", "otra versión"},
        {"a line without '='", "transtavora-copia 1\ntipo importacion\n", "la línea 2 no es «clave=valor»"},
        {"an empty key", "transtavora-copia 1\n=importacion\n", "la línea 2 no es «clave=valor»"},
        {"a key with a separator", "transtavora-copia 1\n../tipo=x\n", "la línea 2 no es «clave=valor»"},
        {"a key given twice", "transtavora-copia 1\nfilas.PROFT=1\nfilas.PROFT=2\n", "repite la clave filas.PROFT"},
        {"a control character", "transtavora-copia 1\narchivo=a\x1B[2J\n", "la línea 2 tiene caracteres de control"},
        {"a NUL", std::string("transtavora-copia 1\narchivo=a\0b\n", 32), "caracteres de control"},
        {"a lone carriage return", "transtavora-copia 1\rtipo=x\n", "caracteres de control"},
        {"a broken escape", "transtavora-copia 1\narchivo=100%\n", "la línea 2 tiene un «%»"},
        {"a escape that is no hexadecimal", "transtavora-copia 1\narchivo=%G1\n", "la línea 2 tiene un «%»"},
    };
    for (const auto& [nombre, texto, motivoEsperado] : casos) {
        SCOPED_TRACE(nombre);
        std::string motivo;
        EXPECT_EQ(LeerTextoRegistro(texto, &motivo), std::nullopt);
        EXPECT_THAT(motivo, HasSubstr(motivoEsperado));
    }
}

TEST(Registro, CadaValorSeCompruebaAlUsarlo) {
    // The exact forms each parser accepts: "YYYY-MM-DD HH:MM:SS", the lowercase unaccented type,
    // and plain decimal digits.
    EXPECT_THAT(FechaDeRegistro("2026-01-02 10:20:30"), Optional(::testing::_));
    EXPECT_EQ(TipoDeRegistro("restauracion"), TipoDeCopia::Restauracion);
    EXPECT_EQ(FilasDeRegistro("0"), 0u);
    // Refused dates include month 13, day 0, hour 24, minute 60, a 'T' separator, a sign in the
    // year, a trailing space and wrong field widths. Second 60 is allowed, as the earlier case
    // shows, but minute 60 is not.
    for (const char* fecha : {"", "02/01/2026 10:20:30", "2026-13-02 10:20:30", "2026-01-00 10:20:30",
                              "2026-01-02 24:00:00", "2026-01-02 10:60:30", "2026-01-02T10:20:30",
                              "+026-01-02 10:20:30", "2026-01-02 10:20:30 ", "2026-1-02 10:20:300"})
        EXPECT_EQ(FechaDeRegistro(fecha), std::nullopt) << fecha;
    for (const char* tipo : {"", "Importacion", "importación", "importacion "})
        EXPECT_EQ(TipoDeRegistro(tipo), std::nullopt) << tipo;
    // Only plain decimal digits are accepted: signs, an exponent, surrounding spaces, hex and a
    // value beyond 64 bits are all refused.
    for (const char* filas : {"", "-3", "+3", "1e9", " 3", "3 ", "0x10", "99999999999999999999"})
        EXPECT_EQ(FilasDeRegistro(filas), std::nullopt) << filas;
}

// The entry lies in a shared folder: its record is read only when it is a
// plain file of a record's size, never through a link, never from a pipe.
TEST(Registro, SoloSeLeeUnArchivoNormalYPequeno) {
    const TempDir raiz;
    const fs::path registro = raiz.path() / kRegistro;
    // No record at all is not a problem: `existe` is false, and the entry is taken as written by
    // an earlier version.
    EXPECT_FALSE(LeerRegistro(raiz.path()).existe) << "an entry of an earlier version";

    // A folder under the record's name counts as present but flagged, not as missing.
    fs::create_directory(registro);
    EXPECT_TRUE(LeerRegistro(raiz.path()).existe);
    EXPECT_THAT(LeerRegistro(raiz.path()).problema, HasSubstr("es una carpeta"));
    fs::remove(registro);

    WriteFile(registro, "transtavora-copia 1\n");
    // The content begins with a valid header, so the refusal comes from the size alone, one byte
    // over `kMaximoRegistro`.
    fs::resize_file(registro, kMaximoRegistro + 1);
    EXPECT_THAT(LeerRegistro(raiz.path()).problema, HasSubstr("demasiados para un registro"));
    fs::remove(registro);

    // Tried only where links can be made. The link points at a file holding a valid record, yet
    // the result is flagged and has no values, so the target is never read through the link.
    if (tt::testing::PuedeCrearEnlaces(raiz.path())) {
        WriteFile(raiz.path() / "otro.txt", "transtavora-copia 1\ntipo=importacion\n");
        CrearEnlace(raiz.path() / "otro.txt", registro);
        const RegistroEncontrado leido = LeerRegistro(raiz.path());
        EXPECT_TRUE(leido.existe);
        EXPECT_NE(leido.problema, "");
        EXPECT_TRUE(leido.valores.empty());
        fs::remove(registro);
    }
#ifndef _WIN32
    // A FIFO, built only off Windows, must be reported as not a normal file.
    tt::testing::CrearTuberia(registro);
    EXPECT_THAT(LeerRegistro(raiz.path()).problema, HasSubstr("no es un archivo normal"));
#endif
}

} // namespace
} // namespace tt::workdir
