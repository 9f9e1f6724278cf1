/*
 * Turns the trimmed text of a numeric field into an exact DecimalValue, orders two such values,
 * and packs one into the twelve-byte key of a numeric tag. ReadDecimal normalizes every value: no
 * leading or trailing zeros, and zero holds no digits. That normalization is what lets
 * CompareDecimal decide by sign, then exponent, then a plain comparison of digit strings.
 */
#include "platform/dbf/dbf_index_key.hpp"

#include <algorithm>

namespace tt::dbf::detail {

namespace {

constexpr int kExponentBias = 0x34;
// Far beyond any exponent a key can hold, and far from overflowing an int.
constexpr int kExponentLimit = 100000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// -1, 0 or 1 as the value is below, at or above zero.
int SignOf(const DecimalValue& value) {
    if (value.digits.empty()) return 0;
    return value.negative ? -1 : 1;
}

} // namespace

std::optional<DecimalValue> ReadDecimal(std::string_view text) {
    DecimalValue value;
    if (text.empty()) return value;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string digits;
    // Counts the digits before the point, leading zeros included. For "0.05" this gives digits
    // "005" and point 1; dropping the two leading zeros below makes the exponent -1 and the digits
    // "5".
    int point = 0; // digits before the point
    bool seenPoint = false;
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (IsDigit(c)) {
            digits += c;
            if (!seenPoint) ++point;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digits.empty()) return std::nullopt;
    if (at < text.size()) {
        if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
        if (at == text.size()) return std::nullopt;
        int exponent = 0;
        for (; at < text.size(); ++at) {
            if (!IsDigit(text[at])) return std::nullopt;
            // Clamping keeps text such as "1e9999999999" from overflowing the int;
            // EncodeNumericKey then refuses the huge exponent.
            exponent = std::min(exponent * 10 + (text[at] - '0'), kExponentLimit);
        }
        point += negativeExponent ? -exponent : exponent;
    }

    const std::size_t first = digits.find_first_not_of('0');
    // Any all-zero text, such as "-0.00", becomes the default value, so zero is never negative.
    if (first == std::string::npos) return value; // zero, whatever its sign
    const std::size_t last = digits.find_last_not_of('0');
    value.negative = negative;
    value.exponent = point - static_cast<int>(first);
    value.digits = digits.substr(first, last - first + 1);
    return value;
}

int CompareDecimal(const DecimalValue& a, const DecimalValue& b) {
    const int signA = SignOf(a);
    const int signB = SignOf(b);
    if (signA != signB) return signA < signB ? -1 : 1;
    if (signA == 0) return 0;
    int magnitude = 0;
    // With leading zeros removed, a larger exponent means a larger magnitude: 480 (exponent 3) is
    // above 0.5 (exponent 0).
    if (a.exponent != b.exponent) {
        magnitude = a.exponent < b.exponent ? -1 : 1;
    } else {
        // Without trailing zeros, a digit string that is a prefix of the
        // other one is the smaller value.
        const int order = a.digits.compare(b.digits);
        magnitude = order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    // Among negatives the larger magnitude is the smaller value, so -480 compares below -0.5.
    return signA < 0 ? -magnitude : magnitude;
}

// For 480 (digits "48", exponent 3), byte 0 is 0x37, byte 1 is 2*4+1 = 9 and byte 2 is 0x48. For
// -480, byte 1 is 0x89.
std::optional<NumericKey> EncodeNumericKey(const DecimalValue& value) {
    if (value.digits.size() > kNumericKeyDigits) return std::nullopt;
    const int biased = kExponentBias + value.exponent;
    if (biased < 0 || biased > 0xFF) return std::nullopt;
    NumericKey key{};
    key[0] = static_cast<unsigned char>(biased);
    key[1] = static_cast<unsigned char>((value.digits.size() * 4 + 1) | (value.negative ? 0x80 : 0));
    for (std::size_t i = 0; i < value.digits.size(); ++i) {
        const auto digit = static_cast<unsigned char>(value.digits[i] - '0');
        key[2 + i / 2] |= static_cast<unsigned char>(i % 2 == 0 ? digit << 4 : digit);
    }
    return key;
}

} // namespace tt::dbf::detail
