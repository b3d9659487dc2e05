/*
 * Checks where the config, data and state folders end up, and how they are made on disk. The first
 * test feeds fake environments to the folder lookup and compares the three paths, so the real
 * environment plays no part. The second runs storage for one frame in a temporary folder, lets
 * storage and run go, and then inspects the directories and files left behind.
 */
#include <sys/stat.h>

#include <map>

#include "platform/core/run.h"
#include "platform/storage/storage.h"
#include "storage_fixture.h"

namespace qv::test {
namespace {

TEST(UserFolders, FollowTheXdgHomesWithTheirDefaults) {
  using Env = std::map<std::string, std::string>;
  const struct {
    const char* name;
    Env env;
    UserFolders expected;
  } cases[] = {
      {"defaults",
       {{"HOME", "/home/p"}},
       {"/home/p/.config/quorvale", "/home/p/.local/share/quorvale",
        "/home/p/.local/state/quorvale"}},
      {"set",
       {{"HOME", "/home/p"},
        {"XDG_CONFIG_HOME", "/c"},
        {"XDG_DATA_HOME", "/d"},
        {"XDG_STATE_HOME", "/s"}},
       {"/c/quorvale", "/d/quorvale", "/s/quorvale"}},
      {"relative and empty ignored",
       {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "rel"}, {"XDG_DATA_HOME", ""}},
       {"/home/p/.config/quorvale", "/home/p/.local/share/quorvale",
        "/home/p/.local/state/quorvale"}},
      {"no home", {}, {"./.config/quorvale", "./.local/share/quorvale", "./.local/state/quorvale"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands in for getenv: an unset name gives nullptr, while a variable set to "" gives an empty
    // string. The pointer refers into c.env, which outlives the call.
    UserFolders f = UserFolders::fromEnvironment([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(f.config, c.expected.config);
    EXPECT_EQ(f.data, c.expected.data);
    EXPECT_EQ(f.state, c.expected.state);
  }
  // One explicit folder serves all three uses as it stands, with no "quorvale" added.
  UserFolders one = UserFolders::resolve("/data/qv");
  EXPECT_EQ(one.config, "/data/qv");
  EXPECT_EQ(one.data, "/data/qv");
  EXPECT_EQ(one.state, "/data/qv");
}

TEST(UserFolders, AreMadeOwnerOnlyOnFirstUseAndHoldTheLog) {
  TempFolder dir;
  const auto root = dir.path / "new" / "quorvale";
  {
    qv::Run run{Registry{}, RunOptions{.echoLog = false}};
    Storage storage = installStorage(run, UserFolders::inOne(root));
    run.log().info("hello from the run");
    storage.saves.saveInt("场景编号保存", 1);
    run.frame(1.0f / 60);
  }
  // The parent made on the way must be as private as the root itself. The mask drops the file type
  // bits, leaving the permissions to compare.
  for (const auto& p : {dir.path / "new", root}) {
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  EXPECT_TRUE(std::filesystem::exists(root / "QuorvaleSaveFile.qvsave"));
  EXPECT_NE(readBytes(root / "quorvale.log").find("hello from the run"), std::string::npos);
}

}  // namespace
}  // namespace qv::test
