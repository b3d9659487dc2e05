"""The mended ladder for the ladder cut-scene: a steel ladder whose lower
part stands against the wall, and the four pieces the player found, painted
safety yellow, fitted into it one after another before it settles with a
knock. Rigid: each part follows one joint.

    blender -b -t 1 --factory-startup -P tools/art/ladder.py -- OUT.glb SCRATCH
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402
from mathutils import Vector  # noqa: E402

STEEL, PAINT, DARK, TAPE = (0, 0, 2, 2), (2, 0, 2, 2), (0, 2, 2, 2), (2, 2, 2, 2)
LEAN = 12.0  # degrees the ladder leans back against the wall
WIDTH, BASE, PIECE = 0.46, 0.8, 0.5
AXIS = Vector((0, math.sin(math.radians(LEAN)), math.cos(math.radians(LEAN))))


def at(length, x=0.0):
    """A point on the ladder `length` up its rails, `x` across."""
    return tuple(Vector((x, 0, 0)) + AXIS * length)


def textures(atlas):
    ys, xs, shape = atlas.pixels(STEEL)
    n = A.noise(max(shape), 6, 81)[:shape[0], :shape[1]]
    scratches = A.noise(max(shape), 24, 82, 1)[:shape[0], :shape[1]]
    col = A.np.asarray((0.46, 0.5, 0.55)) * (0.75 + 0.35 * n[..., None]) + 0.1 * (scratches[..., None] > 0.75)
    A.paint(atlas, STEEL, col, n + 0.4 * scratches)
    ys, xs, shape = atlas.pixels(PAINT)
    n = A.noise(max(shape), 6, 83)[:shape[0], :shape[1]]
    chips = (A.noise(max(shape), 16, 84, 1)[:shape[0], :shape[1]] > 0.78)[..., None]
    col = A.np.where(chips, A.np.asarray((0.46, 0.5, 0.55)), A.np.asarray((0.98, 0.78, 0.08)) * (0.85 + 0.2 * n[..., None]))
    A.paint(atlas, PAINT, col, n - 0.5 * chips[..., 0])
    A.paint(atlas, DARK, (0.08, 0.08, 0.09), A.noise(atlas.size // 2, 4, 85))
    # A strip of reflective tape on each fitted piece catches the torchlight.
    A.paint(atlas, TAPE, (0.95, 0.95, 0.9), None, (0.35, 0.35, 0.3))


def rails(b, bone, start, length, region, rungs):
    for x in (-WIDTH / 2, WIDTH / 2):
        b.tube(bone, at(start, x), at(start + length, x), 0.028, 0.028, region, sides=4, rings=1,
               flat=(0.8, 1.4))
    for k in range(rungs):
        h = start + length * (k + 0.5) / rungs
        b.tube(bone, at(h, -WIDTH / 2), at(h, WIDTH / 2), 0.018, 0.018, region, sides=6, rings=1,
               up=(0, 0, 1))


def build(b):
    bones = [("base", None, (0, 0, 0), at(BASE))]
    # Rubber feet, then the standing part.
    for x in (-WIDTH / 2, WIDTH / 2):
        b.box("base", (x, 0.0, 0.02), (0.07, 0.09, 0.04), DARK)
    rails(b, "base", 0.04, BASE - 0.04, STEEL, 3)
    for k in range(4):
        name = f"piece_{k + 1}"
        start = BASE + PIECE * k
        bones.append((name, "base", at(start), at(start + PIECE)))
        rails(b, name, start + 0.004, PIECE - 0.008, PAINT, 2)
        for x in (-WIDTH / 2, WIDTH / 2):
            # Bolted sleeves over each joint, and the tape.
            b.tube(name, at(start - 0.03, x), at(start + 0.05, x), 0.036, 0.036, DARK, sides=4, rings=1,
                   flat=(0.8, 1.4))
            b.tube(name, at(start + 0.2, x), at(start + 0.3, x), 0.031, 0.031, TAPE, sides=4, rings=1,
                   flat=(0.8, 1.4))
    return bones


ARRIVE = [0.5 + 0.7 * k for k in range(4)]  # each piece starts moving in
FLY = 0.55                                   # seconds from the hand to its place


def mend(t):
    p = {}
    knock = 0.0
    for k in range(4):
        t0 = ARRIVE[k]
        u = A.smooth((t - t0) / FLY)
        side = 1 if k % 2 == 0 else -1
        # From lying on the floor in front, swung up into place.
        off = (0.35 * side * (1 - u), -0.9 * (1 - u) - 0.1 * math.sin(math.pi * u), -(BASE + PIECE * k) * (1 - u) * 0.9)
        turn = (80 * (1 - u), 0, 35 * side * (1 - u))
        p[f"piece_{k + 1}"] = (turn, off, 1.0)
        since = t - (t0 + FLY)
        if since > 0:
            knock += math.exp(-since * 18) * math.sin(since * 60) * 0.6
    settle = A.keys(t, [(3.4, 0.0), (3.7, 1.0)])
    since = t - 3.7
    bounce = math.exp(-since * 12) * math.sin(since * 40) if since > 0 else 0.0
    # Until the last piece is in it sags off the wall; then it drops onto it.
    p["base"] = ((-4 * (1 - settle) + 1.2 * knock + 0.8 * bounce, 0, 0.6 * knock),)
    return p


CLIPS = [("mend", 4.0, mend, False)]


def main():
    A.character("ladder", textures, build, CLIPS, roughness=0.5)


if __name__ == "__main__":
    main()
