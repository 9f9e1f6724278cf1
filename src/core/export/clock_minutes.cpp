/*
 * Turns clock text such as "9:30" or "09:30" into minutes since midnight.
 */
#include "export/clock_minutes.hpp"

#include "text/clipper.hpp"
#include "text/integer_conversion.hpp"

namespace tt::exporter {

std::int64_t MinutosDelReloj(const std::string& hora) {
    // A four-character time gains a leading zero, so "9:30" becomes "09:30" and gives 9 * 60 + 30
    // = 570.
    const std::string completa = hora.size() < 5 ? "0" + hora : hora;
    return std::int64_t{text::ParseInteger(text::Left(completa, 2))} * 60 +
           text::ParseInteger(text::Right(completa, 2));
}

} // namespace tt::exporter
