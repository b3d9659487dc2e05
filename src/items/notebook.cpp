/*
 * Keeps the texts the player has read in one preference string and shows them a page at a time.
 * notebook::note appends to the string, and notebook::entries splits it again. Opening the panel
 * copies the entries into the component, and the page buttons move 当前页 within that copy, so a text
 * noted later appears at the next opening. showPage does all the drawing.
 */
#include "items/notebook.h"

#include <algorithm>

#include "common/keys.h"
#include "common/stores.h"
#include "platform/ui/strings.h"
#include "platform/ui/text.h"

QV_DEFINE_TYPE(笔记本, "笔记本", qv::Component)

void 笔记本::reflect(qv::TypeBuilder<笔记本>& type) {
  type.field("笔记界面", &笔记本::笔记界面)
      .field("页面", &笔记本::页面)
      .field("页码", &笔记本::页码)
      .field("当前页", &笔记本::当前页)
      .action("打开笔记本", &笔记本::打开笔记本)
      .action("上一页", &笔记本::上一页)
      .action("下一页", &笔记本::下一页)
      .action("关闭笔记本", &笔记本::关闭笔记本);
}

namespace notebook {

namespace {

// A paper's entry starts with this mark, before its text.
constexpr char kPaperMark = '\x1f';

constexpr std::string_view kEmpty = "还没有读过任何文字。";
constexpr std::string_view kDigitsLeftOut = "（数字没有抄下来，还在原来那张纸上。）";

std::string stored(std::string_view text, bool paper) {
  std::string s = paper ? std::string(1, kPaperMark) : std::string();
  return s.append(text);
}

}  // namespace

// Splits at kNotebookEnd, taken as one character long. A marked "A" and a plain "B" give {A,
// paper} and {B, not paper}. A last piece without its end is still read; an empty piece or a lone
// mark is dropped.
std::vector<Entry> entries(const qv::Run& run) {
  const std::string all = common::preference(run, prefs::kNotebook);
  std::vector<Entry> out;
  std::size_t from = 0;
  while (from < all.size()) {
    std::size_t end = all.find(prefs::kNotebookEnd, from);
    if (end == std::string::npos)
      end = all.size();
    std::string_view one = std::string_view(all).substr(from, end - from);
    const bool paper = !one.empty() && one.front() == kPaperMark;
    if (paper)
      one.remove_prefix(1);
    if (!one.empty())
      out.push_back({std::string(one), paper});
    from = end + 1;
  }
  return out;
}

void note(const qv::Component& c, std::string_view text, bool paper) {
  if (text.empty())
    return;
  // Both text and kind must match, so the same words read as a paper and as a document make two
  // entries.
  for (const Entry& e : entries(c.run())) {
    if (e.text == text && e.paper == paper)
      return;
  }
  std::string all = common::preference(c.run(), prefs::kNotebook);
  all += stored(text, paper);
  all += prefs::kNotebookEnd;
  common::setPreference(c, prefs::kNotebook, all);
}

std::string pageText(const qv::Run& run, const Entry& entry) {
  const qv::StringTables* tables = run.system<qv::StringTables>();
  if (!entry.paper)
    return entry.text;
  // Translated before the digits go, because the tables are asked for the text as stored. Digits
  // in the translation are then masked too: "7304" becomes "----".
  std::string page = tables ? tables->show(entry.text) : entry.text;
  std::replace_if(
      page.begin(), page.end(), [](char ch) { return ch >= '0' && ch <= '9'; }, '-');
  page += "\n\n";
  page += tables ? tables->lookup(kDigitsLeftOut) : kDigitsLeftOut;
  return page;
}

}  // namespace notebook

void 笔记本::打开笔记本() {
  entries_ = notebook::entries(run());
  // Opens on the page read last.
  当前页 = entries_.empty() ? 0 : int(entries_.size()) - 1;
  common::setActive(*this, 笔记界面, "笔记界面", true);
  showPage();
}

void 笔记本::上一页() {
  if (当前页 > 0)
    --当前页;
  showPage();
}

void 笔记本::下一页() {
  // The size is cast to int, so with no entries the test is 1 < 0 and the page stays at 0.
  if (当前页 + 1 < int(entries_.size()))
    ++当前页;
  showPage();
}

void 笔记本::关闭笔记本() {
  common::setActive(*this, 笔记界面, "笔记界面", false);
}

// A paper's page is composed here, so it is composed again when the
// language changes under it.
void 笔记本::update() {
  const qv::StringTables* tables = run().system<qv::StringTables>();
  if (tables && tables->generation() != shownGeneration_ && 笔记界面 &&
      笔记界面->activeInHierarchy())
    showPage();
}

// The generation is recorded before any return; otherwise update would come back here every frame
// while the panel is open.
void 笔记本::showPage() {
  if (const qv::StringTables* tables = run().system<qv::StringTables>())
    shownGeneration_ = tables->generation();
  if (!页面) {
    common::reportMissing(*this, "页面");
    return;
  }
  // Must come before the clamp, whose upper bound would be -1 with no entries, below its lower
  // bound.
  if (entries_.empty()) {
    页面->text = std::string(notebook::kEmpty);
    if (页码)
      页码->text.clear();
    return;
  }
  当前页 = std::clamp(当前页, 0, int(entries_.size()) - 1);
  页面->text = notebook::pageText(run(), entries_[std::size_t(当前页)]);
  // Pages count from 0 inside and from 1 on screen: 当前页 0 of 5 shows "1 / 5".
  if (页码)
    页码->text = std::to_string(当前页 + 1) + " / " + std::to_string(entries_.size());
}
