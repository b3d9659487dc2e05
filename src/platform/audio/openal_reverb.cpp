// The room's reverb on OpenAL's EFX: an EAX reverb where the device has
// one, the plain reverb otherwise.
#ifndef QV_DRY_REVERB

#include <AL/efx-presets.h>

#include <algorithm>

#include "platform/audio/detail/openal_reverb.h"
#include "platform/audio/detail/reverb_presets.h"

namespace qv {
namespace {

template <class F>
F proc(const char* name) {
  // alGetProcAddress hands back an untyped pointer, and null for a name the library does not know,
  // which load tests for.
  return reinterpret_cast<F>(alGetProcAddress(name));
}

}  // namespace

// Sets ok_ only on its last line. An early return leaves the flag alone, and while it is false
// release and apply do nothing.
void OpenAlReverb::load(ALCdevice* device) {
  // EFX is an extension of the device, so it is asked for through alc rather than al.
  if (!alcIsExtensionPresent(device, "ALC_EXT_EFX"))
    return;
  genEffects_ = proc<LPALGENEFFECTS>("alGenEffects");
  deleteEffects_ = proc<LPALDELETEEFFECTS>("alDeleteEffects");
  effecti_ = proc<LPALEFFECTI>("alEffecti");
  effectf_ = proc<LPALEFFECTF>("alEffectf");
  effectfv_ = proc<LPALEFFECTFV>("alEffectfv");
  genSlots_ = proc<LPALGENAUXILIARYEFFECTSLOTS>("alGenAuxiliaryEffectSlots");
  deleteSlots_ = proc<LPALDELETEAUXILIARYEFFECTSLOTS>("alDeleteAuxiliaryEffectSlots");
  sloti_ = proc<LPALAUXILIARYEFFECTSLOTI>("alAuxiliaryEffectSloti");
  slotf_ = proc<LPALAUXILIARYEFFECTSLOTF>("alAuxiliaryEffectSlotf");
  // The pointers are tested together, because the calls below go through them without looking
  // again.
  if (!genEffects_ || !deleteEffects_ || !effecti_ || !effectf_ || !effectfv_ || !genSlots_ ||
      !deleteSlots_ || !sloti_ || !slotf_)
    return;
  // Reading the error also clears it, so the check after the two gen calls does not pick up one
  // left by earlier work.
  alGetError();
  genEffects_(1, &effect_);
  genSlots_(1, &slot_);
  if (alGetError() != AL_NO_ERROR)
    return;
  // The type has to be set before the parameters, which depend on it. A device without the EAX
  // model raises an error here, and reading it both picks the model and clears the way for the
  // last check.
  effecti_(effect_, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
  eax_ = alGetError() == AL_NO_ERROR;
  if (!eax_)
    effecti_(effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
  // A new slot has a gain of 1, so it is silenced until apply raises it.
  slotf_(slot_, AL_EFFECTSLOT_GAIN, 0);
  ok_ = alGetError() == AL_NO_ERROR;
}

// EFX refuses to delete a slot that a source still sends to, so the sends must be gone first.
// Clearing ok_ makes a second call harmless.
void OpenAlReverb::release() {
  if (!ok_)
    return;
  deleteSlots_(1, &slot_);
  deleteEffects_(1, &effect_);
  ok_ = false;
}

void OpenAlReverb::apply(int preset, float weight) {
  if (!ok_)
    return;
  const EFXEAXREVERBPROPERTIES* p = reverbPreset(preset);
  // The settings are sent again only when the preset changes, so a fade within one zone costs a
  // single gain call. An invalid index leaves preset_ alone, and coming back to the same preset
  // needs no upload.
  if (p && preset != preset_) {
    preset_ = preset;
    ALuint e = effect_;
    // The two models have separate parameter names. The plain one takes no low-frequency, panning,
    // echo, modulation or reference-frequency values, so those are left out of its branch.
    if (eax_) {
      effectf_(e, AL_EAXREVERB_DENSITY, p->flDensity);
      effectf_(e, AL_EAXREVERB_DIFFUSION, p->flDiffusion);
      effectf_(e, AL_EAXREVERB_GAIN, p->flGain);
      effectf_(e, AL_EAXREVERB_GAINHF, p->flGainHF);
      effectf_(e, AL_EAXREVERB_GAINLF, p->flGainLF);
      effectf_(e, AL_EAXREVERB_DECAY_TIME, p->flDecayTime);
      effectf_(e, AL_EAXREVERB_DECAY_HFRATIO, p->flDecayHFRatio);
      effectf_(e, AL_EAXREVERB_DECAY_LFRATIO, p->flDecayLFRatio);
      effectf_(e, AL_EAXREVERB_REFLECTIONS_GAIN, p->flReflectionsGain);
      effectf_(e, AL_EAXREVERB_REFLECTIONS_DELAY, p->flReflectionsDelay);
      effectfv_(e, AL_EAXREVERB_REFLECTIONS_PAN, p->flReflectionsPan);
      effectf_(e, AL_EAXREVERB_LATE_REVERB_GAIN, p->flLateReverbGain);
      effectf_(e, AL_EAXREVERB_LATE_REVERB_DELAY, p->flLateReverbDelay);
      effectfv_(e, AL_EAXREVERB_LATE_REVERB_PAN, p->flLateReverbPan);
      effectf_(e, AL_EAXREVERB_ECHO_TIME, p->flEchoTime);
      effectf_(e, AL_EAXREVERB_ECHO_DEPTH, p->flEchoDepth);
      effectf_(e, AL_EAXREVERB_MODULATION_TIME, p->flModulationTime);
      effectf_(e, AL_EAXREVERB_MODULATION_DEPTH, p->flModulationDepth);
      effectf_(e, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p->flAirAbsorptionGainHF);
      effectf_(e, AL_EAXREVERB_HFREFERENCE, p->flHFReference);
      effectf_(e, AL_EAXREVERB_LFREFERENCE, p->flLFReference);
      effectf_(e, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p->flRoomRolloffFactor);
      effecti_(e, AL_EAXREVERB_DECAY_HFLIMIT, p->iDecayHFLimit);
    } else {
      effectf_(e, AL_REVERB_DENSITY, p->flDensity);
      effectf_(e, AL_REVERB_DIFFUSION, p->flDiffusion);
      effectf_(e, AL_REVERB_GAIN, p->flGain);
      effectf_(e, AL_REVERB_GAINHF, p->flGainHF);
      effectf_(e, AL_REVERB_DECAY_TIME, p->flDecayTime);
      effectf_(e, AL_REVERB_DECAY_HFRATIO, p->flDecayHFRatio);
      effectf_(e, AL_REVERB_REFLECTIONS_GAIN, p->flReflectionsGain);
      effectf_(e, AL_REVERB_REFLECTIONS_DELAY, p->flReflectionsDelay);
      effectf_(e, AL_REVERB_LATE_REVERB_GAIN, p->flLateReverbGain);
      effectf_(e, AL_REVERB_LATE_REVERB_DELAY, p->flLateReverbDelay);
      effectf_(e, AL_REVERB_AIR_ABSORPTION_GAINHF, p->flAirAbsorptionGainHF);
      effectf_(e, AL_REVERB_ROOM_ROLLOFF_FACTOR, p->flRoomRolloffFactor);
      effecti_(e, AL_REVERB_DECAY_HFLIMIT, p->iDecayHFLimit);
    }
    // A slot takes an effect's settings when the effect is attached.
    sloti_(slot_, AL_EFFECTSLOT_EFFECT, ALint(e));
  }
  // A slot accepts gains from 0 to 1: a weight of 1.4 is sent as 1, and index -1 gives 0 whatever
  // the weight.
  float gain = p ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
  if (gain != weight_) {
    weight_ = gain;
    slotf_(slot_, AL_EFFECTSLOT_GAIN, gain);
  }
}

// Joins the source's send 0 to the slot, or to none when dry. The direct path is not touched, and
// no filter is put on the send.
void OpenAlReverb::send(ALuint source, bool wet) {
  alSource3i(source, AL_AUXILIARY_SEND_FILTER, wet ? ALint(slot_) : AL_EFFECTSLOT_NULL, 0,
             AL_FILTER_NULL);
}

}  // namespace qv

#endif
