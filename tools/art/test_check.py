#!/usr/bin/env python3
"""The contract check must say no to a broken model: each case spoils a copy
of the committed monster in one way and expects that fault reported.

    python3 tools/art/test_check.py
"""

import json
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import check  # noqa: E402

MONSTER = os.path.join(os.path.dirname(__file__), "..", "..", "content", "models", "monster.glb")


def pack(doc, binary):
    text = json.dumps(doc).encode()
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(binary), 0x004E4942) + binary
    return b"glTF" + struct.pack("<II", 2, 12 + len(body)) + body


def element(g, accessor, index):
    """Byte offset in the binary chunk of one element of an accessor."""
    a = g.json["accessors"][accessor]
    v = g.json["bufferViews"][a["bufferView"]]
    size = struct.calcsize("<" + check.COMPONENTS[a["componentType"]]) * check.WIDTH[a["type"]]
    return v.get("byteOffset", 0) + a.get("byteOffset", 0) + index * (v.get("byteStride") or size)


def clip(g, name):
    return next(a for a in g.json["animations"] if a["name"] == name)


def drop_clip(g, b):
    g.json["animations"] = [a for a in g.json["animations"] if a["name"] != "catch"]
    return b


def many_joints(g, b):
    skin = g.json["skins"][0]
    skin["joints"] = skin["joints"] + [skin["joints"][0]] * (65 - len(skin["joints"]))
    return b


def no_emission(g, b):
    del g.json["materials"][0]["emissiveTexture"]
    return b


def open_loop(g, b):
    # The hips' translation of the idle ends away from where it starts.
    anim = clip(g, "idle")
    ch = next(c for c in anim["channels"] if c["target"]["path"] == "translation")
    out = anim["samplers"][ch["sampler"]]["output"]
    at = element(g, out, g.json["accessors"][out]["count"] - 1)
    return b[:at] + struct.pack("<f", 0.3) + b[at + 4:]


def long_one_shot(g, b):
    anim = clip(g, "lunge")
    inp = anim["samplers"][anim["channels"][0]["sampler"]]["input"]
    at = element(g, inp, g.json["accessors"][inp]["count"] - 1)
    return b[:at] + struct.pack("<f", 2.5) + b[at + 4:]


def heavy_vertex(g, b):
    weights = g.json["meshes"][0]["primitives"][0]["attributes"]["WEIGHTS_0"]
    at = element(g, weights, 10)
    return b[:at] + struct.pack("<4f", 0.9, 0.9, 0, 0) + b[at + 16:]


def unkeyed_joint(g, b):
    anim = clip(g, "walk")
    head = next(i for i, n in enumerate(g.json["nodes"]) if n.get("name") == "head")
    anim["channels"] = [c for c in anim["channels"] if not (c["target"]["node"] == head and c["target"]["path"] == "scale")]
    return b


def sunk(g, b):
    pos = g.json["meshes"][0]["primitives"][0]["attributes"]["POSITION"]
    at = element(g, pos, 0) + 4
    return b[:at] + struct.pack("<f", -0.3) + b[at + 4:]


class CheckSaysNo(unittest.TestCase):
    def test_the_committed_models_pass(self):
        for name, clips in check.MODELS.items():
            path = os.path.join(os.path.dirname(MONSTER), name + ".glb")
            with self.subTest(name):
                self.assertEqual(check.check(path, clips), [])

    def test_each_spoilt_copy_is_refused(self):
        cases = [
            (drop_clip, "no clip 'catch'"),
            (many_joints, "65 joints"),
            (no_emission, "without emissiveTexture"),
            (open_loop, "loop 'idle' does not end on its first key"),
            (long_one_shot, "one-shot 'lunge' lasts 2.50 s"),
            (heavy_vertex, "not normalised"),
            (unkeyed_joint, "clip 'walk' leaves joints unkeyed: head"),
            (sunk, "lowest point at y = -0.300"),
        ]
        for spoil, fault in cases:
            with self.subTest(spoil.__name__):
                g = check.Glb(MONSTER)
                binary = spoil(g, bytes(g.bin))
                with tempfile.TemporaryDirectory() as d:
                    path = os.path.join(d, "monster.glb")
                    with open(path, "wb") as f:
                        f.write(pack(g.json, binary))
                    faults = check.check(path, check.MODELS["monster"])
                self.assertTrue(any(fault in x for x in faults), f"{fault!r} not in {faults}")

    def test_a_cut_file_is_unreadable_not_a_crash(self):
        with open(MONSTER, "rb") as f:
            data = f.read()
        for cut in (10, 400, len(data) // 2):
            with self.subTest(cut), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "monster.glb")
                with open(path, "wb") as f:
                    f.write(data[:cut])
                with self.assertRaises(ValueError):
                    check.check(path, check.MODELS["monster"])


if __name__ == "__main__":
    unittest.main()
