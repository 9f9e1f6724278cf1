#pragma once

// The runs' clock, passed in so that tests and scripts choose the instant.

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace tt {

// An instant, and whether it is shown in UTC rather than local time.
struct Instante {
    std::time_t segundos = 0;
    bool utc = false;
    // Taken from the system clock because SOURCE_DATE_EPOCH held something
    // that is not a date: the run says so (AvisoDelReloj).
    bool fijadaIlegible = false;
};

// The default reads the system clock (local time), or SOURCE_DATE_EPOCH when
// that variable is set (UTC, so that scripts and tests get the same output
// wherever they run). A SOURCE_DATE_EPOCH that is not a whole number of
// seconds up to the year 9999 does not stop a run: the system clock is read
// instead, and the instant says so.
using Reloj = std::function<Instante()>;
Instante RelojDelSistema();

// For an instant taken from the system clock because SOURCE_DATE_EPOCH could
// not be read, the warning line the user should read (Spanish, naming the
// value); otherwise nullopt.
std::optional<std::string> AvisoDelReloj(const Instante& instante);

struct FechaHora {
    int anno = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
};

// The instant on the calendar, in local time or UTC as it says. Throws
// tt::Error for an instant the calendar functions cannot express.
std::tm PartesDelCalendario(const Instante& instante);
FechaHora FechaHoraDe(const Instante& instante);

// "dd/mm/aaaa hh:mm:ss", the same whatever the user's regional settings.
std::string TextoFechaHora(const FechaHora& momento);

} // namespace tt
