#pragma once

// The keys of a production index's numeric tags. dBase IV keeps the value of
// an N field as twelve bytes of binary-coded decimal: the position of the
// decimal point, the sign and the number of digits, then the digits. It
// compares them as numbers, so the index orders them here by exact decimal
// value, never through a double.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tt::dbf::detail {

constexpr std::size_t kNumericKeyLength = 12;
constexpr std::size_t kNumericKeyDigits = 20; // ten bytes, two digits each

// A decimal number as sign, digits and the place of the point: the value is
// 0.d1d2d3... times ten to the power `exponent`. Zero has no digits.
struct DecimalValue {
    bool negative = false;
    int exponent = 0;   // 3 for 480, 0 for 0.5, -1 for 0.05
    std::string digits; // no leading or trailing zeros
};

// The value of a numeric field's trimmed text: an optional sign, digits with
// an optional point, an optional exponent, as the table engine reads them.
// Blank text is zero. Empty for anything else.
std::optional<DecimalValue> ReadDecimal(std::string_view text);

// Below zero when a < b, zero when equal, above zero when a > b.
int CompareDecimal(const DecimalValue& a, const DecimalValue& b);

using NumericKey = std::array<unsigned char, kNumericKeyLength>;

// Byte 0: 0x34 plus the exponent. Byte 1: four times the number of digits,
// plus one, with 0x80 added for a negative number. Bytes 2 to 11: the digits,
// two to a byte, the first one in the high half, zeros after the last one.
// Empty when the value needs more than 20 digits or an exponent the byte
// cannot hold.
std::optional<NumericKey> EncodeNumericKey(const DecimalValue& value);

} // namespace tt::dbf::detail
