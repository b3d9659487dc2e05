#pragma once
// The names item use (射线检测::进入执行) answers to, in the order it tests
// them. An object tagged "道具" under any other name is found by the scan and
// marked, and does nothing when pressed; the linter reports it.

#include <string_view>

namespace items {

inline constexpr std::string_view kInteractableNames[] = {
    "01",   "梯子",   "纸质1",  "纸质2", "钥匙", "门触发器", "密码门装置", "电梯",
    "电视", "游戏机", "售卖机", "油桶",  "u盘",  "身份证",   "杏仁水",     "电梯加油",
};

inline bool answersToItemUse(std::string_view name) {
  for (std::string_view n : kInteractableNames) {
    if (n == name)
      return true;
  }
  return false;
}

}  // namespace items
