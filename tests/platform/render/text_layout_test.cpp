#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "platform/render/font_face.h"

namespace qv {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  FontFace face;
  TextLayout layout;

  void SetUp() override {
    std::string error;
    if (!face.open({}, error))
      GTEST_SKIP() << "no CJK font: " << error;
  }
  float width(std::string_view s, int px) {
    layoutText(face, s, 0, 0, px, layout);
    return layout.lines[0].width;
  }
  std::vector<std::string> lines(std::string_view s, float w, float h, int px) {
    layoutText(face, s, w, h, px, layout);
    std::vector<std::string> out;
    for (int l = 0; l < layout.lineCount; ++l) {
      const TextLine& line = layout.lines[std::size_t(l)];
      out.emplace_back(s.substr(line.begin, line.end - line.begin));
    }
    return out;
  }
};

TEST_F(TextLayoutTest, LatinWrapsAtSpacesAndChineseBetweenCharacters) {
  const int px = 40;
  const float tall = 1000;
  using Lines = std::vector<std::string>;
  // Wide enough for "Back to the save" and not for the whole line.
  float box = width("Back to the save", px) + 2;
  EXPECT_EQ(lines("Back to the save point", box, tall, px), (Lines{"Back to the save", "point"}));
  EXPECT_EQ(layout.pixelSize, px);
  EXPECT_EQ(lines("a\nb", 0, 0, px), (Lines{"a", "b"}));

  // Room for four characters: the comma would open the second line, so it
  // takes the character before it along.
  float four = width("你的头在", px) + 1;
  EXPECT_EQ(lines("你的头在，嗡嗡", four, tall, px), (Lines{"你的头", "在，嗡嗡"}));
  EXPECT_EQ(lines("找到离开这里的路", four, tall, px), (Lines{"找到离开", "这里的路"}));
  // A Chinese line that fits is drawn as it is, at its own size.
  EXPECT_EQ(lines("喝杏仁水", four, tall, px), (Lines{"喝杏仁水"}));
  EXPECT_EQ(layout.pixelSize, px);
  EXPECT_TRUE(layout.fits);
}

TEST_F(TextLayoutTest, ATextThatDoesNotFitShrinksBeforeAWordIsCut) {
  const int px = 60;
  using Lines = std::vector<std::string>;
  // "Backpack" is a little too wide: smaller, on one line.
  float box = width("Backpack", px) * 0.8f;
  EXPECT_EQ(lines("Backpack", box, 200, px), (Lines{"Backpack"}));
  EXPECT_LT(layout.pixelSize, px);
  EXPECT_GE(layout.pixelSize, int(px * kSmallestTextShare));
  EXPECT_TRUE(layout.fits);
  EXPECT_FALSE(layout.brokeWord);

  // Three lines in a box two lines tall: smaller until they fit.
  float oneWord = width("Drink", px) + 2;
  layoutText(face, "Drink Drink Drink", oneWord, face.lineHeight(px) * 2, px, layout);
  EXPECT_LT(layout.pixelSize, px);
  EXPECT_TRUE(layout.fits);

  // Even at the floor too wide: only now is the word cut.
  float third = width("Backpack", px) / 3;
  layoutText(face, "Backpack", third, 0, px, layout);
  EXPECT_EQ(layout.pixelSize, int(std::ceil(px * kSmallestTextShare)));
  EXPECT_TRUE(layout.brokeWord);
  EXPECT_GT(layout.lineCount, 1);
}

}  // namespace
}  // namespace qv
