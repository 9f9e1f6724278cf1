/*
 * Checks that UtcTime splits a time_t into calendar fields across the range it accepts, and on
 * Windows that FormatUserDate and FormatUserTime follow the short-date and long-time patterns set
 * in the regional settings. Partes turns a tm into one line of text so that a failure shows every
 * field at once. On Windows each formats case installs its patterns through FormatosRegionales
 * only for that loop pass.
 */
#include "platform/local_time.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#ifdef _WIN32
#include "support/regional_formats.hpp"
#endif

namespace {

using namespace tt::platform;

// 2026-01-02 09:05:07 UTC, a Friday.
constexpr std::time_t kInstante = 1767344707;

// tm_year counts from 1900 and tm_mon from 0, so both are shifted back. tm_wday counts from 0 for
// Sunday. The 64-character buffer fits this line for any four-digit year.
std::string Partes(const std::tm& t) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d %02d:%02d:%02d dia %d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday);
    return texto;
}

TEST(LocalTime, PartesEnUtc) {
    struct Caso {
        std::time_t instante;
        const char* partes;
    };
    for (const Caso& caso : {Caso{0, "1970-01-01 00:00:00 dia 4"}, Caso{kInstante, "2026-01-02 09:05:07 dia 5"},
                             Caso{253402300799, "9999-12-31 23:59:59 dia 5"}}) {
        const auto partes = UtcTime(caso.instante);
        ASSERT_TRUE(partes.has_value()) << caso.instante;
        EXPECT_EQ(Partes(*partes), caso.partes);
    }
    // The cases above mark the accepted range. -1, and one second past the last case, both give no
    // value.
    EXPECT_FALSE(UtcTime(-1).has_value());
    EXPECT_FALSE(UtcTime(253402300800).has_value()) << "years of five digits";
}

#ifdef _WIN32
// The formats the user chose in the regional settings, whatever they are.
// (Elsewhere they are fixed, and TextoFecha's tests hold them.)
TEST(LocalTime, FormatosDeLaConfiguracionRegional) {
    struct Caso {
        const char* fechaCorta;
        const char* horaLarga;
        const char* fecha;
        const char* hora;
    };
    // kInstante is split once, and that split is formatted under each pattern. Text in single
    // quotes, such as ' h ', is copied as it stands.
    const std::tm partes = *UtcTime(kInstante);
    for (const Caso& caso : {Caso{"dd/MM/yyyy", "HH:mm:ss", "02/01/2026", "09:05:07"},
                             Caso{"yyyy-MM-dd", "H.mm.ss", "2026-01-02", "9.05.07"},
                             Caso{"d/M/yy", "H' h 'mm' min'", "2/1/26", "9 h 05 min"}}) {
        SCOPED_TRACE(caso.fechaCorta);
        tt::testing::FormatosRegionales formatos(caso.fechaCorta, caso.horaLarga);
        EXPECT_EQ(FormatUserDate(partes), caso.fecha);
        EXPECT_EQ(FormatUserTime(partes), caso.hora);
    }
}
#endif

} // namespace
