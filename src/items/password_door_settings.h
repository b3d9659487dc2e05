#pragma once
// A keypad door: item use opens the keypad view, the digit buttons type a
// code, the right code opens the door for good and retires the device.

#include <string>
#include <vector>

#include "platform/core/run.h"

namespace qv {
class AudioClip;
class AudioSource;
class Text;
}  // namespace qv
class 射线检测;

class 密码门设置 : public qv::Component {
  QV_TYPE(密码门设置)
 public:
  // 音频: the sounds of clearing, of a typed digit and of the accepted code.
  static constexpr std::size_t kClearClip = 0, kDigitClip = 1, kAcceptClip = 2, kClips = 3;
  qv::Ref<qv::GameObject> 摄像机;
  qv::Ref<qv::Text> 文字输入;
  std::string 密码;
  std::string 正确密码;
  qv::Ref<qv::GameObject> 画布1;
  qv::Ref<qv::AudioSource> 音频播放器;
  std::vector<qv::Ref<qv::AudioClip>> 音频;
  qv::Ref<qv::Transform> 门;
  int 物品编号 = 0;
  qv::Ref<射线检测> 背包;
  float 开门幅度 = 0;
  int 开门速度 = 0;
  float 速度 = 0;
  qv::Vec3 旋转{};
  qv::Vec3 位置{};
  qv::Ref<qv::GameObject> ui;

  void 显示(qv::GameObject* canvas);

  void 输入0() { 公共部分(0); }
  void 输入1() { 公共部分(1); }
  void 输入2() { 公共部分(2); }
  void 输入3() { 公共部分(3); }
  void 输入4() { 公共部分(4); }
  void 输入5() { 公共部分(5); }
  void 输入6() { 公共部分(6); }
  void 输入7() { 公共部分(7); }
  void 输入8() { 公共部分(8); }
  void 输入9() { 公共部分(9); }
  void 删除();
  void 退出();

  void start() override;
  void update() override;

 private:
  void 公共部分(int digit);
  void showCode();
  void accept();
  void play(std::size_t clip);
  void glidePosition(qv::Transform& camera, float dt);
  void glideRight(qv::Transform& camera, float dt);
  qv::Sequence 开门();
};
