#pragma once
// The player's interaction component: the scan for interactables in front of
// the camera and its two on-screen markers, the backpack with its panel, the
// presence flags of a level, and the small actions of the HUD (almond water,
// closing the paper view). What a pressed marker does is items/item_use.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/execution_order.h"
#include "common/fault.h"
#include "items/interactables.h"
#include "platform/core/run.h"

namespace qv {
class AudioClip;
class AudioSource;
class Material;
}  // namespace qv

class 射线检测 : public qv::Component {
  QV_TYPE(射线检测)
 public:
  static constexpr int kExecutionOrder = order::kInteractionRay;

  // 音效合集: the refusal, the unlocking and the paper sound, by element.
  static constexpr std::size_t kLockedSound = 0, kUnlockSound = 1, kPaperSound = 2, kSounds = 3;
  // 纸质材质: the two pages a paper view shows.
  static constexpr int kPages = 2;

  static constexpr int kLadderPiece = items::kLadderPiece;
  static constexpr int kArcadeCoin = items::kArcadeCoin;
  static constexpr int kFuelCan = items::kFuelCan;
  static constexpr int kAlmondWater = items::kAlmondWater;
  static constexpr int kIdCard = items::kIdCard;
  static constexpr int kUsbStick = items::kUsbStick;

  float 射线检测距离 = 0;
  std::vector<qv::Ref<qv::GameObject>> 可拾取的物体;
  qv::Ref<qv::Transform> 摄像机;
  qv::Ref<qv::GameObject> 跟随物体1;
  qv::Ref<qv::GameObject> 跟随物体2;
  qv::Ref<qv::AudioClip> 拾取声音;
  qv::Ref<qv::AudioClip> 错误声音;
  qv::Ref<qv::AudioClip> 获胜声音;
  qv::Ref<qv::AudioSource> 音频播放器;
  std::vector<int> id;
  std::vector<int> 数量;
  qv::Ref<qv::GameObject> 显示器;
  qv::Ref<qv::GameObject> 背包;
  qv::Ref<qv::GameObject> 画布;
  std::vector<qv::Ref<qv::GameObject>> 对象池;
  bool 是否检测 = false;
  qv::Ref<qv::GameObject> 提示信息;
  qv::Ref<qv::GameObject> 不允许等于的物体;
  qv::Ref<qv::GameObject> 纸质显示;
  qv::Ref<qv::GameObject> 纸质;
  std::vector<qv::Ref<qv::Material>> 纸质材质;
  std::vector<qv::Ref<qv::AudioClip>> 音效合集;
  std::vector<bool> 可拾取物品存在判定;
  int CG = 0;
  bool 当前是否可使用杏仁水 = false;

  // --- button actions
  void 捡起1();
  void 捡起2();
  void 显示背包();
  void 关闭背包();
  void 关闭纸质();
  void 玩家喝掉杏仁水();
  void 清空背包();

  // --- the backpack, for the other item components
  void 去除某件物品(int index);
  void 检测是否删除物品(int index);
  // Index of the entry holding item `n`, or -1.
  int entryOf(int n) const;
  bool has(int n) const { return entryOf(n) >= 0; }
  // One of entry k is used: its count goes down, the entry goes after the last.
  // False, with nothing used, when the lists are not parallel.
  bool useOneAt(int k);
  // True when id and 数量 hold one count per item, as every backpack step
  // reads them; otherwise a fault reported once, and the step is skipped.
  bool backpackParallel();

  // A copy of the hint template under the HUD canvas, showing `text`.
  void showHint(std::string_view text);

  // Presence flags by presence number; a number past the list is a content
  // fault of `asker`, reported once: it reads false and is never written.
  bool presenceFlag(int number, const qv::Component& asker) const;
  void setPresenceFlag(int number, const qv::Component& asker);

  // --- for item use
  void 共同部分(int n);
  void removeCandidate(const qv::GameObject& o);
  void 播放拾取音效();
  void 播放音效(qv::AudioClip* clip);
  void playFromCollection(std::size_t i);
  void freezePlayer();

  void start() override;
  void update() override;

 private:
  static constexpr float kConeDegrees = 50;
  static constexpr float kSightSlack = 0.15f;  // metres before a candidate a hit is its support
  static constexpr double kAlmondWaterCooldown = 4.1;

  // --- the scan and the markers
  void scan();
  void examine(qv::GameObject& o, qv::Vec3 eye, qv::Vec3 forward);
  bool isCandidate(const qv::GameObject& o) const;
  void forgetGoneCandidates();
  void 处理显示信息();
  // True when the marker is placed over its candidate in sight.
  bool 处理位置信息(qv::GameObject& marker, int index);
  bool inSight(const qv::GameObject& candidate) const;
  void showMarker(const qv::Ref<qv::GameObject>& marker, int index, const char* field);
  void hideMarker(const qv::Ref<qv::GameObject>& marker);

  // --- first frame
  void keepBackpackParallel();
  void takePlayerCamera();
  void grantArcadePrize();

  // --- the markers pressed
  void 进入执行(int jjx);

  // --- the backpack
  void addSlot(int k);
  void 使用杏仁水1();
  qv::Sequence wdwad();

  // Scratch for the scan's tag search; refilled by each scan.
  std::vector<qv::GameObject*> found_;
  // Per marker: its candidate is there but behind the camera or a wall.
  std::array<bool, 2> outOfSight_{};
  // Faults met every frame, each reported once without building its message again.
  common::FaultMemo faults_;
};

// The level's backpack: 背包 of the 全局变量 on the active object 玩家画布, or
// null when there is none.
射线检测* levelBackpack(const qv::Run& run);
