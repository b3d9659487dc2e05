/*
 * Converts floats to and from text, through <charconv> where the library has floating-point forms
 * and otherwise through snprintf and strtof. Writing searches for the shortest digits that read
 * back equal, lays them out both as fixed and as scientific, and copies the shorter into the
 * caller's range. Reading screens out prefixes strtof would accept, then maps its stopping point
 * back to the caller's text.
 */
#include "platform/core/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv {

std::to_chars_result floatToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  return detail::floatToCharsFallback(first, last, value);
#endif
}

std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  return detail::floatFromCharsFallback(first, last, value);
#endif
}

namespace detail {

namespace {

std::to_chars_result put(char* first, char* last, const char* text, std::size_t n) {
  // The size is checked before anything is copied, so on value_too_large the caller's buffer is
  // left untouched.
  if (std::size_t(last - first) < n)
    return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

}  // namespace

std::to_chars_result floatToCharsFallback(char* first, char* last, float value) {
  if (std::isnan(value))
    return std::signbit(value) ? put(first, last, "-nan", 4) : put(first, last, "nan", 3);
  if (std::isinf(value))
    return value < 0 ? put(first, last, "-inf", 4) : put(first, last, "inf", 3);
  char out[64];
  std::size_t n = 0;
  // signbit also catches negative zero, which is written "-0" and so keeps its sign when read
  // back.
  if (std::signbit(value))
    out[n++] = '-';
  if (value == 0) {
    out[n++] = '0';
    return put(first, last, out, n);
  }
  // The fewest significant digits that read back as the same float; nine
  // always do.
  char sci[32];
  // Precision counts the digits after the point, so 0 to 8 means one to nine significant digits.
  // 0.1f already matches at precision 0, as "1e-01".
  for (int precision = 0; precision < 9; ++precision) {
    std::snprintf(sci, sizeof sci, "%.*e", precision, double(std::fabs(value)));
    if (std::strtof(sci, nullptr) == std::fabs(value))
      break;
  }
  // sci is "d[.ddd]e±XX": its digits and its exponent.
  char digits[16];
  int count = 0;
  const char* p = sci;
  for (; *p != 'e'; ++p)
    if (*p != '.')
      digits[count++] = *p;
  int exponent = std::atoi(p + 1);
  while (count > 1 && digits[count - 1] == '0')
    --count;

  char fixed[64];
  std::size_t f = 0;
  // For 0.001f the digits are "1" and the exponent is -3: the loop adds two zeros, giving "0.001".
  if (exponent < 0) {
    fixed[f++] = '0';
    fixed[f++] = '.';
    for (int i = -1; i > exponent; --i)
      fixed[f++] = '0';
    for (int i = 0; i < count; ++i)
      fixed[f++] = digits[i];
  } else if (exponent >= count - 1) {
    // A whole number is written with all its digits, as printf's %f would.
    f = std::size_t(std::snprintf(fixed, sizeof fixed, "%.0f", double(std::fabs(value))));
  } else {
    // The point goes in after exponent + 1 digits: 12.5 has digits "125" and exponent 1, so it
    // lands before the third digit.
    for (int i = 0; i < count; ++i) {
      if (i == exponent + 1)
        fixed[f++] = '.';
      fixed[f++] = digits[i];
    }
  }
  char scientific[32];
  std::size_t s = 0;
  scientific[s++] = digits[0];
  if (count > 1) {
    scientific[s++] = '.';
    for (int i = 1; i < count; ++i)
      scientific[s++] = digits[i];
  }
  // The exponent has a sign and at least two digits, as in "1e+10".
  s += std::size_t(std::snprintf(scientific + s, sizeof scientific - s, "e%c%02d",
                                 exponent < 0 ? '-' : '+', std::abs(exponent)));
  // Fixed wins a tie.
  const char* shorter = f <= s ? fixed : scientific;
  // 0.001 ties at five characters with "1e-03" and stays fixed; 0.0001 takes six against five and
  // becomes "1e-04".
  std::size_t length = f <= s ? f : s;
  std::memcpy(out + n, shorter, length);
  return put(first, last, out, n + length);
}

std::from_chars_result floatFromCharsFallback(const char* first, const char* last, float& value) {
  // strtof reads more than the general format allows: leading space, '+',
  // hex; those are refused before it sees them.
  const char* p = first;
  if (p < last && *p == '-')
    ++p;
  if (p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n')
    return {first, std::errc::invalid_argument};
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // "0x1" reads as the 0 before the x, as the general format does.
    value = *first == '-' ? -0.0f : 0.0f;
    return {p + 1, std::errc()};
  }
  // strtof needs a terminating null, which the caller's range need not have, so the text is read
  // from a copy.
  char buf[128];
  std::size_t n = std::size_t(last - first);
  if (n >= sizeof buf)
    n = sizeof buf - 1;
  std::memcpy(buf, first, n);
  buf[n] = '\0';
  char* end = nullptr;
  errno = 0;
  float read = std::strtof(buf, &end);
  if (end == buf)
    return {first, std::errc::invalid_argument};
  const char* stop = first + (end - buf);
  // ERANGE alone is not enough to refuse: strtof may also set it for a subnormal result, which is
  // still a usable value. On overflow or underflow to zero, `value` keeps what it held.
  if (errno == ERANGE && (std::isinf(read) || read == 0))
    return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc()};
}

}  // namespace detail

}  // namespace qv
