#include "loops.h"

#include <cmath>

namespace sfx {
namespace {

constexpr double kTau = 6.283185307179586;

// The nearest pitch with whole cycles in `cycle` seconds, so a held tone
// meets its own start at the seam.
double whole(double hz, double cycle) {
  return std::round(hz * cycle) / cycle;
}

// `b` holds a loop of `cycle` seconds and a little more; that tail is laid
// over the head with an equal-power fade, so noise loops without a seam.
Buffer seamless(const Buffer& b, double cycle) {
  const std::size_t n = samplesFor(cycle);
  const std::size_t over = b.size() - n;
  Buffer out(b.begin(), b.begin() + std::ptrdiff_t(n));
  for (std::size_t i = 0; i < over; ++i) {
    double t = (double(i) + 0.5) / double(over);
    out[i] = float(b[i] * std::sqrt(t) + b[n + i] * std::sqrt(1 - t));
  }
  return out;
}

// Filtered noise over a loop: air moving, a room's tone.
Buffer air(double cycle, Noise& rng, double lowHz, double highHz) {
  Buffer b = noise(cycle + 1, rng);
  lowPass(b, lowHz);
  lowPass(b, lowHz);
  highPass(b, highHz);
  return seamless(b, cycle);
}

// A held tone of whole cycles, slowly swelling `swells` times per loop.
Buffer held(Wave wave, double cycle, double hz, int swells, float depth) {
  Buffer b = tone(wave, cycle, whole(hz, cycle));
  shape(b, [=](double t) {
    return float(1 - depth * (0.5 - 0.5 * std::cos(kTau * swells * t / cycle)));
  });
  return b;
}

// A saw through a low-pass, filtered over two loops and cut to the second,
// so the filter's state at the start matches the end.
Buffer darkSaw(double cycle, double hz, double cutoff) {
  Buffer two = tone(Wave::Saw, 2 * cycle, whole(hz, cycle));
  lowPass(two, cutoff);
  lowPass(two, cutoff);
  return Buffer(two.begin() + std::ptrdiff_t(samplesFor(cycle)), two.end());
}

Buffer bell(double hz, double ring) {
  Buffer b = tone(Wave::Sine, ring * 4, hz);
  mixInto(b, tone(Wave::Sine, ring * 4, hz * 2.76), 0, 0.25f);
  mixInto(b, tone(Wave::Sine, ring * 4, hz * 5.4), 0, 0.08f);
  attackDecay(b, 0.004, ring);
  return b;
}

// ---------------------------------------------------------------- title

// A music box left running in an empty room: a slow line in A minor over
// a pad that breathes once a chord, four chords of four seconds.
Buffer titleMusic() {
  const double cycle = 16;
  const double chords[4][3] = {{220.0, 261.63, 329.63},
                               {174.61, 220.0, 261.63},
                               {196.0, 246.94, 293.66},
                               {164.81, 207.65, 246.94}};
  Buffer loop = silence(cycle);
  for (int c = 0; c < 4; ++c) {
    Buffer pad = silence(4);
    for (double hz : chords[c]) {
      mixInto(pad, tone(Wave::Sine, 4, whole(hz, 4)), 0, 0.5f);
      mixInto(pad, tone(Wave::Triangle, 4, whole(hz / 2, 4)), 0, 0.12f);
    }
    shape(pad, [](double t) { return float(std::pow(std::sin(3.14159265 * t / 4), 0.7)); });
    mixLooped(loop, pad, 4.0 * c, 0.3f);
  }
  // Half-second steps; 0 rests.
  const double line[32] = {659.26, 0, 523.25, 0, 493.88, 0, 440.0,  0, 698.46, 0, 659.26, 0,
                           523.25, 0, 0,      0, 587.33, 0, 493.88, 0, 392.0,  0, 493.88, 0,
                           659.26, 0, 0,      0, 415.30, 0, 329.63, 0};
  for (int i = 0; i < 32; ++i) {
    if (line[i] > 0)
      mixLooped(loop, bell(line[i], 0.7), 0.5 * i, 0.35f);
  }
  mixInto(loop, held(Wave::Sine, cycle, 110, 2, 0.5f), 0, 0.15f);
  normalize(loop, 0.7f);
  return loop;
}

// ---------------------------------------------------------------- levels

// The yellow rooms: the tubes' mains hum and their thin buzz over moving air.
Buffer yellowRooms() {
  const double cycle = 16;
  Noise rng(101);
  Buffer loop = darkSaw(cycle, 60, 400);
  mixInto(loop, held(Wave::Sine, cycle, 120, 3, 0.3f), 0, 0.6f);
  mixInto(loop, held(Wave::Sine, cycle, 180, 5, 0.6f), 0, 0.15f);
  Buffer buzz = air(cycle, rng, 5000, 2500);
  shape(buzz, [](double t) { return float(std::abs(std::sin(kTau * 60 * t))); });
  mixInto(loop, buzz, 0, 0.5f);
  mixInto(loop, air(cycle, rng, 500, 60), 0, 1.6f);
  normalize(loop, 0.7f);
  return loop;
}

// The warehouse: a deep drone beating against itself, and the building's
// frame groaning once a loop.
Buffer warehouseDrone() {
  const double cycle = 20;
  Noise rng(103);
  Buffer loop = darkSaw(cycle, 41.25, 180);
  mixInto(loop, darkSaw(cycle, 55.05, 160), 0, 0.6f);
  Buffer groan = air(cycle, rng, 2000, 40);
  bandPass(groan, 310, 9);
  shape(groan, [=](double t) { return float(std::pow(std::sin(3.14159265 * t / cycle), 4)); });
  mixInto(loop, groan, 0, 3.0f);
  mixInto(loop, air(cycle, rng, 250, 30), 0, 1.2f);
  normalize(loop, 0.7f);
  return loop;
}

// Rain on a metal roof far overhead: a sheet of hiss, the drum of the
// roof under it and single drops ticking on the sheets.
Buffer rainOnRoof() {
  const double cycle = 16;
  Noise rng(107);
  Buffer loop = air(cycle, rng, 5000, 500);
  for (float& x : loop)
    x *= 0.6f;
  mixInto(loop, air(cycle, rng, 180, 40), 0, 1.8f);
  for (int i = 0; i < 500; ++i) {
    Buffer drop = noise(0.03, rng);
    bandPass(drop, rng.range(1800, 5200), 3);
    attackDecay(drop, 0.0005, 0.005);
    mixLooped(loop, drop, rng.range(0, float(cycle)), rng.range(0.3f, 1.6f));
  }
  normalize(loop, 0.7f);
  return loop;
}

// The TV room: a wall clock ticking over the low hiss of a set left on.
Buffer tvRoom() {
  const double cycle = 16;
  Noise rng(109);
  Buffer loop = air(cycle, rng, 6000, 1500);
  for (float& x : loop)
    x *= 0.6f;
  mixInto(loop, air(cycle, rng, 300, 40), 0, 1.2f);
  for (int s = 0; s < 16; ++s) {
    Buffer tick = noise(0.04, rng);
    bandPass(tick, s % 2 ? 2400 : 3600, 6);
    attackDecay(tick, 0.0005, 0.006);
    mixLooped(loop, tick, s, 0.9f);
  }
  normalize(loop, 0.7f);
  return loop;
}

// The arcade cabinet's own tune: four turns of a square-wave line over a
// bass that walks a different way each time.
Buffer arcadeTune() {
  const double step = 0.2;
  const double lead[4][16] = {{523.3, 659.3, 784.0, 1046.5, 784.0, 659.3, 587.3, 698.5, 880.0,
                               698.5, 587.3, 493.9, 523.3, 659.3, 784.0, 659.3},
                              {440.0, 523.3, 659.3, 880.0, 659.3, 523.3, 587.3, 698.5, 880.0,
                               1046.5, 880.0, 698.5, 659.3, 587.3, 523.3, 493.9},
                              {349.2, 440.0, 523.3, 698.5, 523.3, 440.0, 392.0, 493.9, 587.3, 784.0,
                               587.3, 493.9, 523.3, 659.3, 784.0, 1046.5},
                              {392.0, 493.9, 587.3, 784.0, 587.3, 493.9, 440.0, 523.3, 659.3, 523.3,
                               440.0, 392.0, 392.0, 493.9, 587.3, 493.9}};
  const double bass[4][4] = {{130.8, 146.8, 110.0, 98.0},
                             {110.0, 98.0, 87.3, 82.4},
                             {87.3, 98.0, 130.8, 110.0},
                             {98.0, 110.0, 123.5, 98.0}};
  Noise rng(113);
  Buffer loop = silence(64 * step);
  for (int turn = 0; turn < 4; ++turn) {
    double at = turn * 16 * step;
    for (int i = 0; i < 16; ++i) {
      Buffer note = tone(Wave::Square, step * 0.9, lead[turn][i]);
      lowPass(note, 3500);
      attackDecay(note, 0.004, 0.09);
      mixLooped(loop, note, at + i * step, 0.4f);
      Buffer hat = noise(0.03, rng);
      highPass(hat, 6000);
      attackDecay(hat, 0.0005, 0.01);
      mixLooped(loop, hat, at + i * step + step / 2, 0.25f);
    }
    for (int i = 0; i < 8; ++i) {
      Buffer low = tone(Wave::Triangle, step * 1.8, bass[turn][i / 2]);
      attackDecay(low, 0.006, 0.25);
      fadeInOut(low, 0, 0.02);
      mixLooped(loop, low, at + i * 2 * step, 0.8f);
    }
  }
  normalize(loop, 0.6f);
  return loop;
}

// The tutorial's room: quieter than the levels, a soft chord held under the
// air, and a drip now and then.
Buffer tutorialRoom() {
  const double cycle = 16;
  Noise rng(127);
  Buffer loop = air(cycle, rng, 400, 50);
  for (double hz : {130.81, 196.0, 246.94, 329.63})
    mixInto(loop, held(Wave::Sine, cycle, hz, 1, 0.5f), 0, 0.08f);
  for (double at : {2.3, 7.1, 11.8, 14.6}) {
    Buffer drip = tone(Wave::Sine, 0.15, [](double t) { return 1400 + 900 * t; });
    attackDecay(drip, 0.002, 0.03);
    mixLooped(loop, drip, at, 0.1f);
  }
  normalize(loop, 0.7f);
  return loop;
}

}  // namespace

std::vector<Sound> allLoops() {
  std::vector<Sound> s;
  s.push_back({"title_music", titleMusic()});
  s.push_back({"yellow_rooms", yellowRooms()});
  s.push_back({"warehouse_drone", warehouseDrone()});
  s.push_back({"rain_on_roof", rainOnRoof()});
  s.push_back({"tv_room", tvRoom()});
  s.push_back({"arcade_tune", arcadeTune()});
  s.push_back({"tutorial_room", tutorialRoom()});
  return s;
}

}  // namespace sfx
