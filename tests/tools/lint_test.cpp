// The linter refuses what the game refuses, names the file and line, and
// never crashes or blocks on what it reads.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test starts from a small content folder that passes, overwrites or adds files to bring in
// faults, then runs the linter as a separate process and searches its output for the expected
// messages.
class LintTest : public ::testing::Test {
 protected:
  LintTest() {
    std::string pattern = (fs::temp_directory_path() / "qv-lint-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the pattern has to be a writable
    // string.
    dir = ::mkdtemp(pattern.data());
    write("project.json",
          R"({"layers": ["Default", "", "IgnoreRaycast"], "tags": ["Untagged", "MainCamera"]})");
    write("build.json", R"({"scenes": ["a"]})");
    write("scenes/a.json", "{\"scene\": \"a\", \"objects\": [\n  {\"name\": \"o\"}\n]}");
  }
  // Removes symbolic links themselves and not what they point to, so a link to a device outside
  // the folder is harmless here.
  ~LintTest() override { fs::remove_all(dir); }

  // Replaces a file that exists already. Binary mode keeps the line breaks as given, which the
  // expected line numbers rely on, and the temporary stream closes at the end of its statement,
  // before the linter can run.
  void write(const std::string& name, const std::string& text) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << text;
  }

  // The linter's exit code and what it printed.
  int lint(std::string& out) {
    // 2>&1 folds the error stream into the pipe, so out holds both streams. The quotes keep a
    // folder path with spaces as one argument.
    std::string command =
        std::string(QV_EMULATOR) + " " + QV_LINT + " --content '" + dir.string() + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    out.clear();
    // Reads to the end before pclose, so a linter with much to say does not stall on a full pipe.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
      out.append(buffer, n);
    int status = ::pclose(pipe);
    // A process ended by a signal has no exit code; -1 stands for it and matches neither the 0 nor
    // the 1 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(LintTest, ACleanFolderPasses) {
  std::string out;
  EXPECT_EQ(lint(out), 0) << out;
}

TEST_F(LintTest, ProjectAndBuildListFaultsAreReported) {
  write("project.json", R"({"fixedTimestep": 1e-30})");
  write("build.json", R"({"scenes": []})");
  std::string out;
  EXPECT_EQ(lint(out), 1);
  EXPECT_NE(out.find("/project.json:1: fixedTimestep: the physics step must lie between"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("/build.json:1: scenes: the build list names no scene"), std::string::npos);
}

TEST_F(LintTest, SceneAssetAndPrefabFaultsAreReportedWithTheirPlace) {
  // 1e300 is a well-formed JSON number but far beyond the range of a float, about 3.4e38. The
  // position sits on the third line of this text, hence the :3: expected below.
  write("scenes/a.json",
        "{\"scene\": \"a\", \"objects\": [\n  {\"name\": \"o\",\n   \"position\": [0, 1e300, "
        "0]}\n]}");
  write("build.json", R"({"scenes": ["a", "b"]})");
  write("elsewhere.json", R"({"scene": "b", "objects": []})");
  // The target is well-formed and lies inside the content folder, so the link itself is the reason
  // for the refusal.
  fs::create_symlink(dir / "elsewhere.json", dir / "scenes/b.json");
  write("sounds/notwav.wav", "RIFF, but not really");
  write("elsewhere.wav", "RIFF");
  // /dev/zero has no end: a linter that followed the link and read the whole file would never
  // finish.
  fs::create_symlink("/dev/zero", dir / "sounds/zero.wav");
  fs::create_symlink(dir / "elsewhere.wav", dir / "sounds/link.wav");
  fs::create_directories(dir / "animators");
  fs::create_symlink(dir / "elsewhere.json", dir / "animators/link.json");
  // Opening a pipe that has no writer normally blocks, so the linter has to look at the kind of
  // file before it opens it.
  ASSERT_EQ(::mkfifo((dir / "sounds/fifo.wav").c_str(), 0600), 0);
  write("assets/sounds.json", R"({"assets": [
    {"type": "AudioClip", "name": "零", "file": "sounds/zero.wav"},
    {"type": "AudioClip", "name": "链", "file": "sounds/link.wav"},
    {"type": "AudioClip", "name": "管", "file": "sounds/fifo.wav"},
    {"type": "AudioClip", "name": "假", "file": "sounds/notwav.wav"},
    {"type": "AudioClip", "name": "外", "file": "../elsewhere.wav"},
    {"type": "Mesh", "name": "无", "file": "meshes/none.obj"},
    {"type": "Material", "name": "墙", "texture": "missing.png"},
    {"type": "AnimatorController", "name": "链接", "definition": "link.json"}
  ]})");
  // Each prefab holds the next as its child, a chain far deeper than the limit of 16. Counted from
  // p0, p15 is the sixteenth file and its child would be the seventeenth.
  for (int i = 0; i < 3000; ++i)
    write("prefabs/p" + std::to_string(i) + ".json",
          R"({"children": [{"prefab": "p)" + std::to_string(i + 1) + "\"}]}");
  write("prefabs/p3000.json", "{}");

  std::string out;
  EXPECT_EQ(lint(out), 1);
  // Pieces of output that start after the temporary folder's name, which differs from run to run.
  // They are all looked for in the output of one run, so one fault must not hide the others.
  const char* expected[] = {
      "/scenes/a.json:3: o: position: expected [x, y, z]",
      "/scenes/b.json: cannot read the scene file: a symbolic link",
      "/sounds/zero.wav: AudioClip 零: AudioClip.file: cannot read the file: a symbolic link",
      "/sounds/link.wav: AudioClip 链: AudioClip.file: cannot read the file: a symbolic link",
      "/sounds/fifo.wav: AudioClip 管: AudioClip.file: cannot read the file: not a regular file",
      "/sounds/notwav.wav: AudioClip 假: AudioClip.file: ",
      "/../elsewhere.wav: AudioClip 外: AudioClip.file: cannot read the file: not a path inside",
      "/meshes/none.obj: Mesh 无: Mesh.file: cannot read the file: the folder \"meshes\" is "
      "missing",
      "/textures/missing.png: Material 墙: Material.texture: cannot read the file: the folder "
      "\"textures\" is missing",
      "/assets/sounds.json:9: 链接: definition: cannot read content file 'animators/link.json' (a "
      "symbolic link)",
      "/prefabs/p15.json:1: p15/GameObject: prefab: prefabs nest deeper than 16 levels",
  };
  // Only the first 4000 bytes are printed on a failure, as the prefab chain can make the output
  // very long.
  for (const char* line : expected)
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out.substr(0, 4000);
}

}  // namespace

namespace {

// The string tables: a shown text the default table lacks and a key another
// table lacks are warnings that name their place; the folder still passes.
TEST_F(LintTest, TextsMissingFromTheStringTablesAreWarningsWithTheirPlace) {
  write("strings/zh.json", R"({"name": "中文", "strings": {"门": "门", "需要{}": "需要{}"}})");
  // English lacks the key 需要{} and has 多余, on its second line, which the default table does not
  // know.
  write("strings/en.json",
        "{\"name\": \"English\", \"strings\": {\"门\": \"Door\",\n \"多余\": \"Extra\"}}");
  write("prefabs/signs.json",
        "{\"name\": \"牌子\", \"children\": [\n"
        "  {\"name\": \"门牌\", \"components\": [{\"type\": \"Text\", \"text\": \"门\"}]},\n"
        "  {\"name\": \"窗牌\", \"components\": [{\"type\": \"Text\", \"text\": \"窗\"}]},\n"
        "  {\"name\": \"提示\", \"components\": [{\"type\": \"Text\", \"text\": \"需要钥匙\"}]},\n"
        "  {\"name\": \"计数\", \"components\": [{\"type\": \"Text\", \"text\": \"12\"}]}\n]}");
  std::string out;
  EXPECT_EQ(lint(out), 0) << out;
  EXPECT_NE(out.find("/prefabs/signs.json:3: 牌子/窗牌: Text.text: the text \"窗\" has no entry in "
                     "strings/zh.json (warning)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("/strings/en.json: no entry for \"需要{}\" (warning)"), std::string::npos)
      << out;
  EXPECT_NE(out.find("/strings/en.json:2: \"多余\" is not a key of the default table"),
            std::string::npos)
      << out;
  // Warnings carry the object's path, so a name absent from the whole output means that its text
  // raised none.
  EXPECT_EQ(out.find("门牌"), std::string::npos) << out;
  EXPECT_EQ(out.find("提示"), std::string::npos) << "a composed text matches its key\n" << out;
  EXPECT_EQ(out.find("计数"), std::string::npos) << "numbers need no entry\n" << out;

  // Here the error stream is dropped, so only the listing on standard output is compared.
  std::string command = std::string(QV_EMULATOR) + " " + QV_LINT + " --strings --content '" +
                        dir.string() + "' 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  std::string listed;
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
    listed.append(buffer, n);
  ::pclose(pipe);
  // A missing key is listed as a JSON entry with an empty value.
  EXPECT_NE(listed.find("strings/en.json lacks 1:\n  \"需要{}\": \"\",\n"), std::string::npos)
      << listed;
}

}  // namespace
