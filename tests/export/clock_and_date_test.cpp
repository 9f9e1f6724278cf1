// Clock texts into minutes, and the output's `fecha` with SOURCE_DATE_EPOCH.

#include "dbf/dbf_test_support.hpp"
#include "messages/messages.hpp"
#include "export/clock_minutes.hpp"
#include "export/output_date.hpp"
#include "export_test_support.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#ifdef _WIN32
#include "support/regional_formats.hpp"
#endif

namespace {

using namespace tt::testing;
using tt::exporter::Instante;
using tt::exporter::MinutosDelReloj;
using tt::exporter::RelojDelSistema;
using tt::exporter::TextoFecha;

TEST(MinutosDelReloj, HorasPorSesentaMasMinutos) {
    struct Caso {
        const char* hora;
        std::int64_t minutos;
    };
    for (const Caso& caso : {Caso{"08:30", 510}, Caso{"8:30", 510}, Caso{"14:05", 845}, Caso{"00:00", 0},
                             Caso{"24:00", 1440}, Caso{"", 0}, Caso{"7", 427},
                             Caso{"100:00", 600}})
        EXPECT_EQ(MinutosDelReloj(caso.hora), caso.minutos) << "'" << caso.hora << "'";
}

TEST(MinutosDelReloj, UnaParteQueNoEsEnteraEsUnError) {
    struct Caso {
        const char* hora;
        const char* mensaje;
    };
    for (const Caso& caso : {Caso{"8:3", "':3' no es un valor entero válido"},
                             Caso{"ab:30", "'ab' no es un valor entero válido"},
                             Caso{"08:3 ", "'3 ' no es un valor entero válido"},
                             Caso{" 8:30", "' 8' no es un valor entero válido"},
                             Caso{"\xF1:30", "'0ñ' no es un valor entero válido"}})
        EXPECT_EQ(ErrorOf([&] { MinutosDelReloj(caso.hora); }), caso.mensaje) << caso.hora;
}

#ifndef _WIN32
// Off Windows the text is always day/month/year followed by 24-hour time. An Instante with utc
// true is formatted in UTC, one with utc false in local time.
TEST(TextoFecha, FechaCortaYHoraLargaEspanolas) {
    EXPECT_EQ(TextoFecha(kInstanteFijo), kFechaFija);
    EXPECT_EQ(TextoFecha(Instante{0, true}), "01/01/1970 00:00:00");
    // This instant, which formats as the last second of 9999, is the largest one handled; a
    // SOURCE_DATE_EPOCH one second past it is rejected in a later test.
    EXPECT_EQ(TextoFecha(Instante{253402300799, true}), "31/12/9999 23:59:59");

    {
        // Under the POSIX TZ value CET-1 local time is UTC plus one hour. tzset is needed so the C
        // library rereads TZ after the change.
        EntornoTemporal zona("TZ", "CET-1");
        tzset();
        // Epoch 0 therefore reads 01:00 as local time, while the same seconds marked utc still
        // read 00:00.
        EXPECT_EQ(TextoFecha(Instante{0, false}), "01/01/1970 01:00:00") << "local time";
        EXPECT_EQ(TextoFecha(Instante{0, true}), "01/01/1970 00:00:00");
    }
    // This second tzset rereads TZ once the block's guard has gone out of scope, so later tests do
    // not keep the CET zone.
    tzset();
}
#else
// On Windows the text follows the user's short date and long time formats. The second guard, with
// other patterns, shows that the output really follows them: yyyy-MM-dd and H.mm.ss turn epoch 0
// into "1970-01-01 0.00.00".
TEST(TextoFecha, FechaCortaYHoraLargaDelUsuario) {
    {
        FormatosRegionales espanoles("dd/MM/yyyy", "HH:mm:ss");
        EXPECT_EQ(TextoFecha(kInstanteFijo), kFechaFija);
        EXPECT_EQ(TextoFecha(Instante{253402300799, true}), "31/12/9999 23:59:59");
    }
    FormatosRegionales otros("yyyy-MM-dd", "H.mm.ss");
    EXPECT_EQ(TextoFecha(Instante{0, true}), "1970-01-01 0.00.00");
}
#endif

// A numeric SOURCE_DATE_EPOCH becomes the instant and is marked UTC. An unset (nullptr) or empty
// value means the real clock, marked local. The time bounds taken before and after the call show
// that the system time was read.
TEST(RelojDelSistema, SourceDateEpochFijaElInstanteEnUtc) {
    {
        EntornoTemporal fijada("SOURCE_DATE_EPOCH", "1767349230");
        const Instante instante = RelojDelSistema();
        EXPECT_EQ(instante.segundos, kInstanteFijo.segundos);
        EXPECT_TRUE(instante.utc);
    }
    for (const char* sinFijar : {static_cast<const char*>(nullptr), ""}) {
        EntornoTemporal variable("SOURCE_DATE_EPOCH", sinFijar);
        const std::time_t antes = std::time(nullptr);
        const Instante instante = RelojDelSistema();
        EXPECT_FALSE(instante.utc);
        EXPECT_GE(instante.segundos, antes);
        EXPECT_LE(instante.segundos, std::time(nullptr));
    }
}

// A value that is not a date stops nothing: the real clock is read, and the
// instant carries the warning that names the value.
TEST(RelojDelSistema, SourceDateEpochIlegibleDaLaHoraRealYUnAviso) {
    // Every value here is rejected: letters, trailing junk, a sign of either kind, a leading
    // space, an exponent, a fraction, one second past the largest instant formatted above, and a
    // number beyond 64 bits. Each time the clock is read as if the variable were unset.
    for (const char* valor : {"abc", "12x", "-5", "+5", " 5", "1e9", "1.5", "253402300800", "99999999999999999999"}) {
        EntornoTemporal fijada("SOURCE_DATE_EPOCH", valor);
        const std::time_t antes = std::time(nullptr);
        const Instante instante = RelojDelSistema();
        EXPECT_GE(instante.segundos, antes) << valor;
        EXPECT_LE(instante.segundos, std::time(nullptr)) << valor;
        EXPECT_FALSE(instante.utc);
        // The warning quotes the raw value as it was set and says that the machine's clock was
        // used instead.
        EXPECT_EQ(tt::AvisoDelReloj(instante),
                  std::string("La variable de entorno SOURCE_DATE_EPOCH vale '") + valor +
                      "', que no es una fecha válida (debe ser un número entero de segundos desde el 1 de enero "
                      "de 1970, UTC, hasta el año 9999): se ha usado la fecha y la hora del reloj del equipo.");
    }
    // Even a value that holds a line break must give a warning on one line.
    EntornoTemporal renglones("SOURCE_DATE_EPOCH", "1\n2");
    EXPECT_EQ(tt::AvisoDelReloj(RelojDelSistema()).value_or("").find('\n'), std::string::npos) << "one line";
    EntornoTemporal legible("SOURCE_DATE_EPOCH", "1767349230");
    // A readable value gives no warning, and neither does an instant built directly.
    EXPECT_EQ(tt::AvisoDelReloj(RelojDelSistema()), std::nullopt);
    EXPECT_EQ(tt::AvisoDelReloj(kInstanteFijo), std::nullopt);
}

// The export finishes with the real date and says why, before its result.
TEST(RelojDelSistema, LaExportacionConSourceDateEpochIlegibleTerminaYAvisa) {
    // An unreadable value must not stop the export. The run still finishes with exactly one folder
    // warning, and that warning names the value.
    EntornoTemporal fijada("SOURCE_DATE_EPOCH", "ayer");
    CarpetasExportacion carpetas;
    EscribirTablas(carpetas.trabajo(), EscuelaBase());
    const std::time_t antes = std::time(nullptr);
    const auto resultado = carpetas.exportar(RelojDelSistema);
    const std::time_t despues = std::time(nullptr);
    ASSERT_EQ(resultado.desenlace, tt::Desenlace::Finalizado) << tt::mensajes::MensajeVentana(resultado);
    ASSERT_EQ(resultado.avisosCarpeta.size(), 1u);
    EXPECT_NE(resultado.avisosCarpeta[0].find("SOURCE_DATE_EPOCH vale 'ayer'"), std::string::npos);
    const std::string salida = ReadFile(carpetas.salida());
    // The run may cross a second boundary, so each second between the two bounds is tried.
    // Formatting with utc false matches the local time the clock falls back to.
    bool fechaReal = false;
    for (std::time_t t = antes; t <= despues; ++t)
        fechaReal = fechaReal || salida.find("fecha=\"" + TextoFecha(Instante{t, false}) + "\"") != std::string::npos;
    EXPECT_TRUE(fechaReal) << salida.substr(0, 300);
}

TEST(RelojDelSistema, LaExportacionEscribeLaFechaDeSourceDateEpoch) {
    // The fixed value reaches the written fecha attribute, formatted the same way as
    // kInstanteFijo.
    EntornoTemporal fijada("SOURCE_DATE_EPOCH", "1767349230");
    CarpetasExportacion carpetas;
    EscribirTablas(carpetas.trabajo(), EscuelaBase());
    ASSERT_EQ(carpetas.exportar(RelojDelSistema).desenlace, tt::Desenlace::Finalizado);
    const std::string salida = ReadFile(carpetas.salida());
    EXPECT_NE(salida.find("fecha=\"" + TextoFecha(kInstanteFijo) + "\""), std::string::npos) << salida;
}

} // namespace
