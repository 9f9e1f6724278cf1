/*
 * Produces the program's instant and turns it into calendar parts and text. RelojDelSistema reads
 * SOURCE_DATE_EPOCH through SegundosDeEpoca; when the value is unreadable it falls back to the
 * system clock and flags the instant, which AvisoDelReloj then reports. PartesDelCalendario
 * chooses UTC or local time by the instant's flag, FechaHoraDe turns those parts into a full year
 * and a one-based month, and TextoFechaHora formats the result.
 */
#include "reloj.hpp"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "error.hpp"
#include "platform/environment.hpp"
#include "platform/local_time.hpp"

namespace tt {

namespace {

constexpr const char* kVariableFecha = "SOURCE_DATE_EPOCH";
// 9999-12-31 23:59:59 UTC: four-digit years only.
constexpr long long kUltimoSegundo = 253402300799LL;

// Seconds since 1970-01-01 UTC, written in decimal digits and nothing else.
std::optional<std::time_t> SegundosDeEpoca(std::string_view texto) {
    // Only digits pass, so a sign, a blank or an empty value is refused here: "-5" and " 10" both
    // give nullopt.
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long segundos = 0;
    const auto leido = std::from_chars(texto.data(), texto.data() + texto.size(), segundos);
    // A run of digits too long for long long makes from_chars report result_out_of_range, and that
    // value is refused just like one past the last second.
    if (leido.ec != std::errc() || segundos > kUltimoSegundo) return std::nullopt;
    return static_cast<std::time_t>(segundos);
}

} // namespace

Instante RelojDelSistema() {
    const std::optional<std::string> fijada = platform::EnvironmentVariable(kVariableFecha);
    if (!fijada) return Instante{std::time(nullptr), false};
    const std::optional<std::time_t> segundos = SegundosDeEpoca(*fijada);
    // A date for reproducible output is no reason to stop a run that would
    // otherwise finish: the real date will do, and the user hears why.
    if (!segundos) return Instante{std::time(nullptr), false, true};
    return Instante{*segundos, true};
}

std::optional<std::string> AvisoDelReloj(const Instante& instante) {
    if (!instante.fijadaIlegible) return std::nullopt;
    // The variable is read again here; value_or covers the case where it no longer exists.
    std::string valor = platform::EnvironmentVariable(kVariableFecha).value_or("");
    // The warning is one line, whatever the variable holds.
    for (char& c : valor)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return std::string("La variable de entorno ") + kVariableFecha + " vale '" + valor +
           "', que no es una fecha válida (debe ser un número entero de segundos desde el 1 de enero de 1970, "
           "UTC, hasta el año 9999): se ha usado la fecha y la hora del reloj del equipo.";
}

std::tm PartesDelCalendario(const Instante& instante) {
    const std::optional<std::tm> partes = instante.utc ? platform::UtcTime(instante.segundos)
                                                       : platform::LocalTime(instante.segundos);
    if (!partes)
        throw Error("No se puede expresar como fecha el instante " +
                    std::to_string(static_cast<long long>(instante.segundos)) + ".");
    return *partes;
}

FechaHora FechaHoraDe(const Instante& instante) {
    const std::tm partes = PartesDelCalendario(instante);
    // struct tm counts years from 1900 and months from 0, so adding 1900 and 1 gives the full year
    // and a month from 1 to 12.
    return FechaHora{partes.tm_year + 1900, partes.tm_mon + 1, partes.tm_mday,
                     partes.tm_hour,        partes.tm_min,     partes.tm_sec};
}

std::string TextoFechaHora(const FechaHora& m) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d:%02d", m.dia, m.mes, m.anno, m.hora,
                  m.minuto, m.segundo);
    return texto;
}

} // namespace tt
