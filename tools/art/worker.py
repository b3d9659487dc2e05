"""A warehouse worker: navy overalls with an orange reflective band, a
yellow hard hat, grey work boots; a tired, thin face. The skin-stealer wears
the same body as its disguise.

    blender -b -t 1 --factory-startup -P tools/art/worker.py -- OUT.glb SCRATCH
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402
import figure as F  # noqa: E402

R = F.regions_human()
WORKER = dict(F.HUMAN, hip=0.93, lean=3.0, hunch=6.0, head_forward=0.02)
SKIN, SKIN_DARK = (0.78, 0.64, 0.56), (0.55, 0.42, 0.38)


def textures(atlas):
    ys, xs, shape = atlas.pixels(R["skin"])
    col, h = A.mottled(shape, SKIN, SKIN_DARK, 21, cells=3)
    A.paint(atlas, R["skin"], col, h)
    A.paint(atlas, R["hands"], *A.mottled(atlas.pixels(R["hands"])[2], SKIN, SKIN_DARK, 22, cells=3))
    F.face(atlas, R["face"], SKIN, SKIN_DARK, 23, socket_color=(0.25, 0.16, 0.15))
    A.paint(atlas, R["eye"], (0.85, 0.85, 0.8))
    # Eyes: dark pupils drawn on the white.
    ys, xs, shape = atlas.pixels(R["eye"])
    A.stamp(atlas, R["eye"], A.ellipse_mask(shape, 0.5, 0.5, 0.3, 0.3), color=(0.05, 0.05, 0.06))
    F.cloth(atlas, R["top"], (0.13, 0.18, 0.32), 24, stripe=(1.0, 0.45, 0.08), stripe_at=0.45)
    F.cloth(atlas, R["sleeve"], (0.13, 0.18, 0.32), 25, stripe=(1.0, 0.45, 0.08), stripe_at=0.2)
    F.cloth(atlas, R["legs"], (0.11, 0.15, 0.27), 26, stripe=(1.0, 0.45, 0.08), stripe_at=0.75)
    F.cloth(atlas, R["shoes"], (0.2, 0.21, 0.22), 27)
    ys, xs, shape = atlas.pixels(R["extra"])
    scuffs = A.noise(max(shape), 6, 28)[:shape[0], :shape[1]]
    A.paint(atlas, R["extra"], A.np.asarray((0.95, 0.76, 0.1)) * (0.85 + 0.2 * scuffs[..., None]), 0.2 * scuffs)
    A.paint(atlas, R["dark"], (0.05, 0.05, 0.05))


def hard_hat(b, J, prefix="", P=WORKER):
    head = J["head"]
    hr = P["head"]

    def dome(p, n):
        # Cut flat at the brim, a peak pushed out at the front.
        z = max(p.z, head[2] + hr[2] * 0.52)
        y = p.y - (0.025 if n.y < -0.3 and n.z < 0.3 else 0.0)
        return (p.x, y, z)

    b.blob(prefix + "head", (head[0], head[1] - 0.005, head[2] + hr[2] * 0.5),
           (hr[0] * 1.2, hr[1] * 1.18, hr[2] * 0.72), R["extra"], segs=12, rings=6, shape=dome)


def build(b, prefix="", parent=None, P=WORKER):
    bones, J = F.skeleton(P, prefix, parent)
    F.body(b, P, J, R, prefix)
    hard_hat(b, J, prefix, P)
    return bones, J


def idle(t):
    return F.idle(t, period=4.0, sway=1.0)


def walk(t):
    return F.walk(t, period=1.1, stride=24, arm=16)


def crouch(t):
    return F.crouch(t, period=2.4)


CLIPS = [("idle", 4.0, idle, True), ("walk", 1.1, walk, True), ("crouch", 2.4, crouch, True)]


def main():
    A.character("worker", textures, build, CLIPS, roughness=0.85)


if __name__ == "__main__":
    main()
