"""The follower: a child-sized thing in a long dark hooded coat, a pale face
inside the hood with two black eyes and a pinpoint of white in each, walking
with one leg dragged.

    blender -b -t 1 --factory-startup -P tools/art/follower.py -- OUT.glb SCRATCH
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402
import figure as F  # noqa: E402

R = F.regions_human()
P = dict(F.HUMAN, hip=0.66, spine=0.18, chest=0.2, neck=0.07, lean=6.0, hunch=10.0, head_forward=0.03,
         head=(0.085, 0.095, 0.105), shoulder=0.14, upper_arm=0.24, forearm=0.22, hand=0.08, arm_out=5,
         stance=0.08, foot=0.18, girth=0.85, torso=(0.14, 0.1), pelvis=(0.15, 0.12, 0.14), eye=1.8)
PALE, GREY = (0.82, 0.82, 0.8), (0.55, 0.55, 0.56)
COAT = (0.16, 0.17, 0.21)


def textures(atlas):
    for key, seed in (("skin", 61), ("hands", 62)):
        A.paint(atlas, R[key], *A.mottled(atlas.pixels(R[key])[2], PALE, GREY, seed))
    shape = F.face(atlas, R["face"], PALE, GREY, 63, eyes=(0.1, 0.1), mouth=(0.03, 0.006),
                   socket_color=(0.02, 0.02, 0.02), mouth_color=(0.1, 0.08, 0.08))
    A.paint(atlas, R["eye"], (0.02, 0.02, 0.02))
    ys, xs, eshape = atlas.pixels(R["eye"])
    A.stamp(atlas, R["eye"], A.ellipse_mask(eshape, 0.5, 0.4, 0.22, 0.22), color=(1, 1, 1), emit=(0.9, 0.95, 1.0))
    for key, seed in (("top", 64), ("sleeve", 65), ("legs", 66), ("extra", 67)):
        F.cloth(atlas, R[key], COAT, seed)
    A.paint(atlas, R["shoes"], (0.08, 0.08, 0.09))
    A.paint(atlas, R["dark"], (0.01, 0.01, 0.015))


def build(b):
    bones, J = F.skeleton(P)
    F.body(b, P, J, R)
    head, hr = J["head"], P["head"]
    # The hood: open at the front, deep enough to shadow the face.
    b.blob("head", (0, head[1] + 0.02, head[2] + 0.015), (hr[0] * 1.35, hr[1] * 1.3, hr[2] * 1.3), R["extra"],
           segs=12, rings=8, shape=lambda p, n: (p.x, p.y + (0.06 if n.y < -0.55 and n.z > -0.6 else 0.0), p.z))
    # The coat's skirt hangs from the hips to the shins.
    hip = J["hip"]
    b.tube("hips", (0, hip[1], hip[2] + 0.02), (0, hip[1] + 0.02, 0.28), 0.15, 0.2, R["top"], sides=10, rings=3,
           cap0=False, cap1=False, weight=F.skirt_weight())
    return bones, J


def idle(t):
    p = F.idle(t, period=3.4, sway=0.3)
    p["head"] = ((8, 0, 10 * A.wave(t, 3.4, 0.3)),)
    return p


def walk(t):
    # A hurried limp on short legs, about 1.0 m/s, the right leg still
    # dragged: it has to keep up with a grown-up.
    return F.walk(t, period=0.9, stride=30, arm=5, bounce=0.025, lean=8, limp=0.35)


CLIPS = [("idle", 3.4, idle, True), ("walk", 0.9, walk, True)]


def main():
    A.character("follower", textures, build, CLIPS, roughness=0.9)


if __name__ == "__main__":
    main()
