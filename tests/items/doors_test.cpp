/*
 * Checks two kinds of door: a key door whose leaf swings when opened, and a keypad door that takes
 * over the view, collects digits and opens on the right code. Swings are checked by letting time
 * pass and reading the leaf's angle, with normalised angles that turn a negative swing into values
 * below 360. For the keypad, the path runs from showing it, through typing, to either exiting with
 * the digits kept or accepting, which marks the device as used and starts the swing.
 */
#include <cmath>

#include "items/items_fixture.h"

namespace items::test {
namespace {

using KeyDoorSwing = ItemsTest;

TEST_F(KeyDoorSwing, TurnsNegativeAboutZForAboutOneSecondFromZeroButNotFrom90) {
  buildLevel();
  struct Case {
    float startZ;
    // From 0, one second at 120 degrees a second in the negative direction gives -120, read back
    // as 240. A leaf that starts at 90 stays there.
    float endZ;  // normalised, after the swing
  } const cases[] = {{0, 240}, {90, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startZ);
    qv::GameObject& leaf = object("门扇");
    leaf.transform().setLocalEulerAngles({0, 0, c.startZ});
    auto& door = object("门触发器").addComponent<门触发器需要的钥匙>();
    door.父物体 = &leaf.transform();
    step();
    door.开门();
    stepSeconds(0.5);
    if (c.startZ == 0) {
      // Half a second in, the leaf is at -60, which normalises to 300.
      EXPECT_NEAR(leaf.transform().localEulerAngles().z, 300, 2.5) << "120 degrees a second";
    }
    stepSeconds(1.0);
    // The tolerance of 2.5 degrees covers about 0.02 s of swing at 120 degrees a second, since the
    // swing ends on a frame boundary.
    EXPECT_NEAR(leaf.transform().localEulerAngles().z, c.endZ, 2.5);
    EXPECT_EQ(door.开门幅度, 90) << "back to its start value";
    stepSeconds(0.5);
    EXPECT_NEAR(leaf.transform().localEulerAngles().z, c.endZ, 2.5) << "the swing has ended";
  }
}

class Keypad : public ItemsTest {
 protected:
  密码门设置* keypad = nullptr;
  qv::GameObject* device = nullptr;
  qv::GameObject* ui = nullptr;
  qv::GameObject* keypadCamera = nullptr;
  qv::GameObject* leaf = nullptr;
  qv::Text* typed = nullptr;
  // Local position the keypad camera has in the scene, and the place where its glide from the
  // player's eye must end.
  const qv::Vec3 restPosition{4, 1.5f, 6};

  void SetUp() override {
    ItemsTest::SetUp();
    buildLevel();
    device = &prop("密码门装置", kEye + qv::Vec3{0, 0, 1});
    device->addComponent<qv::AudioSource>();
    keypad = &device->addComponent<密码门设置>();
    keypad->正确密码 = "307";
    // Picked by index: clearing, key press, accepted code.
    keypad->音频 = {&clip("清除"), &clip("按键"), &clip("正确")};
    keypad->音频播放器 = device->getComponent<qv::AudioSource>();
    // Index of the presence flag that is set once the code is accepted.
    keypad->物品编号 = 2;
    keypad->背包 = ray;
    keypad->开门幅度 = 90;
    keypad->开门速度 = 120;
    keypad->速度 = 1;  // at least one frame time: the glide lands in one frame
    ui = &object("键盘界面");
    ui->setActive(false);
    keypad->ui = ui;
    typed = &object("输入框", ui).addComponent<qv::Text>();
    keypad->文字输入 = typed;
    keypadCamera = &object("键盘摄像机");
    keypadCamera->transform().setLocalPosition(restPosition);
    keypadCamera->setActive(false);
    keypad->摄像机 = keypadCamera;
    leaf = &object("密码门");
    keypad->门 = &leaf->transform();
    step();
  }
  void type(const std::string& digits) {
    // Through the registered actions, as the digit buttons call them.
    for (char d : digits)
      keypad->type().action(std::string("输入") + d)->invoke(*keypad);
  }
  // Counts key clicks in the sound record by clip name, so other sounds do not disturb the number.
  std::size_t keySounds() const {
    std::size_t n = 0;
    for (const auto& s : sounds())
      n += s.find("\"clip\":\"按键\"") != std::string::npos;
    return n;
  }
};

TEST_F(Keypad, ShowingItHandsOverTheViewAndGlidesBackToRest) {
  // Turns the player's view by 30 degrees so that the glide has a rotation to undo as well as a
  // distance to cover.
  eye->transform().parent()->setLocalEulerAngles({0, 30, 0});
  keypad->显示(hud);
  EXPECT_TRUE(ui->activeSelf());
  EXPECT_FALSE(lookOn());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_TRUE(keypadCamera->activeSelf());
  // The keypad camera starts exactly at the player's eye, so the view does not jump when it takes
  // over.
  EXPECT_EQ(keypadCamera->transform().position(), eye->transform().position());
  step();
  EXPECT_EQ(keypadCamera->transform().localPosition(), restPosition);
  qv::Vec3 r = keypadCamera->transform().right();
  // At rest the camera's right is the world's x axis. A leftover turn of 30 degrees would give
  // about 0.87 for x here.
  EXPECT_NEAR(r.x, 1, 1e-4);
  EXPECT_NEAR(r.z, 0, 1e-4);
}

TEST_F(Keypad, GlideWaitsWhileTheGameIsPaused) {
  // Speed and frame time are both 0 in this test. Dividing one by the other would give NaN, which
  // the finiteness checks catch; the camera must simply stay at the eye.
  keypad->速度 = 0;
  keypad->显示(hud);
  run->time().timeScale = 0;
  step(3);
  qv::Vec3 p = keypadCamera->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_EQ(p, eye->transform().position());
}

TEST_F(Keypad, WrongCodesTooLongCodesDeleteAndExit) {
  keypad->显示(hud);
  type("30");
  // The display puts a space after every digit, while 密码 holds the bare digits that are compared.
  EXPECT_EQ(typed->text, "3 0 ");
  EXPECT_EQ(keySounds(), 2u);
  type("8");  // right length, wrong digits: no sound, no reset
  EXPECT_EQ(keypad->密码, "308");
  EXPECT_EQ(keySounds(), 2u);
  // Digits are appended without a limit, so a correct ending does not help: the whole string has
  // to equal the code.
  type("307");  // too long now: can never match
  EXPECT_EQ(keypad->密码, "308307");
  EXPECT_EQ(device->tag(), "道具");

  keypad->退出();
  EXPECT_FALSE(ui->activeSelf());
  EXPECT_FALSE(keypadCamera->activeSelf());
  EXPECT_TRUE(lookOn());
  EXPECT_TRUE(hud->activeSelf());
  keypad->显示(hud);
  EXPECT_EQ(typed->text, "3 0 8 3 0 7 ") << "reopening keeps what was typed";

  // Clears the entire entry, not just the last digit, and that is what makes a new attempt
  // possible.
  keypad->删除();
  EXPECT_EQ(keypad->密码, "");
  EXPECT_EQ(typed->text, "");
  EXPECT_TRUE(lastSoundIs("清除"));
  // No confirm key is involved: the third digit completes the match, and the tag and the flag
  // change within that call.
  type("307");
  EXPECT_EQ(device->tag(), "Untagged");
  EXPECT_TRUE(ray->可拾取物品存在判定[2]);
}

TEST_F(Keypad, AcceptedCodeRetiresTheDevice) {
  keypad->开门幅度 = 1;  // runs out before the leaf can catch it
  keypad->显示(hud);
  type("307");
  EXPECT_TRUE(lastSoundIs("正确"));
  EXPECT_FALSE(ui->activeSelf()) << "accepting exits the keypad";
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_TRUE(ray->可拾取物品存在判定[2]);
  // With an opening of 1 degree the swing is over within these frames, and its end switches the
  // device off.
  step(3);
  EXPECT_FALSE(device->activeSelf());
  EXPECT_FALSE(keypad->enabled());
  EXPECT_TRUE(keypad->摄像机 == nullptr) << "the keypad camera is destroyed";
}

TEST_F(Keypad, SwingThatCatchesItsTargetEndsWithoutRetiring) {
  keypad->显示(hud);
  type("307");
  stepSeconds(2);
  float z = leaf->transform().localEulerAngles().z;
  // The target runs down from 90 while the leaf turns up towards it. At equal rates they would
  // meet at 45, inside the accepted range of 40 to 60.
  EXPECT_GT(z, 40.0f);
  EXPECT_LT(z, 60.0f) << "stopped where it met the running-down target";
  // Meeting the target ends the swing by another path than running out, so the device stays active
  // here, although it is already untagged and its flag is set.
  EXPECT_TRUE(device->activeSelf());
  EXPECT_TRUE(keypad->enabled());
  EXPECT_EQ(device->tag(), "Untagged");
  EXPECT_TRUE(ray->可拾取物品存在判定[2]);
}

}  // namespace
}  // namespace items::test
