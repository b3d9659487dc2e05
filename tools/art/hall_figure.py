"""The long hall's figure: pale as chalk, 2.34 m tall and thin, arms to the
knees and long fingers, in a long grey-white gown, a black open mouth and
eyes that burn white. Its skin and gown give off a
faint light of their own so that it still reads at the far end of the hall
in fog.

    blender -b -t 1 --factory-startup -P tools/art/hall_figure.py -- OUT.glb SCRATCH
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402
import figure as F  # noqa: E402

R = F.regions_human()
P = dict(F.HUMAN, hip=1.34, spine=0.3, chest=0.34, neck=0.16, lean=2.0, hunch=6.0, head_forward=0.03,
         head=(0.08, 0.1, 0.125), shoulder=0.19, upper_arm=0.5, forearm=0.48, hand=0.15, arm_out=3,
         stance=0.1, foot=0.26, girth=0.78, limb=0.85, torso=(0.14, 0.09), eye=1.9)
PALE, SHADE = (0.9, 0.9, 0.88), (0.66, 0.67, 0.7)
GLOW = 0.16  # how much of its own colour it gives off


def textures(atlas):
    for key, seed in (("skin", 71), ("hands", 72), ("shoes", 73)):
        col, h = A.mottled(atlas.pixels(R[key])[2], PALE, SHADE, seed, veins=0.6)
        A.paint(atlas, R[key], col, h, col * GLOW)
    F.face(atlas, R["face"], PALE, SHADE, 74, eyes=(0.09, 0.07), mouth=(0.035, 0.05), mouth_y=0.7,
           socket_color=(0.1, 0.1, 0.12), mouth_color=(0.03, 0.02, 0.03))
    ys, xs, shape = atlas.pixels(R["face"])
    atlas.emit[ys, xs] = atlas.base[ys, xs] * GLOW
    A.paint(atlas, R["eye"], (1, 1, 1), None, (1.0, 1.0, 0.95))
    for key, seed in (("top", 75), ("sleeve", 76), ("legs", 77), ("extra", 78)):
        F.cloth(atlas, R[key], (0.78, 0.78, 0.76), seed)
        ys, xs, shape = atlas.pixels(R[key])
        atlas.emit[ys, xs] = atlas.base[ys, xs] * GLOW
    A.paint(atlas, R["dark"], (0.05, 0.05, 0.05))


def build(b):
    bones, J = F.skeleton(P)
    F.body(b, P, J, R)
    F.fingers(b, J, R["hands"], length=0.2, spread=0.035)
    hip = J["hip"]
    # The gown falls from the hips to just above the floor, flaring.
    b.tube("hips", (0, hip[1], hip[2] + 0.05), (0, hip[1] + 0.03, 0.12), 0.15, 0.3, R["extra"], sides=12, rings=4,
           cap0=False, cap1=False, weight=F.skirt_weight())
    return bones, J


def idle(t):
    p = F.idle(t, period=5.0, sway=0.4)
    for s in ("L", "R"):
        p[f"forearm_{s}"] = ((-3, 0, 0),)
    p["head"] = ((10 + 3 * A.wave(t, 5.0), -12, 0),)
    return p


def walk(t):
    # Slow and level: it does not bob, it arrives.
    return F.walk(t, period=1.8, stride=16, arm=3, bounce=0.006, lean=1.0)


CLIPS = [("idle", 5.0, idle, True), ("walk", 1.8, walk, True)]


def main():
    A.character("hall_figure", textures, build, CLIPS, roughness=0.8)


if __name__ == "__main__":
    main()
