"""The maze's monster: a gaunt, hunched thing about 2.3 m tall, arms hanging
past its knees, a long skull pushed forward with a lipless mouth and two
small yellow eyes that carry in the dark.

    blender -b -t 1 --factory-startup -P tools/art/monster.py -- OUT.glb SCRATCH
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402

SKIN, TORSO, FACE = (0, 0, 2, 2), (2, 0, 2, 2), (0, 2, 2, 2)
EYE, CLAW, MOUTH = (2, 2, 1, 1), (3, 2, 1, 1), (2, 3, 1, 1)

BONES = [
    ("hips", None, (0, 0.04, 1.18), (0, 0.03, 1.36)),
    ("spine", "hips", (0, 0.03, 1.36), (0, -0.02, 1.62)),
    ("chest", "spine", (0, -0.02, 1.62), (0, -0.14, 1.88)),
    ("neck", "chest", (0, -0.14, 1.88), (0, -0.3, 2.02)),
    ("head", "neck", (0, -0.3, 2.02), (0, -0.5, 2.16)),
    ("jaw", "head", (0, -0.33, 2.03), (0, -0.5, 1.97)),
]
for s, x in (("L", 1), ("R", -1)):
    BONES += [
        (f"clavicle_{s}", "chest", (0.05 * x, -0.12, 1.84), (0.24 * x, -0.1, 1.86)),
        (f"upper_arm_{s}", f"clavicle_{s}", (0.24 * x, -0.1, 1.86), (0.31 * x, -0.13, 1.33)),
        (f"forearm_{s}", f"upper_arm_{s}", (0.31 * x, -0.13, 1.33), (0.34 * x, -0.22, 0.8)),
        (f"hand_{s}", f"forearm_{s}", (0.34 * x, -0.22, 0.8), (0.35 * x, -0.25, 0.64)),
        (f"claws_{s}", f"hand_{s}", (0.35 * x, -0.25, 0.64), (0.35 * x, -0.3, 0.36)),
        (f"thigh_{s}", "hips", (0.13 * x, 0.04, 1.16), (0.15 * x, -0.07, 0.62)),
        (f"shin_{s}", f"thigh_{s}", (0.15 * x, -0.07, 0.62), (0.15 * x, 0.07, 0.09)),
        (f"foot_{s}", f"shin_{s}", (0.15 * x, 0.07, 0.09), (0.15 * x, -0.2, 0.03)),
    ]


def textures(atlas):
    size = atlas.size
    pale, sick = (0.62, 0.66, 0.58), (0.30, 0.36, 0.35)
    ys, xs, shape = atlas.pixels(SKIN)
    col, h = A.mottled(shape, pale, sick, 11, veins=0.8)
    A.paint(atlas, SKIN, col, h)
    # Ribs pressed through thin skin, curving round the front from a sunken
    # breastbone; the front of the torso is the middle of the region.
    ys, xs, shape = atlas.pixels(TORSO)
    col, h = A.mottled(shape, pale, sick, 12, veins=0.5)
    hh, ww = shape
    yy, xx = A.np.mgrid[0:hh, 0:ww].astype(A.np.float32)
    u, v = xx / ww - 0.5, yy / hh
    bend = v - 0.9 * u * u
    ribs = (A.np.sin(bend * 2 * math.pi * 11) > 0.55) * (bend > 0.18) * (bend < 0.62) * (A.np.abs(u) > 0.025)
    ribs = ribs * (A.np.abs(u) < 0.3)
    shadow = (A.np.abs(u) < 0.3) * (bend > 0.18) * (bend < 0.62) * (1 - ribs)
    h = h + 0.9 * ribs
    col = col * (1 - 0.3 * shadow[..., None])
    A.paint(atlas, TORSO, col, h)
    # The face: the region's centre is the front of the skull.
    ys, xs, shape = atlas.pixels(FACE)
    col, h = A.mottled(shape, pale, sick, 13, cells=3, veins=0.4)
    A.paint(atlas, FACE, col, h)
    for cx in (0.435, 0.565):
        socket = A.ellipse_mask(shape, cx, 0.38, 0.045, 0.05)
        A.stamp(atlas, FACE, socket, color=(0.05, 0.05, 0.06), height=-1.5)
    # Sunken cheeks and a nose that is only two slits.
    for cx in (0.41, 0.59):
        A.stamp(atlas, FACE, A.ellipse_mask(shape, cx, 0.6, 0.05, 0.1), color=(0.36, 0.4, 0.38), height=-0.6)
    for cx in (0.49, 0.51):
        A.stamp(atlas, FACE, A.ellipse_mask(shape, cx, 0.5, 0.006, 0.025), color=(0.05, 0.03, 0.03), height=-0.8)
    A.paint(atlas, EYE, (1.0, 0.92, 0.55), None, (1.0, 0.82, 0.3))
    ys, xs, shape = atlas.pixels(CLAW)
    A.paint(atlas, CLAW, (0.55, 0.52, 0.42), A.noise(shape[0], 4, 14)[:shape[0], :shape[1]])
    ys, xs, shape = atlas.pixels(MOUTH)
    A.paint(atlas, MOUTH, (0.22, 0.03, 0.04), A.noise(shape[0], 4, 15)[:shape[0], :shape[1]])


def build_body(b):

    def torso_weight(p):
        t = A.smooth((p.z - 1.45) / 0.3)
        if p.z < 1.3:
            return {"hips": 1 - A.smooth((p.z - 1.2) / 0.1) * 0.5, "spine": A.smooth((p.z - 1.2) / 0.1) * 0.5}
        return {"spine": 1 - t, "chest": t}

    def hunch(p, n):
        # Shoulders roll forward, the back bows out.
        k = A.smooth((p.z - 1.5) / 0.4)
        return (p.x, p.y - 0.12 * k, p.z)

    def waist(p, n):
        # Starved: the belly sucked in under the ribs, the shoulders rolled forward.
        x, y, z = hunch(p, n)
        pinch = 1 - 0.45 * A.smooth((1.5 - z) / 0.2)
        return (x * pinch, y * pinch + (0.02 if n.y < 0 else 0) * (1 - pinch), z)

    b.blob("chest", (0, 0.0, 1.58), (0.19, 0.12, 0.34), TORSO, segs=14, rings=10, weight=torso_weight, shape=waist)
    b.blob("hips", (0, 0.04, 1.2), (0.13, 0.09, 0.11), SKIN, segs=10, rings=6)
    b.tube("neck", (0, -0.12, 1.86), (0, -0.32, 2.04), 0.055, 0.045, SKIN, parent="chest", child="head", sides=8, rings=3)
    # A long skull, narrow at the cheeks; the lower jaw is its own bone and
    # opens on a dark gullet full of teeth.
    b.blob("head", (0, -0.38, 2.13), (0.095, 0.155, 0.13), FACE, segs=16, rings=10,
           shape=lambda p, n: (p.x * (1 - 0.3 * max(0.0, -n.y) * max(0.0, -n.z)), p.y, p.z))
    b.blob("head", (0, -0.44, 2.05), (0.05, 0.07, 0.03), MOUTH, segs=8, rings=4)
    b.blob("jaw", (0, -0.43, 2.0), (0.07, 0.1, 0.04), SKIN, segs=10, rings=5,
           shape=lambda p, n: (p.x * (1 - 0.35 * max(0.0, -n.y)), p.y, p.z))
    for k in range(7):
        x = (k - 3) * 0.017
        y = -0.5 + 0.012 * abs(k - 3) ** 1.5
        b.cone("head", (x, y, 2.055), (x * 1.1, y - 0.004, 2.015 - 0.01 * (k % 2)), 0.008, CLAW)
        b.cone("jaw", (x * 0.9, y + 0.008, 2.012), (x, y + 0.004, 2.045 + 0.008 * (k % 2)), 0.007, CLAW)
    for s, x in (("L", 1), ("R", -1)):
        b.blob("head", (0.035 * x, -0.503, 2.176), (0.02, 0.012, 0.016), EYE, segs=6, rings=4)
        b.tube(f"clavicle_{s}", (0.05 * x, -0.12, 1.84), (0.24 * x, -0.1, 1.86), 0.05, 0.055, SKIN,
               parent="chest", sides=6, rings=2)
        b.tube(f"upper_arm_{s}", (0.24 * x, -0.1, 1.86), (0.31 * x, -0.13, 1.33), 0.05, 0.035, SKIN,
               parent=f"clavicle_{s}", child=f"forearm_{s}", sides=8, rings=4)
        b.tube(f"forearm_{s}", (0.31 * x, -0.13, 1.33), (0.34 * x, -0.22, 0.8), 0.036, 0.026, SKIN,
               parent=f"upper_arm_{s}", child=f"hand_{s}", sides=8, rings=4, bulge=0.15)
        b.tube(f"hand_{s}", (0.34 * x, -0.22, 0.8), (0.35 * x, -0.25, 0.64), 0.03, 0.04, SKIN,
               parent=f"forearm_{s}", child=f"claws_{s}", sides=6, rings=2, flat=(0.5, 1.2))
        for k, dx in enumerate((-0.025, 0.0, 0.025)):
            tip = (0.35 * x + dx * 1.6 * x, -0.3 - 0.02 * (k == 1), 0.36 + 0.04 * abs(k - 1))
            b.tube(f"claws_{s}", (0.35 * x + dx * x, -0.25, 0.65), tip, 0.011, 0.002, CLAW,
                   parent=f"hand_{s}", sides=4, rings=3, blend=0.15)
        b.tube(f"thigh_{s}", (0.13 * x, 0.04, 1.18), (0.15 * x, -0.07, 0.62), 0.075, 0.045, SKIN,
               parent="hips", child=f"shin_{s}", sides=8, rings=4)
        b.tube(f"shin_{s}", (0.15 * x, -0.07, 0.62), (0.15 * x, 0.07, 0.09), 0.045, 0.028, SKIN,
               parent=f"thigh_{s}", child=f"foot_{s}", sides=8, rings=4)
        b.tube(f"foot_{s}", (0.15 * x, 0.09, 0.045), (0.15 * x, -0.24, 0.02), 0.045, 0.02, SKIN,
               parent=f"shin_{s}", sides=6, rings=3, flat=(1.2, 0.9))
    return BONES


# ---------------------------------------------------------------- clips

def limbs(pose, swing, lift, arm_swing, arm_lag=0.0, spread=8.0):
    """Legs and dangling arms for a gait at phase angle `swing` (radians)."""
    for s, sign in (("L", 1), ("R", -1)):
        ph = swing + (0 if s == "L" else math.pi)
        pose[f"thigh_{s}"] = ((-lift[0] * math.sin(ph), 0, 0),)
        pose[f"shin_{s}"] = ((lift[1] * max(0.0, math.sin(ph + 1.3)) + 4, 0, 0),)
        pose[f"foot_{s}"] = ((lift[2] * math.sin(ph + 0.4), 0, 0),)
        pose[f"upper_arm_{s}"] = ((arm_swing * math.sin(ph - arm_lag) , -spread * sign, 0),)
        pose[f"forearm_{s}"] = ((-10 - 0.6 * arm_swing * max(0.0, math.sin(ph - arm_lag - 0.6)), 0, 0),)
        pose[f"hand_{s}"] = ((-8 * math.sin(ph - arm_lag - 1.0), 0, 0),)
        pose[f"claws_{s}"] = ((-12, 0, 0),)


def idle(t):
    breath = A.wave(t, 3.0)
    p = {
        "hips": ((0, 0, 0), (0, 0, -0.01 * breath)),
        "spine": ((3 + 2 * breath, 0, 0),),
        "chest": ((4 + 2 * breath, 0, 1.5 * A.wave(t, 3.0, 0.25)),),
        "neck": ((-4, 0, 0),),
        "jaw": ((4 + 3 * max(0.0, breath),  0, 0),),
    }
    # The twitch: a jerk of the skull aside that snaps back and shivers out.
    jerk = A.keys(t, [(1.2, 0.0), (1.27, 1.0), (1.42, 0.85), (1.5, -0.25), (1.62, 0.1), (1.8, 0.0)])
    p["head"] = ((-6 + 10 * jerk, 12 * jerk, 32 * jerk),)
    p["clavicle_L"] = ((0, 0, 3 * jerk),)
    for s, sign in (("L", 1), ("R", -1)):
        sway = A.wave(t, 3.0, 0.1 if s == "L" else 0.6)
        p[f"upper_arm_{s}"] = ((2 * sway, -6 * sign, 0),)
        p[f"forearm_{s}"] = ((-8 - 3 * sway, 0, 0),)
        p[f"hand_{s}"] = ((-6, 0, 0),)
        p[f"claws_{s}"] = ((-14 - 8 * jerk * (s == "R") + 4 * sway, 0, 0),)
        p[f"thigh_{s}"] = ((-6, 0, 0),)
        p[f"shin_{s}"] = ((10, 0, 0),)
        p[f"foot_{s}"] = ((-4, 0, 0),)
    return p


def walk(t):
    period = 1.1
    ph = 2 * math.pi * t / period
    p = {
        "hips": ((0, 0, 6 * math.sin(ph)), (0, 0, -0.03 + 0.035 * math.cos(2 * ph))),
        "spine": ((8, 2 * math.sin(ph), -4 * math.sin(ph)),),
        "chest": ((6 + 2 * math.cos(2 * ph), 0, -5 * math.sin(ph)),),
        "neck": ((-6, 0, 2 * math.sin(ph)),),
        "head": ((-8 + 3 * math.sin(2 * ph + 0.5), 0, 3 * math.sin(ph)),),
        "jaw": ((6, 0, 0),),
    }
    limbs(p, ph, (28, 50, 14), 20, arm_lag=0.5)
    return p


def run(t):
    period = 0.7
    ph = 2 * math.pi * t / period
    p = {
        "hips": ((0, 0, 8 * math.sin(ph)), (0, 0.0, -0.1 + 0.06 * math.cos(2 * ph))),
        "spine": ((22, 0, -6 * math.sin(ph)),),
        "chest": ((14 + 3 * math.cos(2 * ph), 0, -8 * math.sin(ph)),),
        "neck": ((-18, 0, 0),),
        "head": ((-16 + 4 * math.sin(2 * ph), 0, 4 * math.sin(ph)),),
        "jaw": ((16 + 6 * math.sin(2 * ph), 0, 0),),
    }
    limbs(p, ph, (42, 80, 22), 45, arm_lag=0.3, spread=14)
    for s in ("L", "R"):
        rot = p[f"upper_arm_{s}"][0]
        p[f"upper_arm_{s}"] = ((rot[0] - 25, rot[1], rot[2]),)
        p[f"claws_{s}"] = ((-30, 0, 0),)
    return p


def reach(p, amount, lift, spread):
    """Both arms thrown forward at the player, claws open."""
    for s, sign in (("L", 1), ("R", -1)):
        p[f"clavicle_{s}"] = ((0, 0, 14 * amount * sign),)
        p[f"upper_arm_{s}"] = ((-lift * amount, -spread * sign * amount, -10 * sign * amount),)
        p[f"forearm_{s}"] = ((-20 * amount, 0, 0),)
        p[f"hand_{s}"] = ((-10 * amount, 0, 0),)
        p[f"claws_{s}"] = ((-10 + 30 * amount, 0, 0),)


def crouched(p, amount):
    for s in ("L", "R"):
        p[f"thigh_{s}"] = ((-40 * amount, 0, 0),)
        p[f"shin_{s}"] = ((70 * amount, 0, 0),)
        p[f"foot_{s}"] = ((-30 * amount, 0, 0),)


def lunge(t):
    # Coil back, then throw the whole length forward.
    coil = A.keys(t, [(0, 0.0), (0.25, 1.0), (0.38, 0.0)])
    throw = A.keys(t, [(0.25, 0.0), (0.5, 1.0), (0.9, 0.9)])
    p = {
        "hips": ((0, 0, 0), (0, -0.45 * throw + 0.1 * coil, -0.2 * coil - 0.08 * throw)),
        "spine": ((10 + 10 * coil + 24 * throw, 0, 0),),
        "chest": ((6 + 10 * coil + 12 * throw, 0, 0),),
        "neck": ((-4 - 26 * throw, 0, 0),),
        "head": ((-6 - 24 * throw, 0, 8 * coil),),
        "jaw": ((6 + 34 * throw, 0, 0),),
    }
    reach(p, max(throw, 0.4 * coil), 95, 22)
    crouched(p, 0.6 * coil + 0.3 * throw)
    for s in ("L", "R"):
        if s == "R":
            p["thigh_R"] = ((-40 * coil + 30 * throw, 0, 0),)
    return p


def catch(t):
    # Arms close round the player, the skull tips and the jaw hangs open.
    grab = A.keys(t, [(0, 0.0), (0.3, 1.0), (1.4, 1.0)])
    close = A.keys(t, [(0.25, 0.0), (0.5, 1.0), (1.4, 1.0)])
    pull = A.keys(t, [(0.4, 0.0), (0.9, 1.0), (1.4, 1.0)])
    shake = math.sin(t * 40) * A.keys(t, [(0.5, 0.0), (0.7, 1.0), (1.4, 0.6)])
    p = {
        "hips": ((0, 0, 0), (0, -0.25 * grab + 0.1 * pull, -0.05 * grab)),
        "spine": ((12 + 14 * grab - 6 * pull, 0, 0),),
        "chest": ((10 + 8 * grab, 0, 0),),
        "neck": ((-20 * grab, 0, 3 * shake),),
        "head": ((-10 * grab - 8 * pull, 22 * pull + 2 * shake, 6 * shake),),
        "jaw": ((8 + 40 * close + 4 * shake, 0, 0),),
    }
    for s, sign in (("L", 1), ("R", -1)):
        p[f"clavicle_{s}"] = ((0, 0, 16 * grab * sign),)
        p[f"upper_arm_{s}"] = ((-85 * grab + 10 * pull, -35 * sign * grab + 25 * sign * close, -20 * sign * close),)
        p[f"forearm_{s}"] = ((-35 * close, 0, 25 * sign * close),)
        p[f"hand_{s}"] = ((-20 * close, 0, 0),)
        p[f"claws_{s}"] = ((25 * grab - 45 * close, 0, 0),)
        p[f"thigh_{s}"] = ((-14 * grab, 0, 0),)
        p[f"shin_{s}"] = ((20 * grab, 0, 0),)
        p[f"foot_{s}"] = ((-6 * grab, 0, 0),)
    return p


CLIPS = [("idle", 3.0, idle, True), ("walk", 1.1, walk, True), ("run", 0.7, run, True),
         ("lunge", 0.9, lunge, False), ("catch", 1.4, catch, False)]


def main():
    A.character("monster", textures, build_body, CLIPS)


main()
