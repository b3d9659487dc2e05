/*
 * Checks which names and files the content readers accept, and how deep JSON text may nest. The
 * name checks work on strings alone, while the folder tests build a real tree with links, pipes
 * and an oversized file and read through it. Content reads refuse symbolic links at any step of
 * the path; plain text reads follow them but still insist on a regular file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/core/content_files.h"
#include "platform/core/json_depth.h"

namespace qv {
namespace {

TEST(ContentFilesTest, NamesThatLeaveTheContentFolderAreRefused) {
  struct Case {
    const char* name;
    bool inside;
  };
  // What counts is where the path ends up: "sounds/../../x" goes down one folder and up two, so it
  // leaves the root, while a "." step changes nothing.
  const Case cases[] = {
      {"sounds/pick_up.wav", true}, {"a/./b.json", true}, {"", false},
      {"/etc/passwd", false},       {"../secret", false}, {"sounds/../../x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isContentRelative(c.name), c.inside);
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

class ContentFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    base = std::filesystem::path(::testing::TempDir()) /
           ("content_files_" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    root = base / "content";
    std::filesystem::create_directories(root / "inner");
    std::ofstream(root / "inner" / "a.txt", std::ios::binary) << "abc\n";
    std::ofstream(base / "outside.txt", std::ios::binary) << "secret";
  }
  void TearDown() override { std::filesystem::remove_all(base); }

  std::filesystem::path base, root;
};

TEST_F(ContentFolderTest, ReadsRegularFilesBelowTheRootOnly) {
  std::filesystem::create_symlink(base / "outside.txt", root / "inner" / "link.txt");
  // This target lies inside the content folder, yet the link is refused like the one that leads
  // out.
  std::filesystem::create_symlink("a.txt", root / "inner" / "near.txt");
  std::filesystem::create_directory_symlink(base, root / "up");
  std::filesystem::create_symlink("/dev/zero", root / "zero.wav");
  // Opening a pipe for reading normally blocks until a writer comes, so a reader that did not
  // check the file type first could hang here.
  ASSERT_EQ(::mkfifo((root / "fifo.wav").c_str(), 0600), 0);
  std::ofstream(root / "big.bin", std::ios::binary) << std::string(100, 'x');

  struct Case {
    const char* name;
    const char* why;  // null: read
  };
  const Case cases[] = {
      {"inner/a.txt", nullptr},
      {"./inner/a.txt", nullptr},
      {"../outside.txt", "not a path inside the content folder"},
      {"inner/link.txt", "a symbolic link"},
      {"inner/near.txt", "a symbolic link"},
      {"up/outside.txt", "the folder \"up\" is a symbolic link"},
      {"zero.wav", "a symbolic link"},
      {"fifo.wav", "not a regular file"},
      {"inner", "not a regular file"},
      {"big.bin", "larger than 64 bytes"},
      {"missing.txt", "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with old text so that a failed read is seen to empty the output, not leave it as it
    // was.
    std::string text = "stale", why;
    bool ok = readContentFile(root, c.name, text, &why, 64);
    EXPECT_EQ(ok, c.why == nullptr);
    if (c.why) {
      EXPECT_EQ(why, c.why);
      EXPECT_TRUE(text.empty());
    } else {
      EXPECT_EQ(text, "abc\n");
    }
  }
}

TEST_F(ContentFolderTest, AFileNamedOutsideContentIsReadIfItIsARegularOne) {
  std::string text;
  // Unlike a content read, this one follows the link to the file outside.
  std::filesystem::create_symlink(base / "outside.txt", base / "named.txt");
  ASSERT_TRUE(readTextFile(base / "named.txt", text));
  EXPECT_EQ(text, "secret");
  ASSERT_EQ(::mkfifo((base / "fifo.txt").c_str(), 0600), 0);
  EXPECT_FALSE(readTextFile(base / "fifo.txt", text)) << "and does not wait for a writer";
  EXPECT_FALSE(readTextFile(root, text)) << "a folder is not a file";
}

TEST(JsonDepthTest, CountsBracketsOutsideStrings) {
  struct Case {
    std::string text;
    bool within;
  };
  // The limit is 4. The first text nests object, array, object, array and just fits; five arrays
  // do not. Brackets inside strings do not count, even after an escaped quote, and surplus closing
  // brackets at the start are no failure.
  const Case cases[] = {
      {R"({"a": [1, {"b": []}]})", true},
      {R"([[[[[1]]]]])", false},
      {R"({"s": "[[[[[[[[", "t": "\"[[[[[["})", true},
      {std::string(100000, '['), false},
      {"]]]]" + std::string(3, '['), true},
  };
  for (const Case& c : cases) {
    // Cut short because one case is 100000 characters long.
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(jsonDepthWithin(c.text, 4), c.within);
  }
}

}  // namespace
}  // namespace qv
