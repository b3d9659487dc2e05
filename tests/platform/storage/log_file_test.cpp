#include "platform/storage/log_file.h"

#include "storage_fixture.h"

namespace qv::test {
namespace {

// A fault logged every frame fills the file only up to its cap and a
// marker; the lines before it are kept whole.
TEST(LogFileTest, StopsAtItsCapWithOneMarker) {
  TempFolder dir;
  Log log;
  log.setEcho(false);
  PosixFileOps ops;
  std::string error;
  ASSERT_TRUE(openLogFile(log, ops, dir.path, error, 1000)) << error;
  for (int i = 0; i < 10000; ++i)
    log.error("a press that fails, again " + std::to_string(i));
  const std::string text = readBytes(dir.path / kLogFileName);
  EXPECT_LE(text.size(), 1100u);
  EXPECT_NE(text.find("again 0\n"), std::string::npos);
  const std::string marker = "[the log reached 1000 bytes; later lines are not kept here]\n";
  ASSERT_GE(text.size(), marker.size());
  EXPECT_EQ(text.substr(text.size() - marker.size()), marker);
  EXPECT_EQ(text.find("[the log reached"), text.size() - marker.size()) << "one marker";
}

}  // namespace
}  // namespace qv::test
