#include "models.h"

#include <cmath>

#include "builder.h"

namespace models {

namespace {

using qv::kPi;

// A solid rod of `radius` from `from` to `to`, capped at both ends.
void rod(Builder& b, Vec3 from, Vec3 to, float radius, int segments = 16) {
  Vec3 d = to - from;
  float length = d.magnitude();
  b.lathe(Frame::along(from, d), {{0, 0}, {radius, 0}, {radius, length}, {0, length}}, segments,
          false);
}

// A frame whose x axis is turned by `degrees` about its z axis (a strip laid
// diagonally across a face).
Frame tilted(Vec3 origin, float degrees) {
  float a = degrees * kPi / 180;
  Frame f{origin};
  f.x = {std::cos(a), std::sin(a), 0};
  f.y = {-std::sin(a), std::cos(a), 0};
  return f;
}

// ---------------------------------------------------------------- items

// "01": a 0.5 m length of a steel ladder lying flat: two box rails, two
// rungs bolted through them, a sheared end.
qv::MeshData ladderPiece() {
  Builder b;
  const float railY = 0.026f, railZ = 0.15f;
  for (float z : {-railZ, railZ})
    b.roundedBox(Frame::at({0, railY, z}), {0.5f, 0.052f, 0.024f}, 0.003f);
  for (float x : {-0.13f, 0.12f}) {
    rod(b, {x, railY, -railZ - 0.018f}, {x, railY, railZ + 0.018f}, 0.014f, 20);
    for (float z : {-railZ - 0.018f, railZ + 0.018f}) {
      Vec3 out{0, 0, z < 0 ? -1.0f : 1.0f};
      // Bolt heads outside the rails.
      b.lathe(Frame::along({x, railY, z}, out), {{0, 0}, {0.02f, 0}, {0.02f, 0.006f}, {0, 0.008f}},
              6, false);
    }
  }
  // The broken end: a bent tab of the next rung's bracket.
  b.roundedBox(Frame::at({0.262f, 0.012f, 0}), {0.024f, 0.024f, 0.26f}, 0.004f);
  b.centreBase();
  return b.mesh();
}

// A key lying flat: a ring bow at -x, a shank along +x, a bit of teeth
// towards +z near the tip.
struct KeyShape {
  float bowInner, bowOuter, bowThick;
  float shankRadius, shankLength;
  int teeth;
  float bitWidth, bitReach;
  bool barrel;   // a hollow-looking thicker tip, as old warded keys have
  bool collars;  // decorative rings along the shank
};

qv::MeshData key(const KeyShape& k) {
  Builder b;
  const float y = k.shankRadius;
  const float bowX = -k.bowOuter;
  b.ring(Frame::at({bowX, y - k.bowThick / 2, 0}), k.bowInner, k.bowOuter, k.bowThick, 28);
  // The shoulder where the bow meets the shank.
  const float neck = 0.0f;
  b.roundedBox(Frame::at({neck + k.shankRadius, y, 0}),
               {k.shankRadius * 3, k.bowThick * 1.2f, k.shankRadius * 3.2f}, k.shankRadius * 0.4f);
  rod(b, {neck, y, 0}, {k.shankLength, y, 0}, k.shankRadius);
  if (k.collars) {
    for (float at : {0.35f, 0.6f}) {
      float x = k.shankLength * at;
      b.lathe(Frame::along({x, y, 0}, Vec3::right()),
              {{k.shankRadius, 0},
               {k.shankRadius * 1.6f, 0.0008f},
               {k.shankRadius * 1.6f, 0.0022f},
               {k.shankRadius, 0.003f}},
              16, false);
    }
  }
  if (k.barrel) {
    float r = k.shankRadius * 1.35f;
    b.lathe(Frame::along({k.shankLength - k.bitWidth - 0.002f, y, 0}, Vec3::right()),
            {{0, 0},
             {r, 0},
             {r, k.bitWidth + 0.004f},
             {r * 0.55f, k.bitWidth + 0.004f},
             {r * 0.55f, k.bitWidth + 0.002f},
             {0, k.bitWidth + 0.002f}},
            16, false);
  }
  // The bit: a web along the shank's tip, teeth reaching out from it.
  const float bitX = k.shankLength - k.bitWidth / 2 - 0.001f;
  const float web = k.bitReach * 0.45f;
  const float thick = k.shankRadius * 1.2f;
  b.box(Frame::at({bitX, y, web / 2}), {k.bitWidth, thick, web});
  const float toothWidth = k.bitWidth / float(2 * k.teeth - 1);
  for (int t = 0; t < k.teeth; ++t) {
    float reach = k.bitReach * (t % 2 == 0 ? 1.0f : 0.8f) - web;
    float x = bitX - k.bitWidth / 2 + toothWidth * (2 * float(t) + 0.5f);
    b.box(Frame::at({x, y, web + reach / 2}), {toothWidth, thick, reach});
  }
  b.centreBase();
  return b.mesh();
}

qv::MeshData brassKey() {
  return key({.bowInner = 0.0055f,
              .bowOuter = 0.0115f,
              .bowThick = 0.003f,
              .shankRadius = 0.0021f,
              .shankLength = 0.042f,
              .teeth = 2,
              .bitWidth = 0.009f,
              .bitReach = 0.0095f,
              .barrel = false,
              .collars = false});
}

qv::MeshData ironKey() {
  return key({.bowInner = 0.009f,
              .bowOuter = 0.0165f,
              .bowThick = 0.0042f,
              .shankRadius = 0.0031f,
              .shankLength = 0.066f,
              .teeth = 3,
              .bitWidth = 0.015f,
              .bitReach = 0.0145f,
              .barrel = true,
              .collars = true});
}

// "油桶": a ten-litre jerry can, standing: a bevelled body with crossed
// stiffening ribs, a three-post handle and a spout with its cap.
qv::MeshData fuelCan() {
  Builder b;
  const Vec3 body{0.26f, 0.33f, 0.12f};
  b.roundedBox(Frame::at({0, body.y / 2, 0}), body, 0.014f);
  // The X pressed into each broad face.
  float diagonal = std::atan2(body.y - 0.06f, body.x - 0.06f) * 180 / kPi;
  for (float z : {-body.z / 2, body.z / 2}) {
    for (float angle : {diagonal, -diagonal}) {
      Frame f = tilted({0, body.y / 2, z}, angle);
      b.roundedBox(f, {0.3f, 0.018f, 0.008f}, 0.002f);
    }
  }
  // A rim round the base.
  b.roundedBox(Frame::at({0, 0.008f, 0}), {body.x + 0.006f, 0.016f, body.z + 0.006f}, 0.004f);
  // Handle: three posts under one grip.
  const float top = body.y;
  for (float x : {-0.07f, 0.0f, 0.07f})
    b.roundedBox(Frame::at({x - 0.03f, top + 0.02f, 0}), {0.016f, 0.04f, 0.022f}, 0.004f);
  b.roundedBox(Frame::at({-0.03f, top + 0.045f, 0}), {0.17f, 0.018f, 0.026f}, 0.006f);
  // Spout at the front corner, leaning out.
  Vec3 lean = Vec3{1, 1.4f, 0}.normalized();
  Frame spout = Frame::along({0.095f, top - 0.004f, 0}, lean);
  b.lathe(spout,
          {{0, 0},
           {0.022f, 0},
           {0.022f, 0.012f},
           {0.016f, 0.018f},
           {0.016f, 0.04f},
           {0.019f, 0.042f},
           {0.019f, 0.058f},
           {0.016f, 0.061f},
           {0, 0.061f}},
          20, true);
  b.centreBase();
  return b.mesh();
}

// "杏仁水": a half-litre plastic bottle, standing, with a label band and a cap.
qv::MeshData almondWater() {
  Builder b;
  const std::vector<ProfilePoint> profile = {
      {0, 0.002f},       {0.018f, 0},       {0.028f, 0.001f},  {0.032f, 0.005f},  {0.033f, 0.012f},
      {0.033f, 0.05f},   {0.0315f, 0.053f}, {0.0315f, 0.118f}, {0.033f, 0.121f},  {0.033f, 0.135f},
      {0.031f, 0.15f},   {0.026f, 0.164f},  {0.019f, 0.176f},  {0.0135f, 0.183f}, {0.0135f, 0.187f},
      {0.0165f, 0.188f}, {0.0165f, 0.19f},  {0.015f, 0.19f},   {0.015f, 0.208f},  {0.0135f, 0.21f},
      {0, 0.21f}};
  b.lathe(Frame::at({}), profile, 32, true);
  return b.mesh();
}

// "身份证": a card of the standard size, lying flat, the face's UVs across its top.
qv::MeshData idCard() {
  Builder b;
  b.extrude(Frame::at({}), roundedRect({0.0856f, 0.054f}, 0.0032f, 4), 0.00076f);
  return b.mesh();
}

// "u盘": a USB stick lying flat: a rounded body, the metal plug with its two
// windows, a loop for a lanyard.
qv::MeshData usbStick() {
  Builder b;
  const float h = 0.009f;
  b.roundedBox(Frame::at({0, h / 2, 0}), {0.04f, h, 0.018f}, 0.0025f);
  b.box(Frame::at({0.026f, h / 2, 0}), {0.013f, 0.0045f, 0.012f});
  for (float z : {-0.0025f, 0.0025f})
    b.box(Frame::at({0.028f, h / 2 + 0.0024f, z}), {0.0028f, 0.0006f, 0.0028f});
  b.ring(Frame::at({-0.0225f, h / 2 - 0.0015f, 0}), 0.0018f, 0.0042f, 0.003f, 16);
  b.centreBase();
  return b.mesh();
}

// The arcade coin: a token with a raised rim, its faces towards -z and +z.
qv::MeshData coin() {
  Builder b;
  const float r = 0.013f, rim = 0.0011f, face = 0.0008f, inner = 0.0112f;
  const std::vector<ProfilePoint> profile = {
      {0, -face},          {inner, -face},     {inner + 0.0004f, -rim}, {r - 0.0003f, -rim},
      {r, -rim + 0.0003f}, {r, rim - 0.0003f}, {r - 0.0003f, rim},      {inner + 0.0004f, rim},
      {inner, face},       {0, face}};
  b.lathe(Frame::along({}, Vec3::forward()), profile, 40, false);
  // A raised star on each face, so it reads as a token and not a washer.
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
      float a = kPi / 2 + kPi * float(i) / 5;
      float radius = i % 2 == 0 ? 0.0075f : 0.0032f;
      star.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    Frame f;
    f.origin = {0, 0, side * face};
    f.x = Vec3::right();
    f.y = Vec3{0, 0, side};
    f.z = Vec3::up();
    b.extrude(f, star, 0.0004f);
  }
  b.centre();
  return b.mesh();
}

// "纸质1"/"纸质2": a sheet of A4 with a slight curl, both sides. The top's
// UVs run as the unit box's top did (u along z, v along x), so page
// materials read the same.
qv::MeshData paper() {
  Builder b;
  const float length = 0.297f, width = 0.21f, thickness = 0.0003f;
  const int nx = 24, nz = 16;
  auto lift = [&](float x, float z) {
    float u = 2 * x / length, w = std::max(0.0f, 2 * z / width);
    return 0.004f * u * u * u * u + 0.003f * w * w * w;
  };
  auto normalAt = [&](float x, float z) {
    const float e = 0.0005f;
    float dx = (lift(x + e, z) - lift(x - e, z)) / (2 * e);
    float dz = (lift(x, z + e) - lift(x, z - e)) / (2 * e);
    return Vec3{-dx, 1, -dz}.normalized();
  };
  for (float side : {1.0f, -1.0f}) {
    for (int i = 0; i < nx; ++i) {
      for (int j = 0; j < nz; ++j) {
        qv::Vertex corner[4];
        const int di[4] = {0, 1, 1, 0}, dj[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k) {
          float u = float(i + di[k]) / nx, v = float(j + dj[k]) / nz;
          float x = (u - 0.5f) * length, z = (v - 0.5f) * width;
          Vec3 n = normalAt(x, z);
          float y = lift(x, z) + (side > 0 ? thickness : 0);
          corner[k] = {{x, y, z}, n * side, {v, u}};
        }
        b.triangle(corner[0], corner[1], corner[2]);
        b.triangle(corner[0], corner[2], corner[3]);
      }
    }
  }
  b.centreBase();
  return b.mesh();
}

// "文件": a closed card folder with a few pages in it and a tab, lying flat,
// long side along z.
qv::MeshData documentFolder() {
  Builder b;
  b.box(Frame::at({0, 0.001f, 0}), {0.24f, 0.002f, 0.315f});
  b.roundedBox(Frame::at({-0.004f, 0.005f, 0.002f}), {0.21f, 0.006f, 0.297f}, 0.001f);
  b.box(Frame::at({0.003f, 0.009f, -0.002f}).turned(1.5f), {0.236f, 0.002f, 0.31f});
  b.box(Frame::at({0.12f + 0.008f, 0.001f, 0.09f}), {0.016f, 0.002f, 0.06f});
  b.centreBase();
  return b.mesh();
}

// ---------------------------------------------------------------- devices
// Devices stand on their base with their front towards -z: placed unturned,
// they face a player who looks along +z.

// A frame tipped back by `degrees` about the x axis (a sloping panel).
Frame tippedBack(Vec3 origin, float degrees) {
  float a = degrees * kPi / 180;
  Frame f{origin};
  f.y = {0, std::cos(a), std::sin(a)};
  f.z = {0, -std::sin(a), std::cos(a)};
  return f;
}

// "售卖机": a drinks machine. The window (0.56 x 1.0 m, its centre 1.15 m
// up, 0.16 m left of the middle) opens on a cavity 0.29 m deep with shelves
// of cans; the pay column on the right has the coin slot and the buttons;
// the delivery flap is at the bottom.
qv::MeshData vendingMachine() {
  Builder b;
  const float w = 0.9f, h = 1.83f, d = 0.78f, front = -d / 2, cavity = -0.1f;
  // The cabinet behind the window's cavity, and the front around the window.
  b.roundedBox(Frame::at({0, h / 2, (cavity + d / 2) / 2}), {w, h, d / 2 - cavity}, 0.02f);
  const float winX = -0.16f, winY = 1.15f, winW = 0.56f, winH = 1.0f;
  auto frame = [&](float x0, float x1, float y0, float y1) {
    b.roundedBox(Frame::at({(x0 + x1) / 2, (y0 + y1) / 2, (front + cavity) / 2}),
                 {x1 - x0, y1 - y0, cavity - front}, 0.008f);
  };
  const float left = -w / 2, right = w / 2, wl = winX - winW / 2, wr = winX + winW / 2;
  frame(left, wl, 0, h);
  frame(wr, right, 0, h);
  frame(wl, wr, winY + winH / 2, h);
  frame(wl, wr, 0, winY - winH / 2);
  // Shelves of cans behind the glass.
  for (int row = 0; row < 4; ++row) {
    float y = winY - winH / 2 + 0.02f + 0.245f * float(row);
    b.box(Frame::at({winX, y, (front + cavity) / 2 + 0.03f}),
          {winW, 0.015f, cavity - front - 0.06f});
    for (int can = 0; can < 5; ++can) {
      float x = wl + 0.065f + 0.107f * float(can);
      b.lathe(Frame::at({x, y + 0.0075f, front + 0.12f}),
              {{0, 0}, {0.03f, 0}, {0.033f, 0.01f}, {0.033f, 0.11f}, {0.027f, 0.122f}, {0, 0.122f}},
              12, true);
    }
  }
  // The pay column: a coin slot plate, a row of buttons, a small display.
  const float payX = 0.3f;
  b.roundedBox(Frame::at({payX, 1.2f, front - 0.012f}), {0.12f, 0.16f, 0.025f}, 0.006f);
  b.box(Frame::at({payX, 1.22f, front - 0.026f}), {0.012f, 0.05f, 0.004f});
  b.box(Frame::at({payX, 1.42f, front - 0.006f}), {0.16f, 0.06f, 0.012f});
  for (int k = 0; k < 6; ++k) {
    float y = 1.05f - 0.07f * float(k);
    b.lathe(Frame::along({payX, y, front}, -Vec3::forward()),
            {{0, 0}, {0.018f, 0}, {0.018f, 0.01f}, {0, 0.012f}}, 12, false);
  }
  // The delivery flap below the window, and a plinth.
  b.roundedBox(Frame::at({winX, 0.32f, front - 0.008f}), {0.5f, 0.16f, 0.02f}, 0.005f);
  b.box(Frame::at({winX, 0.38f, front - 0.026f}), {0.2f, 0.02f, 0.02f});
  b.box(Frame::at({0, 0.03f, 0.01f}), {w - 0.04f, 0.06f, d - 0.04f});
  b.centreBase();
  return b.mesh();
}

// "游戏机": an upright arcade cabinet. The screen sits in the sloping bezel
// (0.5 x 0.4 m, centre 1.32 m up, 0.2 m in from the front of the control
// panel, tipped back 15 degrees): a quad of the screen's material goes there.
qv::MeshData arcadeCabinet() {
  Builder b;
  const float w = 0.66f;
  b.roundedBox(Frame::at({0, 0.44f, 0.08f}), {w, 0.88f, 0.66f}, 0.012f);
  b.roundedBox(tippedBack({0, 0.93f, -0.13f}, 12), {w, 0.07f, 0.34f}, 0.012f);
  b.roundedBox(tippedBack({0, 1.32f, 0.08f}, 15), {w, 0.56f, 0.22f}, 0.01f);
  b.roundedBox(Frame::at({0, 1.25f, 0.3f}), {w, 0.75f, 0.2f}, 0.01f);
  b.roundedBox(Frame::at({0, 1.7f, 0.1f}), {w, 0.22f, 0.62f}, 0.015f);
  // Side panels standing proud of the body, so the silhouette reads.
  for (float x : {-w / 2 - 0.01f, w / 2 + 0.01f})
    b.roundedBox(Frame::at({x, 0.9f, 0.1f}), {0.02f, 1.8f, 0.7f}, 0.006f);
  // The stick and the buttons on the control panel.
  Frame panel = tippedBack({0, 0.97f, -0.15f}, 12);
  Vec3 stick = panel.point({-0.14f, 0, 0});
  rod(b, stick, stick + panel.y * 0.07f, 0.006f, 10);
  b.lathe(Frame::at(stick + panel.y * 0.07f),
          {{0, -0.018f}, {0.012f, -0.014f}, {0.018f, 0}, {0.012f, 0.014f}, {0, 0.018f}}, 14, true);
  for (int k = 0; k < 3; ++k) {
    Vec3 at = panel.point({0.04f + 0.07f * float(k), 0, 0.02f * float(k % 2)});
    b.lathe(Frame::along(at, panel.y), {{0, 0}, {0.02f, 0}, {0.02f, 0.01f}, {0, 0.013f}}, 14,
            false);
  }
  // The coin door below.
  b.roundedBox(Frame::at({0, 0.55f, -0.255f}), {0.22f, 0.26f, 0.02f}, 0.006f);
  for (float x : {-0.05f, 0.05f})
    b.box(Frame::at({x, 0.6f, -0.268f}), {0.02f, 0.05f, 0.006f});
  b.centreBase();
  return b.mesh();
}

// "电视": an old tube television on short feet, rabbit-ear aerial on top.
// The screen (0.46 x 0.35 m, centre 0.3 m up) is a recess in the front bezel
// 3 cm deep; a quad 2 mm in front of the recess's floor shows the picture.
qv::MeshData television() {
  Builder b;
  const float w = 0.62f, h = 0.5f, d = 0.26f, y0 = 0.05f;
  const float cy = y0 + h / 2, front = -0.2f;
  // The front shell: a bezel around the screen.
  const float sw = 0.46f, sh = 0.35f, sx = -0.04f, recess = 0.03f;
  auto bezel = [&](float x0, float x1, float ya, float yb) {
    b.roundedBox(Frame::at({(x0 + x1) / 2, (ya + yb) / 2, front + d / 2}), {x1 - x0, yb - ya, d},
                 0.008f);
  };
  bezel(-w / 2, sx - sw / 2, y0, y0 + h);
  bezel(sx + sw / 2, w / 2, y0, y0 + h);
  bezel(sx - sw / 2, sx + sw / 2, y0, cy - sh / 2);
  bezel(sx - sw / 2, sx + sw / 2, cy + sh / 2, y0 + h);
  b.box(Frame::at({sx, cy, front + recess + (d - recess) / 2}), {sw, sh, d - recess});
  // The tube's housing tapering back.
  b.roundedBox(Frame::at({0, cy, front + d + 0.12f}), {w * 0.7f, h * 0.72f, 0.24f}, 0.03f);
  // Knobs on the right of the bezel.
  for (int k = 0; k < 2; ++k) {
    b.lathe(Frame::along({0.25f, cy + 0.08f - 0.12f * float(k), front}, -Vec3::forward()),
            {{0, 0}, {0.018f, 0}, {0.018f, 0.014f}, {0.012f, 0.02f}, {0, 0.02f}}, 14, false);
  }
  // Feet and the aerial.
  for (float x : {-0.22f, 0.22f}) {
    for (float z : {front + 0.05f, front + 0.3f})
      b.roundedBox(Frame::at({x, y0 / 2, z}), {0.06f, y0, 0.05f}, 0.008f);
  }
  Vec3 base{0.05f, y0 + h, front + 0.2f};
  b.lathe(Frame::at(base), {{0, 0}, {0.04f, 0}, {0.035f, 0.025f}, {0, 0.03f}}, 16, true);
  for (float lean : {-1.0f, 1.0f})
    rod(b, base + Vec3{0, 0.025f, 0}, base + Vec3{lean * 0.2f, 0.42f, 0.04f}, 0.003f, 8);
  b.centreBase();
  return b.mesh();
}

// "沙发": a three-seat sofa with loose cushions; the seats' tops are 0.45 m up.
qv::MeshData sofa() {
  Builder b;
  const float w = 2.0f, d = 0.9f;
  b.roundedBox(Frame::at({0, 0.22f, 0}), {w - 0.3f, 0.2f, d - 0.05f}, 0.03f);
  for (float side : {-1.0f, 1.0f})
    b.roundedBox(Frame::at({side * (w / 2 - 0.1f), 0.36f, 0}), {0.2f, 0.58f, d}, 0.06f);
  b.roundedBox(Frame::at({0, 0.55f, d / 2 - 0.11f}), {w - 0.36f, 0.6f, 0.2f}, 0.06f);
  const float seat = (w - 0.42f) / 3;
  for (int k = 0; k < 3; ++k) {
    float x = -seat + seat * float(k);
    b.roundedBox(Frame::at({x, 0.395f, -0.06f}), {seat - 0.02f, 0.13f, d - 0.28f}, 0.045f);
    b.roundedBox(tippedBack({x, 0.66f, d / 2 - 0.27f}, 10), {seat - 0.03f, 0.38f, 0.14f}, 0.05f);
  }
  for (float x : {-w / 2 + 0.12f, w / 2 - 0.12f}) {
    for (float z : {-d / 2 + 0.1f, d / 2 - 0.1f})
      b.lathe(Frame::at({x, 0, z}), {{0, 0}, {0.022f, 0}, {0.03f, 0.12f}, {0, 0.12f}}, 12, false);
  }
  b.centreBase();
  return b.mesh();
}

}  // namespace

std::vector<Model> allModels() {
  return {
      {"ladder_piece.obj", ladderPiece()},
      {"brass_key.obj", brassKey()},
      {"iron_key.obj", ironKey()},
      {"fuel_can.obj", fuelCan()},
      {"almond_water.obj", almondWater()},
      {"id_card.obj", idCard()},
      {"usb_stick.obj", usbStick()},
      {"coin.obj", coin()},
      {"paper.obj", paper()},
      {"document_folder.obj", documentFolder()},
      {"vending_machine.obj", vendingMachine()},
      {"arcade_cabinet.obj", arcadeCabinet()},
      {"television.obj", television()},
      {"sofa.obj", sofa()},
  };
}

}  // namespace models
