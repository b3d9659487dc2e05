#pragma once
// The room's reverb for the OpenAL backend: one EFX effect on one auxiliary
// slot that every placed source sends to. Where OpenAL has no EFX (the
// browser's), the build takes the dry form (openal_dry_reverb.cpp): ok() is
// false and every voice plays dry.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

namespace qv {

class OpenAlReverb {
 public:
  // The effect and its slot on `device`'s current context; ok() tells
  // whether they exist.
  void load(ALCdevice* device);
  // Before the context goes: the slot and the effect deleted.
  void release();
  bool ok() const { return ok_; }
  // A reverb preset's settings (unknown: silent) at `weight` (0..1).
  void apply(int preset, float weight);
  // A source into the room's reverb, or out of it (what is laid over the
  // world, not in it).
  void send(ALuint source, bool wet);

 private:
  LPALGENEFFECTS genEffects_ = nullptr;
  LPALDELETEEFFECTS deleteEffects_ = nullptr;
  LPALEFFECTI effecti_ = nullptr;
  LPALEFFECTF effectf_ = nullptr;
  LPALEFFECTFV effectfv_ = nullptr;
  LPALGENAUXILIARYEFFECTSLOTS genSlots_ = nullptr;
  LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots_ = nullptr;
  LPALAUXILIARYEFFECTSLOTI sloti_ = nullptr;
  LPALAUXILIARYEFFECTSLOTF slotf_ = nullptr;
  bool ok_ = false;
  bool eax_ = false;
  ALuint effect_ = 0;
  ALuint slot_ = 0;
  int preset_ = -1;
  float weight_ = -1;
};

}  // namespace qv
