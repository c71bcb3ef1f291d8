// Tests of the conversions between code page 437 and UTF-8.
#include "storage/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace diduv {
namespace {

TEST(Cp437Test, EveryByteRoundTrips) {
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp437ToUtf8(all);
  EXPECT_EQ(Utf8ToCp437(utf8), all);
  // 128 ASCII bytes, then letters of two bytes and symbols of three.
  EXPECT_GT(utf8.size(), 256u + 128u);
  // The size check above needs more than 384 because two bytes for each upper character would give
  // exactly that. This loop checks the single-character functions on their own, apart from the
  // string conversions.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(CodePointToCp437(Cp437ToCodePoint(b)), b) << b;
}

TEST(Cp437Test, KnownGlyphs) {
  struct Row {
    unsigned char byte;
    const char* utf8;
  } rows[] = {
      {0x81, "\u00FC"}, {0x9A, "\u00DC"}, {0xE1, "\u00DF"}, {0x9B, "\u00A2"},
      {0xB0, "\u2591"}, {0xC9, "\u2554"}, {0xF8, "\u00B0"}, {0xFF, "\u00A0"},
      {0x80, "\u00C7"}, {0xA5, "\u00D1"}, {0x41, "A"},      {0x7F, "\x7F"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.byte);
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(r.byte))), r.utf8);
    EXPECT_EQ(Utf8ToCp437(r.utf8), std::string(1, static_cast<char>(r.byte)));
  }
}

TEST(Cp437Test, ControlCharactersSurvive) {
  // The length is given because the text holds a NUL, at which a plain C string would end after 12
  // characters.
  const std::string text("Hops:\r\n\t2 oz\0end", 16);
  EXPECT_EQ(Cp437ToUtf8(text), text);
  EXPECT_EQ(Utf8ToCp437(text), text);
}

// Invalid input costs one "?" per byte, not per sequence: the cut "\xE2\x82" gives two. A valid
// byte after a bad lead is kept, as the "(" of "\xC3\x28" shows. "\x80" and "a" are separate
// literals because the hex escape would otherwise take in the "a".
TEST(Cp437Test, WhatTheCodePageLacksBecomesAQuestionMark) {
  struct Row {
    const char* name;
    std::string utf8;
    std::string want;
  } rows[] = {
      {"euro sign", "5 \u20AC", "5 ?"},
      {"two CJK", "\u65E5\u672C", "??"},
      {"emoji", "\U0001F37A beer", "? beer"},
      {"truncated", "\xC3", "?"},
      {"bad continuation", "\xC3\x28", "?("},
      {"stray continuation",
       "\x80"
       "a",
       "?a"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"invalid lead", "\xFF", "?"},
      {"umlaut then cut", "M\xC3\xA4rz\xE2\x82", "M\x84rz??"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Utf8ToCp437(r.utf8), r.want);
  }
  EXPECT_EQ(CodePointToCp437(0x20AC), -1);
}

}  // namespace
}  // namespace diduv
