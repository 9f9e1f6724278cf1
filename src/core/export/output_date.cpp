/*
 * Supplies the instant stamped into the output and the text shown for it. RelojDelSistema returns
 * the current time, marked as local, unless SOURCE_DATE_EPOCH is set. In that case it reads the
 * variable as UTC seconds and throws tt::Error when the value is not valid. TextoFecha breaks the
 * instant into calendar parts, in UTC or local time as the instant's flag says, then joins the
 * platform's user-format date and time with a space.
 */
#include "export/output_date.hpp"

#include "error.hpp"
#include "platform/environment.hpp"
#include "platform/local_time.hpp"

#include <charconv>
#include <ctime>
#include <optional>
#include <string_view>

namespace tt::exporter {

namespace {

constexpr const char* kVariableFecha = "SOURCE_DATE_EPOCH";
// 9999-12-31 23:59:59 UTC: four-digit years only.
constexpr long long kUltimoSegundo = 253402300799LL;

// Seconds since 1970-01-01 UTC, written in decimal digits and nothing else.
std::optional<std::time_t> SegundosDeEpoca(std::string_view texto) {
    // Only decimal digits are accepted, so a sign, a space or an empty value is refused before
    // from_chars runs.
    if (texto.empty() || texto.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long segundos = 0;
    const auto leido = std::from_chars(texto.data(), texto.data() + texto.size(), segundos);
    // A value too big for long long, or past 253402300799 (for example 253402300800), gives
    // nullopt.
    if (leido.ec != std::errc() || segundos > kUltimoSegundo) return std::nullopt;
    return static_cast<std::time_t>(segundos);
}

std::tm Desglosar(const Instante& instante) {
    const std::optional<std::tm> partes = instante.utc ? platform::UtcTime(instante.segundos)
                                                       : platform::LocalTime(instante.segundos);
    if (!partes)
        throw Error("No se puede expresar como fecha el instante " +
                    std::to_string(static_cast<long long>(instante.segundos)) + ".");
    return *partes;
}

} // namespace

Instante RelojDelSistema() {
    const std::optional<std::string> fijada = platform::EnvironmentVariable(kVariableFecha);
    // With the variable unset, the clock gives the current time, marked local.
    if (!fijada) return Instante{std::time(nullptr), false};
    const std::optional<std::time_t> segundos = SegundosDeEpoca(*fijada);
    if (!segundos)
        throw Error(std::string("La variable de entorno ") + kVariableFecha + " vale '" + *fijada +
                    "', que no es una fecha v\xC3\xA1lida: debe ser un n\xC3\xBAmero entero de segundos "
                    "desde el 1 de enero de 1970 (UTC), hasta el a\xC3\xB1o 9999.");
    return Instante{*segundos, true};
}

std::string TextoFecha(const Instante& instante) {
    const std::tm partes = Desglosar(instante);
    return platform::FormatUserDate(partes) + " " + platform::FormatUserTime(partes);
}

} // namespace tt::exporter
