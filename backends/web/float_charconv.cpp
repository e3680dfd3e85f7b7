/*
 * Converts float and double to and from text on top of the C library: snprintf, strtof and strtod
 * do the rounding, while the code here chooses the digit count, lays the digits out and checks the
 * syntax. The std overloads hand over to shortest and parse; shortest writes no terminator, and
 * parse needs none in its input.
 */
#include "backends/web/float_charconv.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Parses at T's own precision: reading a double and narrowing it would round twice and could give
// a neighbouring float.
template <class T>
T read_back(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// Shortest round trip: the fewest significant digits whose scientific form reads back as
// `value`, then written plain or scientific, whichever is shorter (plain on a tie).
template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
    char text[64];
    if (std::isnan(value)) {
        std::strcpy(text, std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        std::strcpy(text, value < 0 ? "-inf" : "inf");
    } else {
        // 9 digits bring back any finite float and 17 any double, so the loop leaves that last
        // count untested.
        const int max_digits = sizeof(T) == sizeof(float) ? 9 : 17;
        int digits = 1;
        for (; digits < max_digits; ++digits) {
            std::snprintf(text, sizeof text, "%.*e", digits - 1, double(value));
            if (read_back<T>(text) == value) break;
        }
        // Needed when the loop runs out: text then still holds the try with one digit fewer.
        std::snprintf(text, sizeof text, "%.*e", digits - 1, double(value));
        // text: [-]d[.ddd]e(+|-)XX
        const std::string sci(text);
        const size_t e = sci.find('e');
        const bool negative = sci[0] == '-';
        std::string mantissa;
        for (size_t i = negative ? 1 : 0; i < e; ++i)
            if (sci[i] != '.') mantissa += sci[i];
        const int exponent = std::atoi(sci.c_str() + e + 1);
        std::string exp_text = std::to_string(std::abs(exponent));
        if (exp_text.size() < 2) exp_text.insert(0, "0");
        std::string scientific = (negative ? "-" : "") + mantissa.substr(0, 1) +
                                 (mantissa.size() > 1 ? "." + mantissa.substr(1) : "") + "e" +
                                 (exponent < 0 ? "-" : "+") + exp_text;
        std::string plain = negative ? "-" : "";
        const int point = exponent + 1;  // digits before the decimal point
        if (point <= 0) {
            // For 0.001 the mantissa is 1 and the exponent -3, so point is -2 and two zeros go in
            // after "0.".
            plain += "0." + std::string(size_t(-point), '0') + mantissa;
        } else if (size_t(point) >= mantissa.size()) {
            // A whole number: plain notation shows its exact digits, as printf's %.0f does.
            char whole[64];
            // The float 123456792 has the mantissa 12345679, which padded with a zero would read
            // 123456790. Huge values are cut to 63 characters here, still longer than their
            // scientific form, so the cut text is not chosen.
            std::snprintf(whole, sizeof whole, "%.0f", double(value));
            plain = whole;
        } else {
            plain += mantissa.substr(0, size_t(point)) + "." + mantissa.substr(size_t(point));
        }
        // 10000 ties with 1e+04 at five characters and stays plain; 100000 becomes 1e+05.
        const std::string& best = plain.size() <= scientific.size() ? plain : scientific;
        std::strcpy(text, best.c_str());
    }
    const size_t n = std::strlen(text);
    if (size_t(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc{}};
}

// The general format: an optional '-', digits with an optional point and exponent, or inf/nan;
// no leading space, '+' or hexadecimal.
template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // strtof and strtod would skip leading spaces and accept a '+', so the first character is
    // checked before they run.
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // "0x..." is a 0 followed by other text here.
    const size_t hex = text.find_first_of("xX");
    if (hex != std::string::npos) text.resize(hex);
    char* end = nullptr;
    // A successful conversion leaves errno as it was, so an old ERANGE must be cleared first.
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    // Reached only on success, so a failed call leaves the caller's value alone.
    value = parsed;
    return {stop, std::errc{}};
}

}  // namespace

namespace std {

to_chars_result to_chars(char* first, char* last, float value) { return shortest(first, last, value); }
to_chars_result to_chars(char* first, char* last, double value) { return shortest(first, last, value); }

from_chars_result from_chars(const char* first, const char* last, float& value, chars_format) {
    return parse(first, last, value);
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
    return parse(first, last, value);
}

}  // namespace std
