"""The skin-stealer: a worker's body worn like a coat over a skinless thing.
Both forms are in the one mesh on one rig under a shared root; each clip
shrinks the form it does not show to a speck. The disguise's tell, visible
from across a room: eyes that glow red-orange and a glowing split running
from the hairline down the face and round the neck, where the skin was put
on.

    blender -b -t 1 --factory-startup -P tools/art/skin_stealer.py -- OUT.glb SCRATCH
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402
import figure as F  # noqa: E402
import worker as W  # noqa: E402

DISGUISE = dict(W.WORKER, eye=1.5)
TRUE = dict(F.HUMAN, hip=1.08, spine=0.26, chest=0.3, lean=14.0, hunch=14.0, head_forward=0.08,
            head=(0.08, 0.13, 0.12), shoulder=0.2, upper_arm=0.42, forearm=0.42, hand=0.15,
            arm_out=12.0, stance=0.13, girth=0.78, limb=0.85, torso=(0.15, 0.1), eye=2.2)
# True-form regions in the right and lower halves of an 8x8 atlas; the
# worker's own sit in the top-left quarter as they do in its 4x4 one.
T = dict(skin=(4, 0, 2, 2), face=(4, 2, 4, 2), eye=(6, 0, 1, 1), top=(0, 4, 4, 2),
         sleeve=(4, 4, 2, 2), legs=(6, 4, 2, 2), shoes=(7, 0, 1, 1), hands=(6, 1, 1, 1),
         dark=(7, 1, 1, 1), teeth=(0, 6, 1, 1))
RAW, SINEW = (0.62, 0.1, 0.09), (0.3, 0.03, 0.05)
TELL = (1.0, 0.32, 0.05)


def textures(atlas):
    W.textures(atlas)
    # The tell, on the disguise.
    A.paint(atlas, W.R["eye"], (1.0, 0.55, 0.2), None, TELL)
    ys, xs, shape = atlas.pixels(W.R["face"])
    hh, ww = shape
    yy, xx = A.np.mgrid[0:hh, 0:ww].astype(A.np.float32)
    wobble = 0.006 * A.np.sin(yy / hh * 40)
    split = A.np.clip(1 - A.np.abs(xx / ww - 0.5 - wobble) / 0.012, 0, 1) * (yy / hh > 0.12) * (yy / hh < 0.9)
    A.stamp(atlas, W.R["face"], split, color=(0.9, 0.2, 0.05), height=-0.8, emit=TELL)
    ys, xs, shape = atlas.pixels(W.R["skin"])
    hh, ww = shape
    yy, xx = A.np.mgrid[0:hh, 0:ww].astype(A.np.float32)
    ring = A.np.clip(1 - A.np.abs(yy / hh - 0.75) / 0.07, 0, 1)
    A.stamp(atlas, W.R["skin"], ring, color=(0.9, 0.2, 0.05), height=-0.8, emit=TELL)
    # The true form: wet muscle in red bands, no skin anywhere.
    for key, seed in (("skin", 31), ("top", 32), ("sleeve", 33), ("legs", 34), ("hands", 35)):
        ys, xs, shape = atlas.pixels(T[key])
        hh, ww = shape
        col, h = A.mottled(shape, RAW, SINEW, seed, cells=4, veins=1.0)
        yy, xx = A.np.mgrid[0:hh, 0:ww].astype(A.np.float32)
        fibre = 0.5 + 0.5 * A.np.sin(xx / ww * 2 * math.pi * 14 + 3 * A.noise(max(shape), 2, seed + 5)[:hh, :ww])
        col = col * (0.75 + 0.35 * fibre[..., None])
        A.paint(atlas, T[key], col, h + 0.6 * fibre)
    ys, xs, shape = atlas.pixels(T["face"])
    col, h = A.mottled(shape, RAW, SINEW, 36, cells=3, veins=1.0)
    A.paint(atlas, T["face"], col, h)
    A.stamp(atlas, T["face"], A.ellipse_mask(shape, 0.5, 0.66, 0.09, 0.07), color=(0.03, 0.0, 0.01), height=-1.5)
    for cx in (0.44, 0.56):
        A.stamp(atlas, T["face"], A.ellipse_mask(shape, cx, 0.4, 0.04, 0.05), color=(0.02, 0.0, 0.0), height=-1.2)
    A.paint(atlas, T["eye"], (1.0, 0.9, 0.6), None, (1.0, 0.75, 0.3))
    A.paint(atlas, T["teeth"], (0.86, 0.8, 0.62), A.noise(atlas.size // 8, 2, 37))
    A.paint(atlas, T["dark"], (0.04, 0.0, 0.01))
    A.paint(atlas, T["shoes"], RAW)


def build(b):
    bones = [("root", None, (0, 0, 0), (0, -0.1, 0))]
    db, dj = W.build(b, "d_", "root", DISGUISE)
    tb, tj = F.skeleton(TRUE, "t_", "root")
    F.body(b, TRUE, tj, T, "t_")
    head = tj["head"]
    hr = TRUE["head"]
    # A ring of teeth round the mouth, and long finger-claws.
    for k in range(8):
        a = math.pi * (k / 7 - 0.5) * 0.9
        x = math.sin(a) * 0.04
        for dz, down in ((0.0, -1), (-0.05, 1)):
            base = (x, head[1] - hr[1] * 0.92 + 0.01 * abs(math.sin(a)), head[2] - hr[2] * 0.32 + dz)
            tip = (x * 0.9, base[1] - 0.01, base[2] + down * 0.035)
            b.cone("t_head", base, tip, 0.007, T["teeth"])
    for s, x in (("L", 1), ("R", -1)):
        fi = tj[f"fingers_{s}"]
        for k in (-1, 0, 1):
            b.cone(f"t_hand_{s}", (fi[0] + 0.012 * k, fi[1], fi[2] + 0.02),
                   (fi[0] + 0.03 * k * x + 0.01 * x, fi[1] - 0.05, fi[2] - 0.16), 0.01, T["teeth"],
                   parent=f"t_hand_{s}")
    return bones + db + tb


# ---------------------------------------------------------------- clips

def disguise_idle(t):
    return F.merge(F.idle(t, "d_", period=4.0, sway=0.6), F.hidden("t_"))


def disguise_walk(t):
    # A shade too stiff: the arms hardly swing.
    return F.merge(F.walk(t, "d_", period=1.1, stride=22, arm=6, lean=1.0), F.hidden("t_"))


def true_pose(t, period=1.6):
    br = A.wave(t, period)
    tw = A.keys(t % period, [(0.0, 0.0), (0.9, 0.0), (0.96, 1.0), (1.1, 0.0)])
    p = {
        "t_hips": ((0, 0, 0), (0, 0, -0.03 + 0.01 * br)),
        "t_spine": ((4 + 3 * br, 0, 0),),
        "t_chest": ((6 + 3 * br, 0, 2 * A.wave(t, period, 0.2)),),
        "t_neck": ((-8, 0, 0),),
        "t_head": ((-4 + 6 * tw, 10 * tw, 18 + 20 * tw),),
    }
    for s, x in (("L", 1), ("R", -1)):
        p[f"t_upper_arm_{s}"] = ((-12 + 3 * br, -10 * x, 0),)
        p[f"t_forearm_{s}"] = ((-22 - 4 * br, 0, 0),)
        p[f"t_hand_{s}"] = ((-10 + 10 * A.wave(t, period / 2, 0.3 * x), 0, 0),)
        p[f"t_thigh_{s}"] = ((-14, 6 * x, 0),)
        p[f"t_shin_{s}"] = ((24, 0, 0),)
        p[f"t_foot_{s}"] = ((-10, 0, 0),)
    return p


def true_idle(t):
    return F.merge(true_pose(t), F.hidden("d_"))


def true_lunge(t):
    coil = A.keys(t, [(0, 0.0), (0.2, 1.0), (0.32, 0.0)])
    throw = A.keys(t, [(0.2, 0.0), (0.45, 1.0), (0.8, 0.85)])
    p = true_pose(0)
    p["t_hips"] = ((0, 0, 0), (0, -0.5 * throw + 0.08 * coil, -0.18 * coil - 0.05 * throw))
    p["t_spine"] = ((12 * coil + 28 * throw, 0, 0),)
    p["t_chest"] = ((8 * coil + 10 * throw, 0, 0),)
    p["t_neck"] = ((-10 - 25 * throw, 0, 0),)
    p["t_head"] = ((-10 - 20 * throw, 0, 0),)
    for s, x in (("L", 1), ("R", -1)):
        p[f"t_upper_arm_{s}"] = ((-12 - 90 * throw + 20 * coil, -10 * x - 20 * x * throw, 0),)
        p[f"t_forearm_{s}"] = ((-22 + 10 * throw, 0, 0),)
        p[f"t_hand_{s}"] = ((-10 + 20 * throw, 0, 0),)
        p[f"t_thigh_{s}"] = ((-14 - 40 * coil + (25 * throw if s == "R" else -20 * throw), 6 * x, 0),)
        p[f"t_shin_{s}"] = ((24 + 60 * coil, 0, 0),)
    return F.merge(p, F.hidden("d_"))


def peel(t):
    # The disguise convulses, its head folds back and the skin collapses
    # from the top down while the thing underneath swells up out of it.
    fit = A.keys(t, [(0.0, 0.0), (0.12, 1.0), (0.2, 0.3), (0.3, 1.0), (0.45, 0.6)])
    d = F.walk(0.0, "d_", stride=0, arm=0)
    d["d_spine"] = ((-10 * fit, 0, 6 * math.sin(t * 50) * fit),)
    shrink = lambda t0, span: max(F.GONE, 1 - A.smooth((t - t0) / span))  # noqa: E731
    d["d_neck"] = ((-35 * fit, 0, 0), None, shrink(0.35, 0.3))
    d["d_head"] = ((-40 * fit, 0, 15 * fit), None, shrink(0.3, 0.25))
    d["d_chest"] = ((-8 * fit, 0, 0), None, shrink(0.5, 0.35))
    for s, x in (("L", 1), ("R", -1)):
        d[f"d_upper_arm_{s}"] = ((-20 * fit, -40 * x * fit, 0),)
        d[f"d_forearm_{s}"] = ((-30 * fit, 0, 0),)
    d["d_hips"] = ((0, 0, 0), (0, 0, -0.3 * A.smooth((t - 0.7) / 0.4)), shrink(0.8, 0.35))
    grow = A.smooth((t - 0.25) / 0.55)
    rise = A.smooth((t - 0.7) / 0.5)
    p = true_pose(0)
    p["t_hips"] = ((0, 0, 0), (0, 0.05 * (1 - rise), -0.45 * (1 - rise) - 0.03 * rise), max(F.GONE, grow))
    p["t_spine"] = ((50 * (1 - rise) + 4 * rise, 0, 0),)
    p["t_neck"] = ((-30 * (1 - rise) - 8 * rise, 0, 0),)
    for s, x in (("L", 1), ("R", -1)):
        p[f"t_upper_arm_{s}"] = ((-60 * (1 - rise) - 12 * rise, -10 * x - 40 * x * (1 - rise) * grow, 0),)
        p[f"t_thigh_{s}"] = ((-80 * (1 - rise) - 14 * rise, 6 * x, 0),)
        p[f"t_shin_{s}"] = ((110 * (1 - rise) + 24 * rise, 0, 0),)
        p[f"t_foot_{s}"] = ((-30 * (1 - rise) - 10 * rise, 0, 0),)
    return F.merge(d, p)


CLIPS = [("disguise_idle", 4.0, disguise_idle, True), ("disguise_walk", 1.1, disguise_walk, True),
         ("peel", 1.2, peel, False), ("true_idle", 3.2, true_idle, True), ("true_lunge", 0.8, true_lunge, False)]


def main():
    # Halfway through the peel both forms are part-grown, and neither's feet
    # say where the floor is.
    _, rig, _ = A.character("skin_stealer", textures, build, CLIPS, atlas_size=512, grid=8,
                            roughness=0.6, ground=lambda clip: clip != "peel")
    print("JOINTS", len(rig.names))


if __name__ == "__main__":
    main()
