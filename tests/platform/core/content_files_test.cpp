#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/content_files.h"

namespace qv {
namespace {

TEST(ContentFilesTest, NamesThatLeaveTheContentFolderAreRefused) {
  struct Case {
    const char* name;
    bool inside;
  };
  const Case cases[] = {
      {"sounds/pick_up.wav", true}, {"a/./b.json", true}, {"", false},
      {"/etc/passwd", false},       {"../secret", false}, {"sounds/../../x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isContentRelative(c.name), c.inside);
    EXPECT_EQ(contentPath("content", c.name).empty(), !c.inside);
  }
}

TEST(ContentFilesTest, APlainNameIsOneVisibleFileOfTheFolder) {
  struct Case {
    const char* name;
    bool plain;
  };
  const Case cases[] = {{"主线1", true},    {"level1", true},   {"", false},    {".", false},
                        {"..", false},      {".hidden", false}, {"a/b", false}, {"a\\b", false},
                        {"c:scene", false}, {"/abs", false}};
  for (const Case& c : cases)
    EXPECT_EQ(isPlainContentName(c.name), c.plain) << c.name;
}

TEST(ContentFilesTest, ReadsAWholeFileBelowTheRootOnly) {
  std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "content_files";
  std::filesystem::create_directories(root / "inner");
  std::ofstream(root / "inner" / "a.txt", std::ios::binary) << "abc\n";
  std::ofstream(root / "outside.txt", std::ios::binary) << "no";
  std::string text;
  ASSERT_TRUE(readContentFile(root / "inner", "a.txt", text));
  EXPECT_EQ(text, "abc\n");
  EXPECT_FALSE(readContentFile(root / "inner", "../outside.txt", text));
  EXPECT_FALSE(readContentFile(root / "inner", "missing.txt", text));
  EXPECT_FALSE(readContentFile(root, "inner", text)) << "a folder is not a file";
  ASSERT_TRUE(readTextFile(root / "outside.txt", text));
  EXPECT_EQ(text, "no");
}

}  // namespace
}  // namespace qv
