#pragma once
// The notebook: every document and paper the player has read, kept across
// runs and read again from the backpack in the language shown. A paper's
// digits are not copied into it, so a code stays where it was found.

#include <string>
#include <string_view>
#include <vector>

#include "common/fault.h"
#include "platform/core/run.h"

namespace qv {
class Text;
}

namespace notebook {

// What a page holds: a text in the default language, and whether it was a
// paper (shown with its digits left out).
struct Entry {
  std::string text;
  bool paper = false;
};

std::vector<Entry> entries(const qv::Run& run);
// Adds the text once, in the order first read; an empty one is not kept.
void note(const qv::Component& c, std::string_view text, bool paper);
// The page as the player reads it in `shown`'s language: a paper's digits
// become dashes and a line says why.
std::string pageText(const qv::Run& run, const Entry& entry);

}  // namespace notebook

class 笔记本 : public qv::Component {
  QV_TYPE(笔记本)
 public:
  qv::Ref<qv::GameObject> 笔记界面;
  qv::Ref<qv::Text> 页面;
  qv::Ref<qv::Text> 页码;
  int 当前页 = 0;

  void 打开笔记本();
  void 上一页();
  void 下一页();
  void 关闭笔记本();

  void update() override;

 private:
  void showPage();

  std::vector<notebook::Entry> entries_;
  std::uint32_t shownGeneration_ = 0;
};
