#pragma once
// What the browser build's standard library (libc++ 13) lacks of C++20 and
// the game uses: std::bit_cast and std::from_chars for floating point. The
// build includes this header ahead of every source; elsewhere it is empty.
#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

namespace lc_compat {
// strtod reads more than from_chars accepts (blanks, a '+' sign, hex, "inf"
// and "nan" words, a leading '0x'): those are refused before it runs, so the
// game reads the same numbers in both builds. The C locale of a WebAssembly
// program never changes, so the decimal point is always '.'.
template <class T>
from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool digitOrPoint = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
    const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (!digitOrPoint || hex) return {first, errc::invalid_argument};
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const T parsed = is_same_v<T, float> ? strtof(text.c_str(), &end) : static_cast<T>(strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}
}  // namespace lc_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return lc_compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return lc_compat::FloatFromChars(first, last, value);
}

}  // namespace std
#endif
