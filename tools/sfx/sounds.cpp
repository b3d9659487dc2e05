#include "sounds.h"

#include <algorithm>
#include <cmath>

namespace sfx {
namespace {

// ---------------------------------------------------------------- footsteps

// A soft heel-and-toe on carpet: muffled noise with a low thump under it.
Buffer carpetStep(Noise& rng, float hardness) {
  Buffer heel = noise(0.16, rng);
  lowPass(heel, 350 + 250 * hardness);
  lowPass(heel, 600);
  attackDecay(heel, 0.006, 0.035 + 0.01 * hardness);
  Buffer thump = tone(Wave::Sine, 0.12, [](double t) { return 95 - 200 * t; });
  attackDecay(thump, 0.004, 0.03);
  Buffer toe = noise(0.1, rng);
  lowPass(toe, 500);
  attackDecay(toe, 0.01, 0.025);
  Buffer step;
  mixInto(step, heel, 0, 1.0f);
  mixInto(step, thump, 0, 0.5f + 0.3f * hardness);
  mixInto(step, toe, 0.07 - 0.02 * hardness, 0.5f);
  return step;
}

// A boot on steel grating: a sharp tick and inharmonic ringing.
Buffer metalStep(Noise& rng, float hardness) {
  Buffer tick = noise(0.05, rng);
  highPass(tick, 1500);
  attackDecay(tick, 0.001, 0.008);
  Buffer ring = noise(0.45, rng);
  Buffer rung(ring.size(), 0.0f);
  const double partials[] = {523, 1187, 1843, 2731};
  for (double hz : partials) {
    Buffer band = ring;
    bandPass(band, hz * rng.range(0.97f, 1.03f), 40);
    mixInto(rung, band, 0, 1.0f);
  }
  attackDecay(rung, 0.002, 0.06 + 0.03 * hardness);
  Buffer thud = tone(Wave::Sine, 0.1, [](double t) { return 120 - 300 * t; });
  attackDecay(thud, 0.002, 0.025);
  Buffer step;
  mixInto(step, tick, 0, 0.8f);
  mixInto(step, rung, 0, 2.5f);
  mixInto(step, thud, 0, 0.6f);
  return step;
}

// A hard sole on bare concrete: a dry slap with a gritty scuff after it.
Buffer concreteStep(Noise& rng, float hardness) {
  Buffer slap = noise(0.09, rng);
  bandPass(slap, 900 + 400 * hardness, 1.2);
  attackDecay(slap, 0.001, 0.014 + 0.006 * hardness);
  Buffer knock = tone(Wave::Sine, 0.08, [](double t) { return 150 - 400 * t; });
  attackDecay(knock, 0.002, 0.018);
  Buffer scuff = noise(0.12, rng);
  highPass(scuff, 2200);
  attackDecay(scuff, 0.02, 0.03);
  Buffer step;
  mixInto(step, slap, 0, 1.2f);
  mixInto(step, knock, 0, 0.7f);
  mixInto(step, scuff, 0.05 - 0.02 * hardness, 0.25f + 0.15f * hardness);
  return step;
}

// A foot through shallow water: a splash, then bubbling droplets falling back.
Buffer waterStep(Noise& rng, float hardness) {
  Buffer splash = noise(0.3, rng);
  bandPass(splash, 1400, 0.8);
  attackDecay(splash, 0.01, 0.06 + 0.04 * hardness);
  Buffer slosh = noise(0.35, rng);
  lowPass(slosh, 400);
  attackDecay(slosh, 0.03, 0.09);
  Buffer step;
  mixInto(step, splash, 0, 1.0f);
  mixInto(step, slosh, 0, 0.8f);
  const int drops = 5 + int(4 * hardness);
  for (int i = 0; i < drops; ++i) {
    const double start = rng.range(0.5f, 1.4f) * 1000;
    Buffer drop = tone(Wave::Sine, 0.04, [start](double t) { return start + 9000 * t; });
    attackDecay(drop, 0.001, 0.008);
    mixInto(step, drop, rng.range(0.04f, 0.25f), rng.range(0.1f, 0.3f));
  }
  return step;
}

// Two steps a cycle, the first at once, so a loop started on the first
// stride is heard on that stride.
template <class StepFn>
Buffer footsteps(std::uint32_t seed, double cycle, float hardness, StepFn makeStep) {
  Noise rng(seed);
  Buffer loop = silence(cycle);
  mixLooped(loop, makeStep(rng, hardness), 0, 1.0f);
  mixLooped(loop, makeStep(rng, hardness * 0.9f), cycle / 2, 0.85f);
  normalize(loop, 0.8f);
  return loop;
}

// ---------------------------------------------------------------- items

Buffer pickUp() {
  Buffer out;
  const double notes[] = {659.3, 987.8, 1318.5};
  for (int i = 0; i < 3; ++i) {
    Buffer n = tone(Wave::Triangle, 0.16, notes[i]);
    attackDecay(n, 0.003, 0.05);
    mixInto(out, n, 0.055 * i, 1.0f);
  }
  normalize(out, 0.7f);
  return out;
}

Buffer errorBuzz() {
  Buffer out;
  for (int i = 0; i < 2; ++i) {
    Buffer b = tone(Wave::Square, 0.13, 155);
    lowPass(b, 1200);
    fadeInOut(b, 0.005, 0.03);
    mixInto(out, b, 0.18 * i, 1.0f);
  }
  normalize(out, 0.6f);
  return out;
}

Buffer doorOpened() {
  Noise rng(7);
  Buffer latch = noise(0.06, rng);
  highPass(latch, 2000);
  attackDecay(latch, 0.001, 0.012);
  // A hinge creak: a rough saw whose pitch wanders.
  Buffer creak = tone(Wave::Saw, 1.1, [](double t) {
    return 110 + 35 * std::sin(6.0 * t) + 20 * std::sin(23.0 * t);
  });
  bandPass(creak, 900, 3);
  Buffer grit = noise(1.1, rng);
  bandPass(grit, 1400, 2);
  mixInto(creak, grit, 0, 0.3f);
  fadeInOut(creak, 0.15, 0.4);
  Buffer out;
  mixInto(out, latch, 0, 1.0f);
  mixInto(out, creak, 0.08, 0.8f);
  normalize(out, 0.7f);
  return out;
}

Buffer paper() {
  Noise rng(11);
  Buffer rustle = noise(0.55, rng);
  bandPass(rustle, 3200, 0.8);
  Noise flutter(12);
  float level = 0;
  shape(rustle, [&](double t) {
    // Crinkles: a jumpy level that settles.
    if (int(t * kRate) % 300 == 0)
      level = flutter.range(0.2f, 1.0f);
    return level * float(std::exp(-t * 3.0));
  });
  fadeInOut(rustle, 0.02, 0.1);
  normalize(rustle, 0.6f);
  return rustle;
}

Buffer pageTurn() {
  Noise rng(13);
  Buffer whoosh = noise(0.4, rng);
  Buffer swept(whoosh.size(), 0.0f);
  // A rising band as the page lifts, cross-faded in two halves.
  Buffer low = whoosh, high = whoosh;
  bandPass(low, 1200, 1.2);
  bandPass(high, 3500, 1.2);
  shape(low, [](double t) { return float(std::max(0.0, 1 - t / 0.3)); });
  shape(high, [](double t) { return float(std::min(1.0, t / 0.3)); });
  mixInto(swept, low, 0, 1.0f);
  mixInto(swept, high, 0, 1.0f);
  fadeInOut(swept, 0.08, 0.12);
  Buffer flap = noise(0.05, rng);
  lowPass(flap, 900);
  attackDecay(flap, 0.002, 0.015);
  mixInto(swept, flap, 0.33, 1.2f);
  normalize(swept, 0.6f);
  return swept;
}

// ---------------------------------------------------------------- keypad

Buffer dtmf(double low, double high, double seconds) {
  Buffer a = tone(Wave::Sine, seconds, low);
  Buffer b = tone(Wave::Sine, seconds, high);
  mixInto(a, b, 0, 1.0f);
  fadeInOut(a, 0.004, 0.015);
  return a;
}

Buffer keypadDigit() {
  Buffer d = dtmf(852, 1336, 0.09);
  normalize(d, 0.55f);
  return d;
}

Buffer keypadCleared() {
  Buffer out;
  mixInto(out, dtmf(941, 1477, 0.1), 0, 1.0f);
  mixInto(out, dtmf(697, 1209, 0.14), 0.12, 1.0f);
  normalize(out, 0.55f);
  return out;
}

Buffer chime(double hz, double seconds, double decay) {
  Buffer a = tone(Wave::Sine, seconds, hz);
  Buffer b = tone(Wave::Sine, seconds, hz * 2.01);
  Buffer c = tone(Wave::Sine, seconds, hz * 3.0);
  mixInto(a, b, 0, 0.4f);
  mixInto(a, c, 0, 0.15f);
  attackDecay(a, 0.004, decay);
  fadeInOut(a, 0, 0.05);
  return a;
}

Buffer keypadAccepted() {
  Buffer out;
  const double notes[] = {784, 988, 1175};
  for (int i = 0; i < 3; ++i)
    mixInto(out, chime(notes[i], 0.3, 0.09), 0.09 * i, 1.0f);
  normalize(out, 0.65f);
  return out;
}

// A save point took the snapshot: two low, soft notes over a hum, quiet
// enough not to sound like a threat.
Buffer saved() {
  Buffer out;
  mixInto(out, chime(440, 0.9, 0.25), 0, 1.0f);
  mixInto(out, chime(587.3, 1.1, 0.32), 0.16, 0.8f);
  Buffer hum = tone(Wave::Sine, 1.1, 110);
  fadeInOut(hum, 0.15, 0.6);
  mixInto(out, hum, 0, 0.35f);
  normalize(out, 0.5f);
  return out;
}

// ---------------------------------------------------------------- elevator

Buffer elevatorIn() {
  Buffer out = chime(880, 1.0, 0.3);
  normalize(out, 0.6f);
  return out;
}

Buffer elevatorOut() {
  Buffer out;
  mixInto(out, chime(784, 0.6, 0.2), 0, 1.0f);
  mixInto(out, chime(622, 0.9, 0.28), 0.35, 1.0f);
  normalize(out, 0.6f);
  return out;
}

Buffer elevatorRide() {
  Noise rng(17);
  const double seconds = 4.0;
  Buffer hum = tone(Wave::Sine, seconds, [](double t) { return 58 + 1.5 * std::sin(1.3 * t); });
  Buffer hum2 = tone(Wave::Triangle, seconds, 116);
  lowPass(hum2, 300);
  mixInto(hum, hum2, 0, 0.35f);
  Buffer rumble = noise(seconds, rng);
  lowPass(rumble, 180);
  lowPass(rumble, 180);
  mixInto(hum, rumble, 0, 2.0f);
  fadeInOut(hum, 0.6, 0.8);
  Buffer clunk = noise(0.2, rng);
  lowPass(clunk, 400);
  attackDecay(clunk, 0.002, 0.05);
  Buffer out;
  mixInto(out, clunk, 0, 1.0f);
  mixInto(out, hum, 0.05, 1.0f);
  normalize(out, 0.7f);
  return out;
}

// ---------------------------------------------------------------- threat

// A filtered saw over one loop; the filter runs through a loop first, so
// its state at the start matches the end and the loop has no click.
Buffer loopedDrone(double cycle, double hz) {
  Buffer two = tone(Wave::Saw, 2 * cycle, hz);
  lowPass(two, 220);
  return Buffer(two.begin() + std::ptrdiff_t(samplesFor(cycle)), two.end());
}

// 3.2 seconds hold whole cycles of every part, so the loop has no seam.
// The drone alone is too low for the ears to place, so a rasping growl and
// a dissonant shriek above it tell the player which side it is on.
Buffer chase() {
  const double cycle = 3.2;
  const double pi2 = 6.283185307179586;
  Noise rng(19);
  Buffer loop = loopedDrone(cycle, 45);
  mixInto(loop, loopedDrone(cycle, 67.5), 0, 0.5f);
  for (float& x : loop)
    x *= 0.25f;
  // A high dissonant pair that swells and ebbs twice per loop.
  Buffer shriek = tone(Wave::Sine, cycle, 1762.5);
  Buffer rub = tone(Wave::Sine, cycle, 1868.75);
  mixInto(shriek, rub, 0, 1.0f);
  shape(shriek, [=](double t) { return float(0.5 - 0.5 * std::cos(pi2 * 2 * t / cycle)); });
  mixInto(loop, shriek, 0, 0.1f);
  // The growl: throat noise rattling 25 times a second, closed at both ends.
  Buffer growl = noise(cycle, rng);
  bandPass(growl, 1100, 1.2);
  shape(growl, [=](double t) {
    double rattle = 0.6 + 0.4 * std::sin(pi2 * 25 * t);
    double swell = 0.55 - 0.45 * std::cos(pi2 * 4 * t / cycle);
    return float(rattle * swell * std::sin(3.14159265 * t / cycle));
  });
  mixInto(loop, growl, 0, 2.6f);
  for (int beat = 0; beat < 8; ++beat) {
    Buffer thump = tone(Wave::Sine, 0.25, [](double t) { return 70 - 120 * t; });
    attackDecay(thump, 0.003, 0.06);
    Buffer hit = noise(0.05, rng);
    lowPass(hit, 2500);
    attackDecay(hit, 0.001, 0.01);
    mixLooped(loop, thump, 0.4 * beat, 0.45f);
    mixLooped(loop, hit, 0.4 * beat, 0.6f);
  }
  // Pressed hard, so it carries over the room's own sound.
  saturate(loop, 3);
  normalize(loop, 0.8f);
  return loop;
}

// In, out, a short rest: the envelope is closed at both ends of the loop.
Buffer breathing() {
  Noise rng(23);
  Buffer loop = silence(3.0);
  Buffer in = noise(1.1, rng);
  bandPass(in, 1300, 1.5);
  shape(in, [](double t) { return float(std::pow(std::sin(3.14159265 * t / 1.1), 1.5)); });
  Buffer out = noise(1.4, rng);
  bandPass(out, 700, 1.2);
  shape(out, [](double t) { return float(std::pow(std::sin(3.14159265 * t / 1.4), 2.0)); });
  mixInto(loop, in, 0.05, 0.8f);
  mixInto(loop, out, 1.3, 1.0f);
  loop.resize(samplesFor(3.0));
  saturate(loop, 2);
  normalize(loop, 0.7f);
  return loop;
}

// A ceiling tube's buzz: the mains hum and its harmonics in whole cycles
// only (2 s holds 240 of 120 Hz), so the loop has no seam.
Buffer lightHum() {
  Noise rng(31);
  const double seconds = 2.0;
  Buffer hum = tone(Wave::Sine, seconds, 120);
  mixInto(hum, tone(Wave::Sine, seconds, 240), 0, 0.5f);
  mixInto(hum, tone(Wave::Square, seconds, 360), 0, 0.06f);
  Buffer hiss = noise(seconds, rng);
  bandPass(hiss, 4000, 0.7);
  mixInto(hum, hiss, 0, 0.05f);
  normalize(hum, 0.35f);
  return hum;
}

// ---------------------------------------------------------------- interface

Buffer uiClick() {
  Noise rng(29);
  Buffer click = tone(Wave::Sine, 0.035, 1900);
  attackDecay(click, 0.001, 0.008);
  Buffer tick = noise(0.01, rng);
  highPass(tick, 3000);
  mixInto(click, tick, 0, 0.3f);
  normalize(click, 0.6f);
  return click;
}

Buffer uiBack() {
  Buffer out;
  Buffer a = tone(Wave::Triangle, 0.07, 880);
  attackDecay(a, 0.002, 0.03);
  Buffer b = tone(Wave::Triangle, 0.09, 587);
  attackDecay(b, 0.002, 0.035);
  mixInto(out, a, 0, 1.0f);
  mixInto(out, b, 0.055, 1.0f);
  normalize(out, 0.6f);
  return out;
}

Buffer qualityChange() {
  Buffer sweep = tone(Wave::Sine, 0.3, [](double t) { return 600 + 2400 * t; });
  Buffer shimmer = tone(Wave::Sine, 0.3, [](double t) { return 1200 + 4800 * t; });
  mixInto(sweep, shimmer, 0, 0.3f);
  attackDecay(sweep, 0.01, 0.09);
  fadeInOut(sweep, 0, 0.04);
  normalize(sweep, 0.55f);
  return sweep;
}

Buffer coin() {
  Buffer out;
  Buffer a = tone(Wave::Square, 0.08, 987.8);
  lowPass(a, 4000);
  fadeInOut(a, 0.003, 0);
  Buffer b = tone(Wave::Square, 0.4, 1318.5);
  lowPass(b, 4000);
  attackDecay(b, 0.002, 0.12);
  fadeInOut(b, 0, 0.05);
  mixInto(out, a, 0, 1.0f);
  mixInto(out, b, 0.08, 1.0f);
  normalize(out, 0.45f);
  return out;
}

Buffer drink() {
  Noise rng(31);
  Buffer out;
  for (int i = 0; i < 3; ++i) {
    Buffer gulp = tone(Wave::Sine, 0.22, [](double t) { return 340 - 700 * t; });
    attackDecay(gulp, 0.01, 0.05);
    Buffer wet = noise(0.22, rng);
    bandPass(wet, 500, 4);
    attackDecay(wet, 0.01, 0.05);
    mixInto(gulp, wet, 0, 0.8f);
    mixInto(out, gulp, 0.38 * i, 1.0f - 0.12f * i);
  }
  Buffer sigh = noise(0.35, rng);
  bandPass(sigh, 800, 1.2);
  shape(sigh, [](double t) { return float(std::sin(3.14159265 * t / 0.35)); });
  mixInto(out, sigh, 1.2, 0.25f);
  normalize(out, 0.65f);
  return out;
}

// ---------------------------------------------------------------- deaths

// Caught: a blow that drops into the floor, a shriek of two close pitches
// bending apart, and a low hum left ringing under the death screen.
Buffer deathSting() {
  Noise rng(37);
  Buffer out;
  Buffer boom = tone(Wave::Sine, 2.4, [](double t) { return 30 + 60 * std::exp(-t * 3); });
  attackDecay(boom, 0.004, 0.7);
  mixInto(out, boom, 0, 1.0f);
  Buffer crack = noise(0.5, rng);
  lowPass(crack, 900);
  attackDecay(crack, 0.001, 0.09);
  mixInto(out, crack, 0, 0.9f);
  Buffer shriek =
      tone(Wave::Saw, 2.2, [](double t) { return 740 + 12 * std::sin(31 * t) - 40 * t; });
  Buffer rub = tone(Wave::Saw, 2.2, [](double t) { return 784 + 9 * std::sin(27 * t) + 25 * t; });
  mixInto(shriek, rub, 0, 1.0f);
  bandPass(shriek, 1500, 1.5);
  fadeInOut(shriek, 0.02, 1.6);
  mixInto(out, shriek, 0.03, 0.35f);
  Buffer drone = tone(Wave::Triangle, 3.6, 55);
  mixInto(drone, tone(Wave::Sine, 3.6, 58.3), 0, 0.8f);
  lowPass(drone, 300);
  fadeInOut(drone, 0.6, 1.8);
  mixInto(out, drone, 0.4, 0.45f);
  normalize(out, 0.85f);
  return out;
}

// The mind goes: the lights' hum swells and climbs into a ringing in the
// ears, then drops away to a dull thud.
Buffer sanitySting() {
  Noise rng(41);
  const double swell = 2.6;
  Buffer out = tone(Wave::Sine, swell, [](double t) { return 120 + 18 * t * t; });
  mixInto(out, tone(Wave::Square, swell, [](double t) { return 240 + 36 * t * t; }), 0, 0.08f);
  mixInto(out, tone(Wave::Sine, swell, [](double t) { return 360 + 54 * t * t; }), 0, 0.3f);
  Buffer hiss = noise(swell, rng);
  bandPass(hiss, 4000, 0.8);
  mixInto(out, hiss, 0, 0.08f);
  shape(out, [=](double t) { return float(0.15 + 0.85 * (t / swell) * (t / swell)); });
  Buffer ring = tone(Wave::Sine, swell + 1.2, [](double t) { return 3600 + 250 * t; });
  shape(ring, [=](double t) {
    double in = std::min(1.0, t / swell);
    return float(in * in * in * (t < swell ? 1.0 : std::exp(-(t - swell) * 2.5)));
  });
  mixInto(out, ring, 0, 0.22f);
  Buffer thud = tone(Wave::Sine, 0.9, [](double t) { return 60 - 30 * t; });
  attackDecay(thud, 0.003, 0.25);
  mixInto(out, thud, swell, 1.0f);
  normalize(out, 0.8f);
  return out;
}

// ---------------------------------------------------------------- the TV

// A dead channel: hiss, the set's 50 Hz hum in whole cycles (2 s holds 100)
// and the odd crackle. The hiss is filtered over two loops and the second
// kept, so the filter has settled where the loop starts.
Buffer tvStatic() {
  const double cycle = 2.0;
  Noise rng(37);
  Buffer two = noise(2 * cycle, rng);
  bandPass(two, 3200, 0.5);
  Buffer loop(two.begin() + std::ptrdiff_t(samplesFor(cycle)), two.end());
  mixInto(loop, tone(Wave::Sine, cycle, 50), 0, 0.25f);
  mixInto(loop, tone(Wave::Square, cycle, 100), 0, 0.03f);
  for (int i = 0; i < 9; ++i) {
    Buffer pop = noise(0.015, rng);
    highPass(pop, 2000);
    attackDecay(pop, 0.0005, 0.003);
    mixLooped(loop, pop, rng.range(0.0f, float(cycle) - 0.02f), rng.range(0.4f, 1.0f));
  }
  normalize(loop, 0.5f);
  return loop;
}

// Something stands behind the sofa: a low swell that rises under a burst of
// static and dies away.
Buffer watcherArrives() {
  Noise rng(41);
  const double seconds = 3.5;
  Buffer swell = tone(Wave::Saw, seconds, [](double t) { return 38 + 10 * t; });
  lowPass(swell, 260);
  shape(swell, [=](double t) { return float(std::sin(3.14159265 * t / seconds)); });
  Buffer burst = noise(1.2, rng);
  bandPass(burst, 2500, 0.6);
  attackDecay(burst, 0.01, 0.35);
  Buffer whine = tone(Wave::Sine, seconds, [](double t) { return 2900 + 300 * t; });
  shape(whine, [=](double t) { return float(std::pow(std::sin(3.14159265 * t / seconds), 3)); });
  Buffer out;
  mixInto(out, swell, 0, 0.35f);
  mixInto(out, burst, 0.05, 0.6f);
  mixInto(out, whine, 0, 0.05f);
  // Steps coming in behind: heels on a hard floor are what give its place away.
  for (int i = 0; i < 5; ++i) {
    Buffer step = noise(0.12, rng);
    bandPass(step, 1400, 1.1);
    attackDecay(step, 0.002, 0.025);
    mixInto(out, step, 0.7 + 0.52 * i, 2.6f + 0.3f * float(i));
  }
  saturate(out, 3);
  normalize(out, 0.8f);
  return out;
}

// The pale thing at your side: a sharp intake of breath close to the ear
// over a low thump, gone as fast as it came.
Buffer attackerAppears() {
  Noise rng(43);
  Buffer breath = noise(0.9, rng);
  bandPass(breath, 1800, 0.9);
  shape(breath, [](double t) {
    return float(std::min(1.0, t / 0.5) * std::exp(-std::max(0.0, t - 0.5) * 9));
  });
  Buffer thump = tone(Wave::Sine, 1.4, [](double t) { return 48 + 40 * std::exp(-t * 6); });
  attackDecay(thump, 0.003, 0.5);
  // The breath is what says where it stands; the thump is felt more than placed.
  Buffer out;
  mixInto(out, thump, 0, 0.3f);
  mixInto(out, breath, 0, 1.0f);
  saturate(out, 2.5);
  normalize(out, 0.8f);
  return out;
}

// The ending's bed: a soft open fifth in whole cycles of every partial
// (4 s holds 440 of 110 Hz and 660 of 165 Hz), breathing once a loop.
Buffer endingDrone() {
  const double cycle = 4.0;
  Buffer loop = tone(Wave::Sine, cycle, 110);
  mixInto(loop, tone(Wave::Sine, cycle, 165), 0, 0.6f);
  mixInto(loop, tone(Wave::Triangle, cycle, 220), 0, 0.15f);
  mixInto(loop, tone(Wave::Sine, cycle, 330.25), 0, 0.08f);
  shape(loop,
        [=](double t) { return float(0.75 + 0.25 * std::cos(6.283185307179586 * t / cycle)); });
  normalize(loop, 0.8f);
  return loop;
}

// The moment a hostile shows itself: strings bowed hard on a cluster a
// semitone apart, rising out of nothing into a struck low note.
Buffer threatSting() {
  Noise rng(47);
  Buffer out;
  const double cluster[4] = {311.1, 329.6, 349.2, 466.2};
  for (int i = 0; i < 4; ++i) {
    double hz = cluster[i];
    Buffer bow =
        tone(Wave::Saw, 2.0, [=](double t) { return hz * (1 + 0.004 * std::sin(29 * t + i)); });
    lowPass(bow, 2600);
    shape(bow, [](double t) {
      return float(std::min(1.0, t / 0.12) * std::exp(-std::max(0.0, t - 0.3) * 2.2));
    });
    mixInto(out, bow, 0, 0.25f);
  }
  Buffer hit = tone(Wave::Sine, 1.8, [](double t) { return 58 + 30 * std::exp(-t * 8); });
  attackDecay(hit, 0.003, 0.5);
  mixInto(out, hit, 0.1, 0.6f);
  Buffer scrape = noise(0.6, rng);
  bandPass(scrape, 2200, 1.2);
  attackDecay(scrape, 0.02, 0.15);
  mixInto(out, scrape, 0.08, 0.3f);
  saturate(out, 2);
  normalize(out, 0.8f);
  return out;
}

// ---------------------------------------------------------------- warehouse

// A cabinet's tune: square-wave arpeggios over a bass line, 16 steps of
// 0.2 s, so the 3.2 s loop ends where it began.
Buffer arcadeLoop() {
  const double step = 0.2;
  const double lead[16] = {523.3, 659.3, 784.0, 1046.5, 784.0, 659.3, 587.3, 698.5,
                           880.0, 698.5, 587.3, 493.9,  523.3, 659.3, 784.0, 659.3};
  const double bass[4] = {130.8, 146.8, 110.0, 98.0};
  Buffer loop = silence(16 * step);
  for (int i = 0; i < 16; ++i) {
    Buffer note = tone(Wave::Square, step * 0.9, lead[i]);
    lowPass(note, 3500);
    attackDecay(note, 0.004, 0.09);
    mixLooped(loop, note, i * step, 0.45f);
  }
  for (int i = 0; i < 8; ++i) {
    Buffer low = tone(Wave::Triangle, step * 1.8, bass[i / 2]);
    attackDecay(low, 0.006, 0.25);
    fadeInOut(low, 0, 0.02);
    mixLooped(loop, low, i * 2 * step, 0.8f);
  }
  normalize(loop, 0.5f);
  return loop;
}

// Live wires: a mains buzz torn by crackles; 1.5 s holds whole cycles of
// 100 Hz, and the crackles wrap round the loop.
Buffer wireBuzz() {
  Noise rng(41);
  const double seconds = 1.5;
  Buffer buzz = tone(Wave::Saw, seconds, 100);
  lowPass(buzz, 900);
  mixInto(buzz, tone(Wave::Square, seconds, 200), 0, 0.15f);
  for (int i = 0; i < 14; ++i) {
    Buffer snap = noise(0.03, rng);
    highPass(snap, 2500);
    attackDecay(snap, 0.0005, 0.006);
    mixLooped(buzz, snap, rng.range(0, float(seconds)), rng.range(0.8f, 2.2f));
  }
  normalize(buzz, 0.6f);
  return buzz;
}

}  // namespace

std::vector<Sound> allSounds() {
  std::vector<Sound> s;
  s.push_back({"footstep_carpet_walk", footsteps(1, 1.0, 0.2f, carpetStep)});
  s.push_back({"footstep_carpet_run", footsteps(2, 0.64, 1.0f, carpetStep)});
  s.push_back({"footstep_metal_walk", footsteps(3, 1.0, 0.2f, metalStep)});
  s.push_back({"footstep_metal_run", footsteps(4, 0.64, 1.0f, metalStep)});
  s.push_back({"footstep_concrete_walk", footsteps(5, 1.0, 0.2f, concreteStep)});
  s.push_back({"footstep_concrete_run", footsteps(6, 0.64, 1.0f, concreteStep)});
  s.push_back({"footstep_water_walk", footsteps(7, 1.0, 0.2f, waterStep)});
  s.push_back({"footstep_water_run", footsteps(8, 0.64, 1.0f, waterStep)});
  s.push_back({"pick_up", pickUp()});
  s.push_back({"error", errorBuzz()});
  s.push_back({"door_opened", doorOpened()});
  s.push_back({"paper", paper()});
  s.push_back({"keypad_cleared", keypadCleared()});
  s.push_back({"keypad_digit", keypadDigit()});
  s.push_back({"keypad_accepted", keypadAccepted()});
  s.push_back({"saved", saved()});
  s.push_back({"elevator_in", elevatorIn()});
  s.push_back({"elevator_out", elevatorOut()});
  s.push_back({"elevator_ride", elevatorRide()});
  s.push_back({"chase", chase()});
  s.push_back({"breathing", breathing()});
  s.push_back({"light_hum", lightHum()});
  s.push_back({"ui_click", uiClick()});
  s.push_back({"ui_back", uiBack()});
  s.push_back({"quality_change", qualityChange()});
  s.push_back({"page_turn", pageTurn()});
  s.push_back({"coin", coin()});
  s.push_back({"drink", drink()});
  s.push_back({"death_sting", deathSting()});
  s.push_back({"sanity_death_sting", sanitySting()});
  s.push_back({"tv_static", tvStatic()});
  s.push_back({"watcher_arrives", watcherArrives()});
  s.push_back({"ending_drone", endingDrone()});
  s.push_back({"arcade_loop", arcadeLoop()});
  s.push_back({"wire_buzz", wireBuzz()});
  s.push_back({"attacker_appears", attackerAppears()});
  s.push_back({"threat_sting", threatSting()});
  return s;
}

}  // namespace sfx
