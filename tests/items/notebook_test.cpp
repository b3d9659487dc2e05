/*
 * Checks that texts read in the level become notebook pages that survive a restart, follow the
 * chosen language and leave out the code's digits. The fixture rebuilds level, string tables,
 * document and notebook for each run, and the pages carry over through what the earlier run
 * stored. Reading goes through the document viewer or the paper pickup; the notebook is then
 * opened and paged.
 */
#include <string>

#include "items/notebook.h"
#include "items_fixture.h"
#include "platform/ui/strings.h"

namespace items::test {
namespace {

constexpr const char* kDocument = "致后来的人：\n东北那扇铁门要密码。";
constexpr const char* kCode = "铁门的密码\n\n4  7  1  9\n\n别再忘了。";
// In this raw string the \n pairs are JSON escapes; once read, the first key equals kCode, which
// is how its translation is found. The second key is the note that stands in for the digits.
constexpr const char* kEnglish = R"json({"name": "English", "strings": {
  "铁门的密码\n\n4  7  1  9\n\n别再忘了。": "The iron door's code\n\n4  7  1  9\n\nDon't forget it again.",
  "（数字没有抄下来，还在原来那张纸上。）": "(You didn't copy the digits down.)"}})json";

// The level with a document and the code's paper, and the backpack's
// notebook; a restart is the game closed and opened on the same folder.
class Notebook : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    boot();
  }
  void boot() {
    buildLevel();
    qv::ContentErrors errors;
    qv::StringTables& tables = qv::installStrings(*run);
    tables.read("zh", R"({"name": "中文", "strings": {}})", errors);
    tables.read("en", kEnglish, errors);
    ASSERT_TRUE(errors.empty());
    object("字", &drag->gameObject()).addComponent<qv::Text>().text = kCode;

    qv::GameObject& doc = prop("文档", kEye + qv::Vec3{0, 0, -3});
    document = &doc.addComponent<文档查看>();
    qv::GameObject& content = object("文档内容");
    object("正文", &object("纸", &content)).addComponent<qv::Text>().text = kDocument;
    content.setActive(false);
    document->跟随 = &object("文档标记", hud);
    document->玩家画布 = hud;
    document->画布2 = hud;
    document->文档内容 = &content;
    document->摄像机 = &eye->transform();
    document->可拾取的物体 = &doc;

    qv::GameObject& view = object("笔记界面");
    view.setActive(false);
    book = &view.addComponent<笔记本>();
    book->笔记界面 = &view;
    book->页面 = &object("正文", &view).addComponent<qv::Text>();
    book->页码 = &object("页码", &view).addComponent<qv::Text>();
    step();
  }
  void restart() {
    // Ends the old run first; document and book then dangle until boot points them at the new
    // objects.
    run.reset();
    startRun();
    boot();
  }
  void readThePaper() {
    qv::GameObject& paper = prop("纸质1", kEye + qv::Vec3{0, 0, 1.5f});
    step();
    // 捡起1 is called with exactly one object in reach; the document lies on the other side of the
    // eye, at z -3 against the paper's 1.5.
    ASSERT_EQ(ray->可拾取的物体.size(), 1u);
    ray->捡起1();
    ray->关闭纸质();
  }
  std::string page() const { return book->页面->text; }

  文档查看* document = nullptr;
  笔记本* book = nullptr;
};

bool hasDigit(const std::string& s) {
  return s.find_first_of("0123456789") != std::string::npos;
}

TEST_F(Notebook, WhatWasReadIsKeptAcrossRunsInTheLanguageShownAndTheCodeStaysOnItsPaper) {
  book->打开笔记本();
  EXPECT_EQ(page(), "还没有读过任何文字。");
  book->关闭笔记本();
  document->open();
  document->close();
  readThePaper();
  document->open();  // read again: still one page
  document->close();

  restart();
  book->打开笔记本();
  EXPECT_TRUE(book->笔记界面->activeSelf());
  // Pages keep the order of first reading, so the document read again stays page 1 and the paper
  // page 2.
  EXPECT_EQ(book->页码->text, "2 / 2") << "opens on the page read last";
  EXPECT_FALSE(hasDigit(page())) << page();
  EXPECT_NE(page().find("铁门的密码"), std::string::npos) << page();
  EXPECT_NE(page().find("数字没有抄下来"), std::string::npos) << page();
  // Paging stops at both ends instead of wrapping.
  book->下一页();
  EXPECT_EQ(book->页码->text, "2 / 2");
  book->上一页();
  EXPECT_EQ(page(), kDocument);
  book->上一页();
  EXPECT_EQ(book->页码->text, "1 / 2");

  // The paper's page is composed again in the language switched to.
  book->下一页();
  run->system<qv::StringTables>()->setLanguage("en");
  step();
  EXPECT_NE(page().find("The iron door's code"), std::string::npos) << page();
  EXPECT_NE(page().find("copy the digits"), std::string::npos) << page();
  EXPECT_FALSE(hasDigit(page())) << page();
}

}  // namespace
}  // namespace items::test
