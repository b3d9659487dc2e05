#pragma once

#include <string>
#include <vector>

namespace qv {

// One fault in the content: where it is (file relative to the content
// folder, object path, field, JSON line) and what is wrong.
struct ContentError {
  std::string file;
  std::string path;
  std::string field;
  int line = 0;
  std::string message;

  // "scenes/主线1.json:12: 角色/空/摄像机: 滑动.灵敏度: expected a number, found a string"
  std::string text() const;
};

using ContentErrors = std::vector<ContentError>;

}  // namespace qv
