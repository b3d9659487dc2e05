/*
 * Holds the fallback float writer and reader against the standard library's std::to_chars and
 * std::from_chars. Writing is compared as text, over a table of chosen values and a long run of
 * random bit patterns, and reading by error code, stopping point and value. The library's answer
 * is the expected one throughout, so apart from the short-buffer case no expected results are
 * spelled out.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "platform/core/float_chars.h"

namespace qv {
namespace {

// The writer adds no terminating null, so the string is built from the range up to `end`.
std::string fallbackText(float value) {
  char buf[64];
  auto [end, ec] = detail::floatToCharsFallback(buf, buf + sizeof buf, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

std::string libraryText(float value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

// The browser build writes scene values and watch output through the
// fallback: it must print what the desktop prints, digit for digit.
TEST(FloatCharsTest, FallbackWritesWhatTheLibraryWrites) {
  // Without a format, the library takes the shorter of fixed and scientific notation, and fixed on
  // a tie: 0.001 stays "0.001", while 1e-4 becomes "1e-04".
  const float table[] = {0.0f,
                         -0.0f,
                         1.0f,
                         -1.0f,
                         0.1f,
                         0.001f,
                         1e-4f,
                         100.0f,
                         1e10f,
                         123456789.0f,
                         1.5e-7f,
                         3.4028235e38f,
                         1.17549435e-38f,
                         1e-45f,  // the smallest subnormal
                         2.5f,
                         16777216.0f,
                         0.3f,
                         1e7f,
                         1e15f,
                         12345.678f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  for (float v : table)
    EXPECT_EQ(fallbackText(v), libraryText(v)) << libraryText(v);
  // A fixed seed gives the same values on each run, so a mismatch can be reproduced.
  std::mt19937 rng(39);
  for (int i = 0; i < 20000; ++i) {
    // Random bits rather than random numbers, to spread over the exponents, both signs and the
    // subnormals.
    float v = std::bit_cast<float>(std::uint32_t(rng()));
    if (std::isnan(v))
      continue;
    // ASSERT stops at the first mismatch instead of reporting thousands.
    ASSERT_EQ(fallbackText(v), libraryText(v));
  }
}

// "0.125" needs five characters and the buffer has three. As with std::to_chars, a failure returns
// the end of the buffer.
TEST(FloatCharsTest, FallbackTooSmallBufferFails) {
  char buf[3];
  auto [end, ec] = detail::floatToCharsFallback(buf, buf + sizeof buf, 0.125f);
  EXPECT_EQ(ec, std::errc::value_too_large);
  EXPECT_EQ(end, buf + sizeof buf);
}

struct ReadCase {
  std::string_view text;
};

// What the reader accepts, where it stops and what it refuses, the same as
// the library's general format.
TEST(FloatCharsTest, FallbackReadsWhatTheLibraryReads) {
  // Some inputs are read only in part: "1e" gives 1 and stops at the 'e', and "0x1p3" gives 0 and
  // stops at the 'x'. Leading spaces and a plus sign are refused.
  const ReadCase cases[] = {{"1.5"},  {"-2.25 3"}, {"1e3x"}, {"  1"},   {"+1"},  {"0x1p3"},
                            {"-0x1"}, {"inf"},     {"-nan"}, {".5"},    {"5."},  {"e5"},
                            {""},     {"-"},       {"1e40"}, {"1e-50"}, {"abc"}, {"3.4028235e38"},
                            {"1e"},   {"1e+"},     {"0.1f"}};
  for (const ReadCase& c : cases) {
    const char* first = c.text.data();
    const char* last = first + c.text.size();
    // Both start at 7, a number no case contains, so a reader that reports success without storing
    // a value is caught.
    float mine = 7, theirs = 7;
    auto a = detail::floatFromCharsFallback(first, last, mine);
    auto b = std::from_chars(first, last, theirs);
    EXPECT_EQ(a.ec, b.ec) << c.text;
    EXPECT_EQ(a.ptr - first, b.ptr - first) << c.text;
    // Values count only on success, and NaN is left out because it never equals itself.
    if (b.ec == std::errc() && !std::isnan(theirs)) {
      EXPECT_EQ(mine, theirs) << c.text;
    }
  }
}

}  // namespace
}  // namespace qv
