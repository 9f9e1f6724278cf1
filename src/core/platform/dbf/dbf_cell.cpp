/*
 * Reads and writes single DBF cells in place, given a Column and a pointer to the cell's bytes.
 * KindOf maps the field's type code to a storage kind, and every reader and writer switches on
 * that kind. Text, date and decimal kinds hold padded characters, while the level 7 kinds hold
 * binary values decoded by dbf_number's helpers. Readers convert across kinds, treating blank
 * cells as empty, 0 or false. Writers first refuse read-only codes, then route through each other
 * (PutText parses into PutInteger, PutFloat or PutBool), so the width and range checks live in one
 * place and throw Error naming the field and table.
 */
#include "platform/dbf/dbf_cell.hpp"

#include "error.hpp"
#include "text/codepage.hpp"
#include "platform/dbf/dbf_number.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace tt::dbf::detail {

namespace {

// First letters of text that means true or false ("S" as in "sí").
constexpr std::string_view kTrueLetters = "TtYySs";
// Consulted only when text is written into a logical field. Reading a text cell as bool needs only
// kTrueLetters, so any other first letter reads false.
constexpr std::string_view kFalseLetters = "FfNn";

enum class Kind {
    Text,    // C; memo block numbers (M, B, G) read the same way
    Date,    // D, YYYYMMDD
    Logical, // L
    Number,  // N, F: right-aligned decimal text
    Long,    // I, +: level 7 binary
    Double,  // O: level 7 binary
    Stamp,   // @: level 7 binary, milliseconds
};

Kind KindOf(char code) {
    switch (code) {
    case 'D': return Kind::Date;
    case 'L': return Kind::Logical;
    case 'N':
    case 'F': return Kind::Number;
    case 'I':
    case '+': return Kind::Long;
    case 'O': return Kind::Double;
    case '@': return Kind::Stamp;
    // Unknown codes, memo codes included, are trimmed and padded as characters.
    default: return Kind::Text;
    }
}

// Memo block numbers point into a memo file we do not keep, and a timestamp
// has no writer here.
bool IsReadOnly(char code) { return code == 'M' || code == 'B' || code == 'G' || code == '@'; }

// Every value read goes through these: plain loops, not a search per byte.
bool IsPadding(char c) { return c == ' ' || c == '\0'; }

// Strips trailing spaces and NULs; a cell that is all padding becomes empty.
std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsPadding(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimRight(text);
    while (!text.empty() && IsPadding(text.front())) text.remove_prefix(1);
    return text;
}

// The trimmed text of a cell holding text or decimal digits; a numeric field
// filled with '*' (a value that did not fit, written by another tool) is blank.
std::string_view NumberText(const Column& column, std::string_view cell) {
    // E.g. a width-5 N field holding "*****" yields empty, which the readers take as 0 or no
    // value; in C or D fields asterisks are kept as text.
    const std::string_view text = Trim(cell);
    if (KindOf(column.code) == Kind::Number && text.find_first_not_of('*') == std::string_view::npos)
        return {};
    return text;
}

// BlankCell fills binary kinds with zero bytes, and this is what recognizes them as holding no
// value.
bool IsNoValue(std::string_view cell) {
    return cell.find_first_not_of('\0') == std::string_view::npos;
}

// The value inside a message, which is UTF-8.
std::string Quoted(std::string_view ansi) { return "'" + text::Widen(ansi) + "'"; }

Error NotInteger(std::string_view text) {
    return Error(Quoted(text) + " no es un valor entero válido");
}

Error NotNumber(std::string_view text) {
    return Error(Quoted(text) + " no es un valor numérico válido");
}

std::string Where(const Column& column, const std::string& shownName) {
    return "el campo " + column.def.name + " de la tabla " + shownName;
}

Error TooWide(const Column& column, const std::string& shownName, const std::string& value) {
    return Error("El valor " + value + " no cabe en " + Where(column, shownName) + " (ancho " +
                 std::to_string(column.width) + ")");
}

Error Unfit(const Column& column, const std::string& shownName, std::string_view value,
            const std::string& what) {
    return Error(Quoted(value) + " no es " + what + " para " + Where(column, shownName));
}

std::optional<std::int64_t> RoundToWhole(double value) {
    // 2^63 is exactly representable; anything at or past it is not an int64.
    constexpr double kLimit = 9223372036854775808.0;
    // NaN, infinity and magnitudes at or past 2^63 give nothing. llround rounds halves away from
    // zero, so 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(value) || std::fabs(value) >= kLimit) return std::nullopt;
    return std::llround(value);
}

std::optional<std::int64_t> ExactWhole(double value) {
    // Only a value with no fractional part counts: 3.0 gives 3, but 3.5 gives nothing, where
    // RoundToWhole would give 4.
    if (!std::isfinite(value) || value != std::trunc(value)) return std::nullopt;
    return RoundToWhole(value);
}

bool IsValidDate(std::string_view text) {
    // Requires exactly eight digits before the calendar check. E.g. month 02 with day 30 fails,
    // and day 29 passes only in a leap year.
    if (text.size() != 8) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    const auto digits = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const std::chrono::year_month_day date{std::chrono::year{digits(0, 4)},
                                           std::chrono::month{static_cast<unsigned>(digits(4, 2))},
                                           std::chrono::day{static_cast<unsigned>(digits(6, 2))}};
    return date.ok();
}

// Right-aligned decimal text, as N and F fields keep it.
void PutNumberText(const Column& column, char* cell, const std::string& text,
                   const std::string& shownName) {
    // Overwide numbers throw rather than being cut, since a cut number would read as another
    // value. E.g. width 4 with "12345" throws, while "12" is stored as "  12".
    if (text.size() > column.width) throw TooWide(column, shownName, text);
    std::memset(cell, ' ', column.width - text.size());
    std::memcpy(cell + column.width - text.size(), text.data(), text.size());
}

// A number into a character or date field: never cut, unlike text.
void PutNumberAsText(const Column& column, char* cell, const std::string& text,
                     const std::string& shownName) {
    // The width check comes first because PutText would silently cut a Text cell to its width.
    if (text.size() > column.width) throw TooWide(column, shownName, text);
    PutText(column, cell, text, shownName);
}

void CheckWritable(const Column& column, const std::string& shownName) {
    // Memo pointers (M, B, G) and timestamps (@) throw here, before any byte of the cell changes.
    if (IsReadOnly(column.code))
        throw Error("No se puede modificar " + Where(column, shownName));
}

} // namespace

void BlankCell(const Column& column, char* cell) {
    const Kind kind = KindOf(column.code);
    const bool binary = kind == Kind::Long || kind == Kind::Double || kind == Kind::Stamp;
    // Binary kinds blank to zero bytes, which IsNoValue reads back as no value; all the others
    // blank to spaces, which the trims read as empty.
    std::memset(cell, binary ? '\0' : ' ', column.width);
}

std::string CellText(const Column& column, std::string_view cell) {
    switch (KindOf(column.code)) {
    // Leading spaces are kept; only trailing padding goes.
    case Kind::Text: return std::string(TrimRight(cell));
    case Kind::Date:
    case Kind::Number: return std::string(NumberText(column, cell));
    case Kind::Logical: {
        // Only the first byte is read; anything other than the listed letters, such as a blank,
        // gives empty rather than "F".
        const char flag = cell[0];
        if (flag == 'T' || flag == 't' || flag == 'Y' || flag == 'y') return "T";
        if (flag == 'F' || flag == 'f' || flag == 'N' || flag == 'n') return "F";
        return "";
    }
    case Kind::Long: return IsNoValue(cell) ? "" : WholeText(DecodeLong(cell.data()));
    case Kind::Double: return IsNoValue(cell) ? "" : ShortestText(DecodeOrderedDouble(cell.data()));
    case Kind::Stamp: {
        if (IsNoValue(cell)) return "";
        const double stamp = DecodeTimestamp(cell.data());
        // Any finite stamp under 2^63 rounds, so it prints in whole milliseconds; only NaN,
        // infinity or a huge value falls back to ShortestText.
        const auto whole = RoundToWhole(stamp);
        return whole ? WholeText(*whole) : ShortestText(stamp);
    }
    }
    return "";
}

std::int64_t CellInteger(const Column& column, std::string_view cell) {
    switch (KindOf(column.code)) {
    case Kind::Text:
    case Kind::Date:
    case Kind::Number: {
        const std::string_view text = NumberText(column, cell);
        // A blank or "*"-filled cell reads as 0 rather than failing.
        if (text.empty()) return 0;
        // A field declared Float has its decimal text rounded, e.g. "12.6" gives 13. For any other
        // declared type, ParseWhole must accept the text or NotInteger is thrown.
        if (column.def.type == FieldType::Float) {
            const auto value = ParseDecimal(text);
            const auto whole = value ? RoundToWhole(*value) : std::nullopt;
            if (!whole) throw NotInteger(text);
            return *whole;
        }
        const auto value = ParseWhole(text);
        if (!value) throw NotInteger(text);
        return *value;
    }
    case Kind::Logical: return CellBool(column, cell) ? 1 : 0;
    case Kind::Long: return IsNoValue(cell) ? 0 : DecodeLong(cell.data());
    case Kind::Double:
    case Kind::Stamp: {
        // Zero bytes read as 0; otherwise the decoded double is rounded, and a non-finite or
        // out-of-range value throws.
        if (IsNoValue(cell)) return 0;
        const double value = CellFloat(column, cell);
        const auto whole = RoundToWhole(value);
        if (!whole) throw NotInteger(ShortestText(value));
        return *whole;
    }
    }
    return 0;
}

double CellFloat(const Column& column, std::string_view cell) {
    switch (KindOf(column.code)) {
    case Kind::Text:
    case Kind::Date:
    case Kind::Number: {
        const std::string_view text = NumberText(column, cell);
        if (text.empty()) return 0;
        const auto value = ParseDecimal(text);
        if (!value) throw NotNumber(text);
        return *value;
    }
    case Kind::Logical: return CellBool(column, cell) ? 1 : 0;
    case Kind::Long: return IsNoValue(cell) ? 0 : DecodeLong(cell.data());
    case Kind::Double: return IsNoValue(cell) ? 0 : DecodeOrderedDouble(cell.data());
    case Kind::Stamp: return IsNoValue(cell) ? 0 : DecodeTimestamp(cell.data());
    }
    return 0;
}

bool CellBool(const Column& column, std::string_view cell) {
    switch (KindOf(column.code)) {
    // Only a stored T, t, Y or y counts as true.
    case Kind::Logical: return CellText(column, cell) == "T";
    case Kind::Text:
    case Kind::Date: {
        // True when the first non-padding letter is in kTrueLetters, so "Sí" and "yes" read true.
        const std::string_view text = Trim(cell);
        return !text.empty() && kTrueLetters.find(text.front()) != std::string_view::npos;
    }
    // Numeric and binary kinds are true when nonzero, so a blank reads false. Malformed numeric
    // text throws from CellFloat.
    default: return CellFloat(column, cell) != 0;
    }
}

// Unlike CellInteger, never rounds: a logical cell, a zero-byte binary cell or a fractional value
// gives nothing, e.g. "12.6" in a Float field.
std::optional<std::int64_t> CellWholeNumber(const Column& column, std::string_view cell) {
    switch (KindOf(column.code)) {
    case Kind::Logical: return std::nullopt;
    case Kind::Long: return IsNoValue(cell) ? std::nullopt : std::optional<std::int64_t>(DecodeLong(cell.data()));
    case Kind::Double:
    case Kind::Stamp: return IsNoValue(cell) ? std::nullopt : ExactWhole(CellFloat(column, cell));
    case Kind::Text:
    case Kind::Date:
    case Kind::Number: {
        const std::string_view text = NumberText(column, cell);
        if (column.def.type == FieldType::Float) {
            const auto value = ParseDecimal(text);
            return value ? ExactWhole(*value) : std::nullopt;
        }
        return ParseWhole(text);
    }
    }
    return std::nullopt;
}

void PutText(const Column& column, char* cell, std::string_view value, const std::string& shownName) {
    CheckWritable(column, shownName);
    // Text is cut to the width without error and padded with spaces. E.g. "Horario" into width 4
    // stores "Hora".
    if (KindOf(column.code) == Kind::Text) {
        const std::size_t kept = std::min(value.size(), column.width);
        std::memcpy(cell, value.data(), kept);
        std::memset(cell + kept, ' ', column.width - kept);
        return;
    }
    const std::string_view trimmed = Trim(value);
    switch (KindOf(column.code)) {
    case Kind::Date:
        // For every non-text kind, empty input blanks the cell instead of failing.
        if (trimmed.empty()) return BlankCell(column, cell);
        if (!IsValidDate(trimmed)) throw Unfit(column, shownName, trimmed, "una fecha válida (AAAAMMDD)");
        std::memcpy(cell, trimmed.data(), trimmed.size());
        return;
    case Kind::Logical:
        if (trimmed.empty()) return BlankCell(column, cell);
        // Only the first letter is judged, so "Sí", "yes" and "No" are all accepted; any other
        // first letter throws.
        if (kTrueLetters.find(trimmed.front()) != std::string_view::npos)
            return PutBool(column, cell, true, shownName);
        if (kFalseLetters.find(trimmed.front()) != std::string_view::npos)
            return PutBool(column, cell, false, shownName);
        throw Unfit(column, shownName, trimmed, "un valor lógico válido");
    default:
        if (trimmed.empty()) return BlankCell(column, cell);
        // The declared type decides the parse: Integer fields go through ParseWhole and
        // PutInteger, all others through ParseDecimal and PutFloat.
        if (column.def.type == FieldType::Integer) {
            const auto number = ParseWhole(trimmed);
            if (!number) throw Unfit(column, shownName, trimmed, "un valor entero válido");
            return PutInteger(column, cell, *number, shownName);
        }
        const auto number = ParseDecimal(trimmed);
        if (!number) throw Unfit(column, shownName, trimmed, "un valor numérico válido");
        return PutFloat(column, cell, *number, shownName);
    }
}

void PutInteger(const Column& column, char* cell, std::int64_t value, const std::string& shownName) {
    CheckWritable(column, shownName);
    switch (KindOf(column.code)) {
    case Kind::Number: {
        std::string text = WholeText(value);
        // Decimal places are written out as zeros. E.g. 7 into an N field of width 6 with 2
        // decimals becomes "  7.00".
        if (column.def.decimals > 0) text += "." + std::string(static_cast<std::size_t>(column.def.decimals), '0');
        return PutNumberText(column, cell, text, shownName);
    }
    case Kind::Long:
        // Long cells hold 32 bits, so values outside the int32 range throw rather than wrap.
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            throw TooWide(column, shownName, WholeText(value));
        return EncodeLong(static_cast<std::int32_t>(value), cell);
    case Kind::Double: return EncodeOrderedDouble(static_cast<double>(value), cell);
    case Kind::Logical: return PutBool(column, cell, value != 0, shownName);
    // Text and date fields get the digits as text, which throws when it does not fit.
    default: return PutNumberAsText(column, cell, WholeText(value), shownName);
    }
}

void PutFloat(const Column& column, char* cell, double value, const std::string& shownName) {
    CheckWritable(column, shownName);
    // NaN and infinity are refused before any kind can store them.
    if (!std::isfinite(value)) throw Unfit(column, shownName, ShortestText(value), "un número válido");
    switch (KindOf(column.code)) {
    case Kind::Number: {
        // Formatted with the field's declared decimal count, then checked against the width by
        // PutNumberText.
        const auto text = FixedText(value, column.def.decimals);
        return PutNumberText(column, cell, *text, shownName);
    }
    case Kind::Long: {
        // Rounds to the nearest whole number first, so 2.5 stores 3; PutInteger then applies the
        // int32 range check.
        const auto whole = RoundToWhole(value);
        if (!whole) throw TooWide(column, shownName, ShortestText(value));
        return PutInteger(column, cell, *whole, shownName);
    }
    case Kind::Double: return EncodeOrderedDouble(value, cell);
    case Kind::Logical: return PutBool(column, cell, value != 0, shownName);
    default: return PutNumberAsText(column, cell, ShortestText(value), shownName);
    }
}

void PutBool(const Column& column, char* cell, bool value, const std::string& shownName) {
    CheckWritable(column, shownName);
    switch (KindOf(column.code)) {
    case Kind::Logical: cell[0] = value ? 'T' : 'F'; return;
    case Kind::Text:
    // "T" or "F" goes through PutText, where a date field refuses it as not a valid date.
    case Kind::Date: return PutText(column, cell, value ? "T" : "F", shownName);
    // Numeric and binary kinds store 1 or 0.
    default: return PutInteger(column, cell, value ? 1 : 0, shownName);
    }
}

} // namespace tt::dbf::detail
