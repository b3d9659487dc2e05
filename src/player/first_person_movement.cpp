/*
 * Walks the player's character controller from the joystick and keeps the footstep sound matched
 * to the movement and the ground. Each update probes the ground, moves, and then chooses the clip
 * from the floor's layer and the stamina script's running flag. The references that movement needs
 * are gathered in start(), and the steps that use them do nothing while they are missing. Clearing
 * 是否移动 stops the walk and pauses the sound.
 */
#include "player/first_person_movement.h"

#include "common/fault.h"
#include "common/keys.h"
#include "common/names.h"
#include "common/stores.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/joystick.h"
#include "player/player_canvas_settings.h"
#include "player/run_and_sanity.h"
#include "player/stamina.h"

QV_DEFINE_TYPE(移动, "移动", qv::Component)

void 移动::reflect(qv::TypeBuilder<移动>& type) {
  type.field("速度", &移动::速度)
      .field("一般速度", &移动::一般速度)
      .field("___", &移动::移动方向)
      .field("地面位置", &移动::地面位置)
      .field("g地面半径", &移动::g地面半径)
      .field("喷到", &移动::喷到)
      .field("图层", &移动::图层)
      .field("不锈钢", &移动::不锈钢)
      .field("Soos", &移动::Soos)
      .field("v3", &移动::v3)
      .field("音频处理", &移动::音频处理)
      .field("音", &移动::音)
      .field("是否移动", &移动::是否移动)
      .field("摄像机", &移动::摄像机)
      .field("混凝土", &移动::混凝土)
      .field("水", &移动::水)
      .field("混凝土脚步", &移动::混凝土脚步)
      .field("水脚步", &移动::水脚步);
}

void 移动::start() {
  是否移动 = true;
  physics_ = run().system<qv::PhysicsWorld>();
  // By its path: a level may keep another, inactive stick under the canvas.
  qv::GameObject* canvas = run().find(names::kCanvas);
  qv::Transform* stick = canvas ? canvas->transform().find(names::kJoystickUnderCanvas) : nullptr;
  qv::Joystick* joystick = stick ? stick->gameObject().getComponent<qv::Joystick>() : nullptr;
  // Returning here leaves controller_ unset, so _移动() does nothing from then on.
  if (!joystick) {
    common::reportFault(*this, faults_, "画布",
                        canvas ? "no joystick at 画布/摇杆" : "no object 画布");
    return;
  }
  Soos = joystick;
  音 = getComponent<qv::AudioSource>();
  // The radius and the ground point are set here over whatever the content authored.
  g地面半径 = 0.2f;
  地面位置 = transform().child(1);
  controller_ = getComponent<qv::CharacterController>();
  if (!地面位置)
    common::reportFault(*this, faults_, "地面位置",
                        "the player object has no child 1 (the ground point)");
  if (!controller_)
    common::reportFault(*this, faults_, "controller",
                        "no character controller on the player object");
  if (!physics_)
    common::reportFault(*this, faults_, "physics", "no physics world");
}

void 移动::update() {
  // Runs even while movement is off, so 喷到 stays current; the downward push does stop with the
  // walk.
  地面检测();
  if (!是否移动) {
    if (音)
      音->pause();
    return;
  }
  _移动();
  // Reset after the move, so a different speed written to 速度 lasts for one move and must be
  // written again each frame.
  速度 = 一般速度;
  检测跑步();
}

// An empty mask, a missing physics world or a missing ground point all read as not on the ground.
bool 移动::onGround(qv::LayerMask mask) const {
  return mask != qv::LayerMask::none() && physics_ && 地面位置 &&
         physics_->checkSphere(地面位置->position(), g地面半径, mask);
}

void 移动::地面检测() {
  喷到 = onGround(图层);
  if (!喷到)
    喷到 = onGround(不锈钢);
  if (!喷到)
    喷到 = onGround(混凝土) || onGround(水);
}

void 移动::_移动() {
  if (!Soos || !controller_)
    return;
  v3.x = Soos->horizontal();
  v3.z = Soos->vertical();
  // The deflection's size is dropped: any push walks at full speed.
  const qv::Vec3 d = (transform().right() * v3.x + transform().forward() * v3.z).normalized();
  移动方向 = d;
  const float dt = run().time().deltaTime;
  // At speed 4 and a frame of 0.02 s this moves 0.08 units; the push below adds 0.04 downwards.
  controller_->move(d * dt * 速度);
  footsteps();
  // A constant push, never a fall that speeds up.
  controller_->move(qv::Vec3{0, -2, 0} * dt);
}

void 移动::footsteps() {
  if (!音)
    return;
  if (v3.x != 0 || v3.z != 0) {
    if (!音->isPlaying()) {
      // Read at each start of the sound, so a changed preference is heard from the next start.
      音->setVolume(common::preference(run(), prefs::kFootstepVolume));
      音->play();
    }
  } else if (音->isPlaying()) {
    音->pause();
  }
  // Off the ground this pauses even the steps started just above.
  if (!喷到 && 音->isPlaying())
    音->pause();
}

void 移动::检测跑步() {
  auto* runAndSanity = getComponent<跑步和san值组件>();
  if (!runAndSanity || !runAndSanity->enabled())
    return;
  // The running flag lives on the run button's script, reached through the canvas settings; a gap
  // in that chain leaves the clip as it is.
  跑步脚本* stamina = runAndSanity->画布 && runAndSanity->画布->跑步
                          ? runAndSanity->画布->跑步->getComponent<跑步脚本>()
                          : nullptr;
  if (!stamina || !音)
    return;
  const std::optional<qv::AudioClip*> clip = wantedClip(stamina->跑步状态);
  // Heard from the next start of the footsteps, not restarted here.
  if (clip && 音->clip() != *clip)
    音->setClip(*clip);
}

// Water lies over another floor and concrete may meet carpet, so the sphere
// can touch two kinds at once: the more particular surface is the one heard.
std::optional<qv::AudioClip*> 移动::wantedClip(bool running) {
  // The water and concrete lists hold walking at 0 and running at 1; a list too short for the gait
  // falls back to the ordinary clips.
  const std::size_t gait = running ? 1 : 0;
  if (onGround(水))
    return gait < 水脚步.size() ? 水脚步[gait].get() : listed(running ? 1 : 0);
  if (onGround(混凝土))
    return gait < 混凝土脚步.size() ? 混凝土脚步[gait].get() : listed(running ? 1 : 0);
  if (onGround(图层))
    return listed(running ? 1 : 0);
  // The order is reversed for this floor: running is 2 and walking is 3.
  if (onGround(不锈钢))
    return listed(running ? 2 : 3);
  return std::nullopt;
}

std::optional<qv::AudioClip*> 移动::listed(std::size_t index) {
  if (!(index < 音频处理.size())) {
    common::reportFault(*this, faults_, "音频处理",
                        "音频处理 holds fewer than four footstep clips");
    return std::nullopt;
  }
  return 音频处理[index].get();
}
