#include "export/output_date.hpp"

#include "platform/local_time.hpp"

namespace tt::exporter {

std::string TextoFecha(const Instante& instante) {
    const std::tm partes = PartesDelCalendario(instante);
    return platform::FormatUserDate(partes) + " " + platform::FormatUserTime(partes);
}

} // namespace tt::exporter
