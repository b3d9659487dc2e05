// The backpack's icons cut out cleanly, and every slot template shows one
// with its count still first, where the backpack writes it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_registry.h"
#include "platform/core/content_files.h"
#include "platform/render/image.h"
#include "platform/scene/content_library.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace {

// The two strings are joined at compile time, so QV_SOURCE_DIR has to be a string literal.
const std::filesystem::path kContent = QV_SOURCE_DIR "/content";

class IconsTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests can count on a loaded
  // store.
  void SetUp() override {
    qv::ContentErrors errors;
    ASSERT_TRUE(content.open(kContent, errors));
    ASSERT_TRUE(content.loadShared(qv::gameRegistry(), store, errors));
  }
  qv::ContentLibrary content;
  qv::AssetStore store;
};

TEST_F(IconsTest, IconsAreSquareWithTheItemOpaqueAndTheCornersClear) {
  int icons = 0;
  for (const auto& asset : store.all()) {
    const auto* sprite = dynamic_cast<const qv::Sprite*>(asset.get());
    // The store holds assets of other types too; the cast gives null for those, and sprites
    // outside the icons folder are passed over.
    if (!sprite || !sprite->image.starts_with("icons/"))
      continue;
    ++icons;
    SCOPED_TRACE(sprite->name);
    std::vector<std::uint8_t> bytes;
    std::string error;
    qv::Image image;
    // Decoding is tried only once the file has been read, so the error shown belongs to the step
    // that failed.
    ASSERT_TRUE(qv::readContentFile(kContent, "textures/" + sprite->image, bytes, &error) &&
                qv::decodeImage(bytes, image, error))
        << error;
    ASSERT_EQ(image.width, image.height);
    const int last = image.width - 1;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
      EXPECT_EQ(image.pixel(x, y).a, 0) << "corner " << x << "," << y;
    int opaque = 0;
    for (int y = 0; y < image.height; ++y) {
      // Almost full opacity is needed to count, so soft edges and faint shadows do not.
      for (int x = 0; x < image.width; ++x)
        opaque += image.pixel(x, y).a > 0.99f;
    }
    // A 40th is 2.5 percent: an icon of 128 by 128 has 16384 pixels and needs more than 409 opaque
    // ones.
    EXPECT_GT(opaque, image.width * image.height / 40) << "the item fills a fair part of it";
  }
  // Without a minimum the test would pass when the loop found no icons.
  EXPECT_GE(icons, 8);
}

TEST_F(IconsTest, EverySlotShowsAnIconAndKeepsItsCountFirst) {
  for (const char* slot :
       {"slot_ladder_piece", "slot_brass_key", "slot_iron_key", "slot_almond_water",
        "slot_fuel_can", "slot_id_card", "slot_usb_stick", "slot_coin"}) {
    SCOPED_TRACE(slot);
    const qv::GameObject* root = store.prefab(slot);
    ASSERT_NE(root, nullptr);
    const qv::Transform& t = root->transform();
    ASSERT_GE(t.childCount(), 3u);
    EXPECT_EQ(t.child(0)->gameObject().name(), "数量");
    EXPECT_NE(t.child(0)->gameObject().getComponent<qv::Text>(), nullptr);
    const qv::UiImage* icon = nullptr;
    // The icon is found by name because its place may vary; only the count is tied to index 0.
    for (std::size_t i = 0; i < t.childCount(); ++i) {
      if (t.child(i)->gameObject().name() == "图")
        icon = t.child(i)->gameObject().getComponent<qv::UiImage>();
    }
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->sprite.get(), nullptr);
    EXPECT_TRUE(icon->sprite->image.starts_with("icons/")) << icon->sprite->image;
  }
}

}  // namespace
