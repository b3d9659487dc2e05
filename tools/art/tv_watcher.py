"""The TV watcher: too tall for the room, a neck half again as long as it
should be, grey-blue skin as if lit by a screen all its life, and white eyes
that glow. Its skin keeps a faint glow of that screen, so it reads in its
dark corridor. It shows up with its back to the player, turns round, head
first, and walks up slowly.

    blender -b -t 1 --factory-startup -P tools/art/tv_watcher.py -- OUT.glb SCRATCH
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402
import figure as F  # noqa: E402

R = F.regions_human()
P = dict(F.HUMAN, hip=1.12, spine=0.26, chest=0.3, neck=0.26, lean=2.0, hunch=8.0, head_forward=0.04,
         head=(0.075, 0.095, 0.11), shoulder=0.18, upper_arm=0.38, forearm=0.36, hand=0.13, arm_out=4,
         girth=0.8, limb=0.85, torso=(0.14, 0.09), eye=1.7)
SKIN, DARK = (0.62, 0.67, 0.75), (0.36, 0.4, 0.48)
GLOW = 0.42  # how much of its own colour the skin gives off
CLOTH_GLOW = 0.28


def glow(atlas, key, amount):
    ys, xs, _ = atlas.pixels(R[key])
    atlas.emit[ys, xs] = atlas.base[ys, xs] * amount


def textures(atlas):
    for key, seed in (("skin", 51), ("hands", 52), ("sleeve", 55), ("shoes", 57)):
        A.paint(atlas, R[key], *A.mottled(atlas.pixels(R[key])[2], SKIN, DARK, seed, veins=0.7))
        glow(atlas, key, GLOW)
    F.face(atlas, R["face"], SKIN, DARK, 53, eyes=(0.09, 0.07), mouth=(0.05, 0.008),
           socket_color=(0.05, 0.06, 0.09), mouth_color=(0.06, 0.06, 0.08))
    glow(atlas, "face", GLOW)
    A.paint(atlas, R["eye"], (0.9, 0.95, 1.0), None, (0.75, 0.88, 1.0))
    # A thin grey undershirt and trousers gone shapeless, bare grey feet.
    F.cloth(atlas, R["top"], (0.46, 0.47, 0.51), 54)
    F.cloth(atlas, R["legs"], (0.26, 0.27, 0.31), 56)
    for key in ("top", "legs"):
        glow(atlas, key, CLOTH_GLOW)
    A.paint(atlas, R["dark"], (0.03, 0.03, 0.04))


def idle(t):
    p = F.idle(t, period=3.0, sway=0.5)
    # It holds its head a little to one side and lets it drop now and then.
    jerk = A.keys(t, [(1.6, 0.0), (1.68, 1.0), (2.2, 1.0), (2.6, 0.0)])
    p["head"] = ((6 + 10 * jerk, -14 - 6 * jerk, 0),)
    for s in ("L", "R"):
        p[f"forearm_{s}"] = ((-4, 0, 0),)
    return p


def turn(t):
    # From its back to the player: the head comes round first, past where a
    # neck should stop, then the body follows under it.
    head = A.keys(t, [(0.0, 0.0), (0.45, 160.0), (0.55, 150.0), (1.2, 0.0)])
    body = A.keys(t, [(0.0, 180.0), (0.45, 180.0), (1.2, 0.0)])
    p = F.idle(0, period=3.0, sway=0.5)
    p["hips"] = ((0, 0, body),)
    p["neck"] = ((0, 0, head * 0.35),)
    p["head"] = ((6, -8, head * 0.65),)
    step = A.keys(t, [(0.5, 0.0), (0.75, 1.0), (1.0, 0.0)])
    p["thigh_L"] = ((-15 * step, 0, 0),)
    p["shin_L"] = ((25 * step, 0, 0),)
    return p


def walk(t):
    # Slow, long-legged and level, the head hanging to one side: about
    # 0.6 m/s, the pace its corridor walk covers.
    p = F.walk(t, period=1.6, stride=13, arm=4, bounce=0.01, lean=2.0)
    p["head"] = ((8, -14, 0),)
    return p


CLIPS = [("idle", 3.0, idle, True), ("turn", 1.2, turn, False), ("walk", 1.6, walk, True)]


def build(b):
    bones, J = F.skeleton(P)
    F.body(b, P, J, R)
    F.fingers(b, J, R["hands"], length=0.16)
    return bones


def main():
    A.character("tv_watcher", textures, build, CLIPS, roughness=0.7)


if __name__ == "__main__":
    main()
