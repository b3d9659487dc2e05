"""A human-shaped figure shared by the people and the human-like creatures:
its skeleton and body from a handful of proportions, and the gaits they
share (breathing idle, walk, crouch). A prefix lets one rig hold two figures
(the skin-stealer's disguise and its true form)."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402
from mathutils import Vector  # noqa: E402

HUMAN = dict(
    hip=0.92, spine=0.22, chest=0.27, neck=0.1, lean=4.0, hunch=4.0, head_forward=0.0,
    head=(0.085, 0.1, 0.115), shoulder=0.19, upper_arm=0.29, forearm=0.26, hand=0.09,
    arm_out=6.0, stance=0.1, foot=0.24, girth=1.0, limb=1.0,
    torso=(0.16, 0.1), pelvis=(0.14, 0.1, 0.1), eye=1.0,
)


def up(p, length, lean):
    """A point `length` above p, leaning forward (towards -Y) by `lean` degrees."""
    a = math.radians(lean)
    return (p[0], p[1] - length * math.sin(a), p[2] + length * math.cos(a))


def skeleton(P, prefix="", parent=None):
    """Bones of the figure and the joint points the body is built on."""
    n = lambda s: prefix + s  # noqa: E731
    J = {}
    J["hip"] = (0, 0.0, P["hip"])
    J["waist"] = up(J["hip"], P["spine"], P["lean"])
    J["chest"] = up(J["waist"], P["chest"], P["lean"] + P["hunch"])
    J["neck"] = up(J["chest"], P["neck"], P["lean"] + 2 * P["hunch"] + 10)
    hc = J["neck"]
    J["head"] = (0, hc[1] - P["head_forward"] - 0.02, hc[2] + P["head"][2] * 0.75)
    J["crown"] = (0, J["head"][1] - 0.02, J["head"][2] + P["head"][2])
    bones = [
        (n("hips"), parent, J["hip"], up(J["hip"], 0.12, 0)),
        (n("spine"), n("hips"), J["hip"], J["waist"]),
        (n("chest"), n("spine"), J["waist"], J["chest"]),
        (n("neck"), n("chest"), J["chest"], J["neck"]),
        (n("head"), n("neck"), J["neck"], J["crown"]),
    ]
    for s, x in (("L", 1), ("R", -1)):
        sh = (P["shoulder"] * x, J["chest"][1] + 0.02, J["chest"][2] - 0.05)
        out = math.radians(P["arm_out"])
        el = (sh[0] + x * P["upper_arm"] * math.sin(out), sh[1] + 0.01, sh[2] - P["upper_arm"] * math.cos(out))
        wr = (el[0] + x * 0.01, el[1] - P["forearm"] * 0.25, el[2] - P["forearm"] * 0.97)
        hd = (wr[0], wr[1] - 0.01, wr[2] - P["hand"])
        hp = (P["stance"] * x, J["hip"][1], J["hip"][2] - 0.04)
        kn = (P["stance"] * x * 1.05, hp[1] - 0.03, 0.06 + (P["hip"] - 0.1) * 0.5)
        an = (P["stance"] * x * 1.05, hp[1] + 0.02, 0.07)
        toe = (an[0], an[1] - P["foot"] * 0.8, 0.03)
        J.update({f"shoulder_{s}": sh, f"elbow_{s}": el, f"wrist_{s}": wr, f"fingers_{s}": hd,
                  f"hip_{s}": hp, f"knee_{s}": kn, f"ankle_{s}": an, f"toe_{s}": toe})
        bones += [
            (n(f"clavicle_{s}"), n("chest"), (0.04 * x, sh[1], sh[2] + 0.01), sh),
            (n(f"upper_arm_{s}"), n(f"clavicle_{s}"), sh, el),
            (n(f"forearm_{s}"), n(f"upper_arm_{s}"), el, wr),
            (n(f"hand_{s}"), n(f"forearm_{s}"), wr, hd),
            (n(f"thigh_{s}"), n("hips"), hp, kn),
            (n(f"shin_{s}"), n(f"thigh_{s}"), kn, an),
            (n(f"foot_{s}"), n(f"shin_{s}"), an, toe),
        ]
    return bones, J


def body(b, P, J, R, prefix="", head=True):
    """Builds the figure into body `b`. R names the atlas regions: skin, face,
    eye, top (torso and upper arms), sleeve, legs, shoes, hands."""
    n = lambda s: prefix + s  # noqa: E731
    g, lm = P["girth"], P["limb"]
    hip, waist, chest = J["hip"], J["waist"], J["chest"]

    def torso_weight(p):
        t = A.smooth((p.z - waist[2] + 0.05) / 0.12)
        if p.z < hip[2] + 0.06:
            k = A.smooth((p.z - hip[2] + 0.04) / 0.1) * 0.5
            return {n("hips"): 1 - k, n("spine"): k}
        return {n("spine"): 1 - t, n("chest"): t}

    mid = tuple((a + c) / 2 for a, c in zip(hip, chest))
    tall = (chest[2] - hip[2]) / 2 + 0.04
    lean = P["lean"] + P["hunch"] * 0.5

    def torso_shape(p, nn):
        # Narrower at the waist than at the shoulders; leans with the spine.
        h = (p.z - mid[2]) / tall
        widen = 1.0 + 0.18 * h - 0.12 * (1 - h * h)
        x = p.x * widen
        y = p.y - (p.z - mid[2]) * math.tan(math.radians(lean))
        return (x, y, p.z)

    b.blob(n("chest"), mid, (P["torso"][0] * g, P["torso"][1] * g, tall), R["top"], segs=12, rings=8,
           weight=torso_weight, shape=torso_shape)
    b.blob(n("hips"), (0, hip[1] + 0.005, hip[2] - 0.02), tuple(v * g for v in P["pelvis"]), R["legs"], segs=10, rings=5)
    b.tube(n("neck"), (0, chest[1] + 0.01, chest[2] - 0.04), J["neck"], 0.045 * g, 0.04 * g, R["skin"],
           parent=n("chest"), child=n("head"), sides=8, rings=2)
    hr = P["head"]
    if head:
        b.blob(n("head"), J["head"], hr, R["face"], segs=14, rings=9,
               shape=lambda p, nn: (p.x * (1 - 0.18 * max(0.0, -nn.z)), p.y - 0.02 * max(0.0, -nn.z), p.z))
    ey = J["head"][1] - hr[1] * 0.88
    for s, x in (("L", 1), ("R", -1)):
        if head:
            # In the middle of the sockets that `face` draws.
            b.blob(n("head"), (0.35 * x * hr[0], ey, J["head"][2] + hr[2] * 0.3),
                   tuple(v * P["eye"] for v in (0.015, 0.01, 0.011)), R["eye"], segs=6, rings=4)
        sh, el, wr, fi = J[f"shoulder_{s}"], J[f"elbow_{s}"], J[f"wrist_{s}"], J[f"fingers_{s}"]
        b.tube(n(f"clavicle_{s}"), (0.05 * x, sh[1], sh[2] + 0.01), sh, 0.05 * g, 0.055 * g, R["top"],
               parent=n("chest"), sides=6, rings=2)
        b.tube(n(f"upper_arm_{s}"), sh, el, 0.052 * g * lm, 0.04 * g * lm, R["sleeve"],
               parent=n(f"clavicle_{s}"), child=n(f"forearm_{s}"), sides=8, rings=3)
        b.tube(n(f"forearm_{s}"), el, wr, 0.04 * g * lm, 0.03 * g * lm, R["sleeve"],
               parent=n(f"upper_arm_{s}"), child=n(f"hand_{s}"), sides=8, rings=3)
        b.tube(n(f"hand_{s}"), wr, fi, 0.03 * lm, 0.025 * lm, R["hands"], parent=n(f"forearm_{s}"),
               sides=6, rings=2, flat=(0.55, 1.1))
        hp, kn, an, toe = J[f"hip_{s}"], J[f"knee_{s}"], J[f"ankle_{s}"], J[f"toe_{s}"]
        b.tube(n(f"thigh_{s}"), hp, kn, 0.075 * g * lm, 0.05 * g * lm, R["legs"],
               parent=n("hips"), child=n(f"shin_{s}"), sides=8, rings=3)
        b.tube(n(f"shin_{s}"), kn, an, 0.05 * g * lm, 0.035 * g * lm, R["legs"],
               parent=n(f"thigh_{s}"), child=n(f"foot_{s}"), sides=8, rings=3)
        b.tube(n(f"foot_{s}"), (an[0], an[1] + 0.05, 0.045), (toe[0], toe[1] - 0.03, 0.035), 0.045, 0.04, R["shoes"],
               parent=n(f"shin_{s}"), sides=6, rings=2, flat=(1.0, 0.8), blend=0.2)


# ---------------------------------------------------------------- gaits

def idle(t, prefix="", period=4.0, sway=1.0, arms=0.0):
    """Standing and breathing; `arms` lifts the forearms (a guard, a grip)."""
    n = lambda s: prefix + s  # noqa: E731
    br = A.wave(t, period)
    p = {
        n("hips"): ((0, 0, 1.5 * sway * A.wave(t, period, 0.3)), (0, 0, -0.004 * br)),
        n("spine"): ((1.5 * br, 0, 0),),
        n("chest"): ((1.5 * br, 0, 0),),
        n("neck"): ((-1 * br, 0, 0),),
        n("head"): ((2 * A.wave(t, period, 0.6), 0, 4 * sway * A.wave(t, period, 0.15)),),
    }
    for s, x in (("L", 1), ("R", -1)):
        p[n(f"upper_arm_{s}")] = ((2 * br, -2 * x, 0),)
        p[n(f"forearm_{s}")] = ((-8 - arms - 2 * br, 0, 0),)
        p[n(f"hand_{s}")] = ((-4, 0, 0),)
        p[n(f"thigh_{s}")] = ((-2, 0, 0),)
        p[n(f"shin_{s}")] = ((3, 0, 0),)
        p[n(f"foot_{s}")] = ((-1, 0, 0),)
    return p


def walk(t, prefix="", period=1.1, stride=24.0, arm=18.0, bounce=0.025, lean=3.0, limp=0.0):
    """A walk in place; `limp` drags the right leg."""
    n = lambda s: prefix + s  # noqa: E731
    ph = 2 * math.pi * t / period
    p = {
        n("hips"): ((0, 0, 5 * math.sin(ph)), (0, 0, -bounce + bounce * math.cos(2 * ph))),
        n("spine"): ((lean, 0, -3 * math.sin(ph)),),
        n("chest"): ((1 + math.cos(2 * ph), 0, -5 * math.sin(ph)),),
        n("neck"): ((-2, 0, 2 * math.sin(ph)),),
        n("head"): ((-2 + 2 * math.sin(2 * ph), 0, 2 * math.sin(ph)),),
    }
    for s, x in (("L", 1), ("R", -1)):
        q = ph + (0 if s == "L" else math.pi)
        k = 1 - limp if s == "R" else 1.0
        p[n(f"thigh_{s}")] = ((-stride * k * math.sin(q) - 3, 0, 0),)
        p[n(f"shin_{s}")] = ((stride * 1.8 * k * max(0.0, math.sin(q + 1.3)) + 4, 0, 0),)
        p[n(f"foot_{s}")] = ((stride * 0.4 * math.sin(q + 0.5), 0, 0),)
        p[n(f"upper_arm_{s}")] = ((arm * math.sin(q), -3 * x, 0),)
        p[n(f"forearm_{s}")] = ((-12 - arm * 0.5 * max(0.0, -math.sin(q)), 0, 0),)
        p[n(f"hand_{s}")] = ((-4, 0, 0),)
    return p


def crouch(t, prefix="", period=2.4, depth=1.0):
    """Squatting low, weight on the toes, breathing hard, glancing about."""
    n = lambda s: prefix + s  # noqa: E731
    br = A.wave(t, period / 2)
    look = A.wave(t, period)
    drop = 0.46 * depth
    p = {
        n("hips"): ((0, 0, 0), (0, 0.12 * depth, -drop + 0.008 * br)),
        n("spine"): ((30 * depth + 2 * br, 0, 0),),
        n("chest"): ((10 * depth + 2 * br, 0, 0),),
        n("neck"): ((-20 * depth, 0, 0),),
        n("head"): ((-15 * depth, 0, 18 * look),),
    }
    for s, x in (("L", 1), ("R", -1)):
        p[n(f"thigh_{s}")] = ((-88 * depth, 10 * x * depth, 0),)
        p[n(f"shin_{s}")] = ((120 * depth, 0, 0),)
        p[n(f"foot_{s}")] = ((-28 * depth, 0, 0),)
        p[n(f"upper_arm_{s}")] = ((-35 * depth, -8 * x, 0),)
        p[n(f"forearm_{s}")] = ((-45 * depth - 3 * br, 0, 0),)
        p[n(f"hand_{s}")] = ((-10, 0, 0),)
    return p


GONE = 0.001  # a hidden form's scale: too small to see, never a singular matrix


def hidden(prefix=""):
    """Shrinks a figure to a speck at its hips (the form not shown)."""
    return {prefix + "hips": ((0, 0, 0), (0, 0, 0), GONE)}


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


def regions_human():
    return dict(skin=(0, 0, 1, 1), face=(0, 2, 2, 2), eye=(1, 0, 1, 1), top=(2, 0, 2, 1),
                sleeve=(2, 1, 1, 1), legs=(2, 2, 2, 1), shoes=(3, 1, 1, 1), hands=(0, 1, 1, 1),
                extra=(2, 3, 2, 1), dark=(1, 1, 1, 1))


def face(atlas, region, skin, dark, seed, eyes=(0.06, 0.045), mouth=(0.07, 0.012), mouth_y=0.66,
         socket_color=(0.08, 0.06, 0.06), mouth_color=(0.2, 0.05, 0.05)):
    """Skin with eye sockets and a mouth drawn where the figure's eyes and mouth
    sit (the middle of the region is the front of the head)."""
    ys, xs, shape = atlas.pixels(region)
    col, h = A.mottled(shape, skin, dark, seed, cells=3)
    A.paint(atlas, region, col, h)
    for cx in (0.44, 0.56):
        A.stamp(atlas, region, A.ellipse_mask(shape, cx, 0.4, eyes[0] * 0.5, eyes[1] * 0.5),
                color=socket_color, height=-0.8)
    A.stamp(atlas, region, A.ellipse_mask(shape, 0.5, mouth_y, mouth[0] * 0.5, mouth[1]),
            color=mouth_color, height=-0.6)
    return shape


def cloth(atlas, region, color, seed, stripe=None, stripe_at=0.5):
    """Woven cloth with folds; `stripe` a colour for a reflective band."""
    ys, xs, shape = atlas.pixels(region)
    hh, ww = shape
    n = A.noise(max(shape), 3, seed)[:hh, :ww]
    yy, xx = A.np.mgrid[0:hh, 0:ww].astype(A.np.float32)
    weave = 0.5 + 0.5 * A.np.sin(xx * 1.3) * A.np.sin(yy * 1.3)
    col = A.np.asarray(color, A.np.float32) * (0.8 + 0.35 * n[..., None])
    h = 0.7 * n + 0.03 * weave
    A.paint(atlas, region, col, h)
    if stripe is not None:
        band = (A.np.abs(yy / hh - stripe_at) < 0.06).astype(A.np.float32)
        A.stamp(atlas, region, band, color=stripe, height=0.3)
    return shape


def fingers(b, J, region, prefix="", length=0.14, spread=0.03):
    """Three long fingers hanging from each hand."""
    for s, x in (("L", 1), ("R", -1)):
        fi = J[f"fingers_{s}"]
        hand = f"{prefix}hand_{s}"
        for k in (-1, 0, 1):
            b.cone(hand, (fi[0] + 0.012 * k, fi[1], fi[2] + 0.02),
                   (fi[0] + spread * k + 0.01 * x, fi[1] - 0.04, fi[2] - length), 0.009, region, parent=hand)


def skirt_weight(prefix=""):
    """Weights for a skirt or coat tail: the hips at the waist, and towards
    the hem each side follows its own thigh."""
    def weight(p, t):
        side = prefix + ("thigh_L" if p.x > 0 else "thigh_R")
        k = 0.75 * A.smooth(t / 0.8) * min(1.0, abs(p.x) / 0.08)
        return {prefix + "hips": 1 - k, side: k}
    return weight
