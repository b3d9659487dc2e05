"""The random attacker: a small, stooped body in black rags under a head far
too big for it, a cracked white face with black holes for eyes and a pin of
red light in each, and a mouth split from ear to ear that drops open on rows
of teeth. Its face fills the screen in the death scare, so its atlas is
512 pixels and the face gets a quarter of it.

    blender -b -t 1 --factory-startup -P tools/art/attacker.py -- OUT.glb SCRATCH
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402
import figure as F  # noqa: E402

P = dict(F.HUMAN, hip=0.72, spine=0.2, chest=0.22, neck=0.14, lean=10.0, hunch=12.0, head_forward=0.06,
         head=(0.15, 0.16, 0.19), shoulder=0.16, upper_arm=0.3, forearm=0.3, hand=0.12, arm_out=10,
         stance=0.09, girth=0.8, limb=0.8, torso=(0.14, 0.09))
R = dict(skin=(0, 0, 2, 2), face=(4, 0, 4, 4), eye=(2, 0, 1, 1), top=(0, 4, 4, 2), sleeve=(0, 2, 2, 2),
         legs=(4, 4, 4, 2), shoes=(2, 1, 1, 1), hands=(3, 0, 1, 1), dark=(3, 1, 1, 1), teeth=(2, 2, 2, 1),
         gum=(2, 3, 2, 1), jaw=(0, 6, 4, 2))
PALE, CRACK = (0.86, 0.85, 0.8), (0.45, 0.44, 0.42)
MOUTH_V = 0.565  # where the mouth line sits on the face, from the top (the jaw hinge)


def textures(atlas):
    ys, xs, shape = atlas.pixels(R["skin"])
    A.paint(atlas, R["skin"], *A.mottled(shape, PALE, CRACK, 41, veins=0.9))
    A.paint(atlas, R["hands"], *A.mottled(atlas.pixels(R["hands"])[2], PALE, CRACK, 42, veins=0.9))
    ys, xs, shape = atlas.pixels(R["face"])
    hh, ww = shape
    col, h = A.mottled(shape, PALE, CRACK, 43, cells=3, veins=1.0)
    A.paint(atlas, R["face"], col, h)
    yy, xx = A.np.mgrid[0:hh, 0:ww].astype(A.np.float32)
    u, v = xx / ww, yy / hh
    for cx, tilt in ((0.43, 1), (0.57, -1)):
        # Holes, not eyes: ragged, sunk in bruised skin, a red point deep in each.
        ragged = 0.012 * A.np.sin(A.np.arctan2(v - 0.42, u - cx) * 7 + cx * 40)
        d = A.np.sqrt(((u - cx) / 0.048) ** 2 + ((v - 0.42 - tilt * (u - cx) * 0.5) / 0.075) ** 2)
        bruise = A.np.clip(1.6 - d, 0, 1) * 0.7
        hole = A.np.clip((1.0 + ragged * 9 - d) * 6, 0, 1)
        A.stamp(atlas, R["face"], bruise, color=(0.3, 0.24, 0.25), height=-0.8)
        A.stamp(atlas, R["face"], hole, color=(0.0, 0.0, 0.0), height=-2.0)
        A.stamp(atlas, R["face"], A.ellipse_mask(shape, cx, 0.44, 0.008, 0.009), color=(1.0, 0.1, 0.03),
                emit=(1.0, 0.06, 0.02))
        # Tear tracks of something dark running from each hole.
        track = A.np.clip(1 - A.np.abs(u - cx - 0.01 * A.np.sin(v * 30)) / 0.006, 0, 1) * (v > 0.46) * (v < 0.6)
        A.stamp(atlas, R["face"], track, color=(0.15, 0.04, 0.04), height=-0.3)
    # The split: a curved line from one side of the head to the other.
    curve = MOUTH_V - 0.04 + 0.04 * A.np.cos((u - 0.5) * math.pi * 2.2)
    lips = A.np.clip(1 - A.np.abs(v - curve) / 0.012, 0, 1) * (A.np.abs(u - 0.5) < 0.3)
    A.stamp(atlas, R["face"], lips, color=(0.12, 0.02, 0.03), height=-1.0)
    A.paint(atlas, R["eye"], (0.0, 0.0, 0.0))
    ys, xs, shape = atlas.pixels(R["teeth"])
    A.paint(atlas, R["teeth"], A.np.asarray((0.9, 0.86, 0.7)) * (0.8 + 0.2 * A.noise(max(shape), 4, 44)[:shape[0], :shape[1], None]))
    ys, xs, shape = atlas.pixels(R["gum"])
    A.paint(atlas, R["gum"], *A.mottled(shape, (0.3, 0.03, 0.05), (0.1, 0.0, 0.02), 45))
    ys, xs, shape = atlas.pixels(R["jaw"])
    A.paint(atlas, R["jaw"], *A.mottled(shape, PALE, CRACK, 46, veins=1.0))
    for key, seed in (("top", 47), ("sleeve", 48), ("legs", 49)):
        ys, xs, shape = atlas.pixels(R[key])
        hh, ww = shape
        n = A.noise(max(shape), 5, seed)[:hh, :ww]
        yy, xx = A.np.mgrid[0:hh, 0:ww].astype(A.np.float32)
        tears = (A.noise(max(shape), 12, seed + 9, 1)[:hh, :ww] > 0.8).astype(A.np.float32)
        col = A.np.asarray((0.07, 0.07, 0.08)) * (0.7 + 0.6 * n[..., None])
        col = col * (1 - tears[..., None]) + A.np.asarray(PALE) * 0.35 * tears[..., None]
        A.paint(atlas, R[key], col, n - 0.6 * tears)
    A.paint(atlas, R["shoes"], (0.1, 0.09, 0.09))
    A.paint(atlas, R["dark"], (0.02, 0.0, 0.0))


def build(b):
    bones, J = F.skeleton(P, "", None)
    head, hr = J["head"], P["head"]
    jaw_root = (0, head[1] - hr[1] * 0.2, head[2] - hr[2] * 0.25)
    jaw_tip = (0, head[1] - hr[1] * 0.95, head[2] - hr[2] * 0.5)
    bones.append(("jaw", "head", jaw_root, jaw_tip))
    F.body(b, P, J, R, "", head=False)
    mz = head[2] - hr[2] * 0.2  # the mouth line at the front

    def skull(p, n):
        # The cranium swells, the lower face is cut away for the jaw.
        x, y, z = p.x, p.y, p.z
        if z < mz:
            z = mz - (mz - z) * 0.25
        return (x * (1 + 0.12 * max(0.0, n.z)), y, z)

    b.blob("head", head, hr, R["face"], segs=20, rings=14, shape=skull)
    # The lower jaw, long and narrow, hinged under the ears.
    jc = (0, head[1] - hr[1] * 0.35, mz - 0.05)
    b.blob("jaw", jc, (hr[0] * 0.85, hr[1] * 0.72, 0.05), R["jaw"], segs=14, rings=6,
           shape=lambda p, n: (p.x * (1 - 0.3 * max(0.0, -n.y)), p.y, min(p.z, mz - 0.005)))
    b.blob("head", (0, head[1] - hr[1] * 0.45, mz - 0.01), (hr[0] * 0.7, hr[1] * 0.45, 0.035), R["gum"], segs=10, rings=4)
    b.blob("jaw", (0, head[1] - hr[1] * 0.45, mz - 0.045), (hr[0] * 0.65, hr[1] * 0.42, 0.03), R["gum"], segs=10, rings=4)
    # Teeth along both gums, following the curve of the split.
    for k in range(14):
        a = math.pi * (k / 13 - 0.5) * 1.1
        x = math.sin(a) * hr[0] * 0.78
        y = head[1] - math.cos(a) * hr[1] * 0.8
        lift = 0.06 * (1 - math.cos(a))
        b.cone("head", (x, y, mz + lift * 0.3), (x * 0.97, y + 0.004, mz - 0.055 + lift * 0.3), 0.012, R["teeth"], sides=4)
        b.cone("jaw", (x * 0.95, y + 0.01, mz - 0.06), (x * 0.93, y + 0.012, mz - 0.015), 0.011, R["teeth"], sides=4)
    # Long bone-white fingers.
    for s, x in (("L", 1), ("R", -1)):
        fi = J[f"fingers_{s}"]
        for k in (-1, 0, 1):
            b.cone(f"hand_{s}", (fi[0] + 0.012 * k, fi[1], fi[2] + 0.02),
                   (fi[0] + 0.03 * k + 0.01 * x, fi[1] - 0.04, fi[2] - 0.14), 0.009, R["hands"], parent=f"hand_{s}")
    return bones, J


# ---------------------------------------------------------------- clips

def stand(t, period=2.0):
    p = F.idle(t, period=period, sway=0.4)
    for s, x in (("L", 1), ("R", -1)):
        p[f"upper_arm_{s}"] = ((-6, -4 * x, 0),)
        p[f"forearm_{s}"] = ((-18, 0, 0),)
        p[f"thigh_{s}"] = ((-10, 0, 0),)
        p[f"shin_{s}"] = ((18, 0, 0),)
        p[f"foot_{s}"] = ((-8, 0, 0),)
    return p


def face(t):
    # What the player sees last: the head tips over, the jaw drops slowly
    # and keeps dropping, the eyes never move. Ends where it began so it can
    # be held on a loop.
    drop = A.keys(t, [(0, 0.0), (0.5, 0.6), (0.9, 1.0), (1.2, 0.9), (1.5, 0.0)])
    tip = A.keys(t, [(0, 0.0), (0.4, 1.0), (1.1, 1.0), (1.5, 0.0)])
    shiver = math.sin(t * 2 * math.pi * 14) * A.keys(t, [(0.6, 0.0), (0.8, 1.0), (1.2, 0.0)])
    p = stand(0)
    p["neck"] = ((-8 - 6 * tip, 0, 0),)
    p["head"] = ((-6 * tip + 1.5 * shiver, -28 * tip, 2 * shiver),)
    p["jaw"] = ((62 * drop + 2 * shiver, 0, 0),)
    return p


def appear(t):
    # Unfolds out of a crouch, then the head snaps up last.
    up = A.keys(t, [(0, 0.0), (0.7, 1.0)])
    snap = A.keys(t, [(0.65, 0.0), (0.78, 1.0)])
    p = stand(0)
    p["hips"] = ((0, 0, 0), (0, 0.1 * (1 - up), -0.4 * (1 - up)))
    p["spine"] = ((60 * (1 - up), 0, 0),)
    p["chest"] = ((20 * (1 - up), 0, 0),)
    p["neck"] = ((40 * (1 - snap) - 8 * snap, 0, 0),)
    p["head"] = ((40 * (1 - snap), 0, 25 * (1 - snap)),)
    p["jaw"] = ((10 * snap * (1 - up * 0.5),  0, 0),)
    for s, x in (("L", 1), ("R", -1)):
        p[f"thigh_{s}"] = ((-95 * (1 - up) - 10 * up, 10 * x * (1 - up), 0),)
        p[f"shin_{s}"] = ((125 * (1 - up) + 18 * up, 0, 0),)
        p[f"foot_{s}"] = ((-30 * (1 - up) - 8 * up, 0, 0),)
        p[f"upper_arm_{s}"] = ((-40 * (1 - up) - 6 * up, -4 * x, 0),)
        p[f"forearm_{s}"] = ((-30 * (1 - up) - 18 * up, 0, 0),)
    return p


def lunge(t):
    coil = A.keys(t, [(0, 0.0), (0.15, 1.0), (0.25, 0.0)])
    throw = A.keys(t, [(0.15, 0.0), (0.35, 1.0), (0.6, 1.0)])
    p = stand(0)
    p["hips"] = ((0, 0, 0), (0, -0.2 * throw, -0.12 * coil + 0.08 * throw))
    p["spine"] = ((15 * coil + 20 * throw, 0, 0),)
    p["neck"] = ((-30 * throw, 0, 0),)
    p["head"] = ((-10 * throw, 0, 0),)
    p["jaw"] = ((60 * throw, 0, 0),)
    for s, x in (("L", 1), ("R", -1)):
        p[f"upper_arm_{s}"] = ((-100 * throw, -30 * x * throw, 0),)
        p[f"forearm_{s}"] = ((-10 * throw - 18 * (1 - throw), 0, 0),)
        p[f"hand_{s}"] = ((25 * throw, 0, 0),)
        p[f"thigh_{s}"] = ((-10 - 30 * coil + 10 * throw, 0, 0),)
        p[f"shin_{s}"] = ((18 + 50 * coil, 0, 0),)
    return p


CLIPS = [("face", 1.5, face, False), ("appear", 1.0, appear, False), ("lunge", 0.6, lunge, False)]


def main():
    _, _, (_, J) = A.character("attacker", textures, build, CLIPS, atlas_size=512, grid=8,
                               roughness=0.55)
    print("HEAD", J["head"])


if __name__ == "__main__":
    main()
