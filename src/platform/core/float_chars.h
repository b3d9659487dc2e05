#pragma once
// Shortest round-trip float text and its reading, as <charconv> gives them,
// with a fallback for C++ libraries whose <charconv> has no floating-point
// forms (the browser build's).

#include <charconv>

namespace qv {

// std::to_chars(first, last, value): the fewest digits that read back as
// `value`, fixed or scientific, whichever is shorter.
std::to_chars_result floatToChars(char* first, char* last, float value);

// std::from_chars(first, last, value) in the general format: no leading
// space or '+', no hex prefix; "inf" and "nan" read.
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);

namespace detail {
// The fallbacks themselves, built everywhere so they are tested against the
// library's own forms where those exist.
std::to_chars_result floatToCharsFallback(char* first, char* last, float value);
std::from_chars_result floatFromCharsFallback(const char* first, const char* last, float& value);
}  // namespace detail

}  // namespace qv
