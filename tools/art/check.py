#!/usr/bin/env python3
"""Checks the character models in content/models against what the engine
expects of them: one skinned mesh, at most 64 joints, four normalised weights
a vertex, the three embedded PNG maps, the named clips keying every joint,
loops that close and one-shots of a sane length, feet on the ground, small
files.

    tools/art/check.py [content/models]

Plain Python, no Blender; a fault is printed as "FILE: what" and the exit
status is 1.
"""

import json
import math
import os
import struct
import sys

LOOP, ONCE = True, False
# Clip name -> looping; the ladder's set piece is allowed to be longer.
MODELS = {
    "monster": {"idle": LOOP, "walk": LOOP, "run": LOOP, "lunge": ONCE, "catch": ONCE},
    "attacker": {"face": ONCE, "appear": ONCE, "lunge": ONCE},
    "skin_stealer": {"disguise_idle": LOOP, "disguise_walk": LOOP, "peel": ONCE,
                     "true_idle": LOOP, "true_lunge": ONCE},
    "worker": {"idle": LOOP, "walk": LOOP, "crouch": LOOP},
    "tv_watcher": {"idle": LOOP, "turn": ONCE, "walk": LOOP},
    "follower": {"idle": LOOP, "walk": LOOP},
    "hall_figure": {"idle": LOOP, "walk": LOOP},
    "ladder": {"mend": ONCE},
}
ONE_SHOT = {"ladder": (3.0, 5.0)}
MAX_JOINTS, MAX_TRIANGLES = 64, 6000
MAX_FILE, MAX_TOTAL = 1_500_000, 8_000_000
SIZES = (256, 512)

COMPONENTS = {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
NORMALISED = {5121: 255.0, 5123: 65535.0}


class Glb:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if len(data) < 20 or data[:4] != b"glTF":
            raise ValueError("not a binary glTF file")
        version, length = struct.unpack_from("<II", data, 4)
        if version != 2 or length != len(data):
            raise ValueError(f"header says version {version}, {length} bytes; file has {len(data)}")
        jlen, jtype = struct.unpack_from("<II", data, 12)
        if jtype != 0x4E4F534A:
            raise ValueError("first chunk is not JSON")
        self.json = json.loads(data[20:20 + jlen])
        rest = 20 + jlen
        blen, btype = struct.unpack_from("<II", data, rest)
        if btype != 0x004E4942:
            raise ValueError("second chunk is not BIN")
        self.bin = data[rest + 8:rest + 8 + blen]

    def view(self, index):
        v = self.json["bufferViews"][index]
        start = v.get("byteOffset", 0)
        return self.bin[start:start + v["byteLength"]], v.get("byteStride")

    def accessor(self, index):
        """The accessor's elements as tuples of floats (normalised if asked)."""
        a = self.json["accessors"][index]
        raw, stride = self.view(a["bufferView"])
        fmt = COMPONENTS[a["componentType"]]
        n = WIDTH[a["type"]]
        size = struct.calcsize("<" + fmt)
        stride = stride or size * n
        base = a.get("byteOffset", 0)
        scale = NORMALISED.get(a["componentType"]) if a.get("normalized") else None
        out = []
        for i in range(a["count"]):
            vals = struct.unpack_from(f"<{n}{fmt}", raw, base + i * stride)
            out.append(tuple(v / scale for v in vals) if scale else vals)
        return out


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", data[16:24])


def check(path, clips):
    faults = []
    g = Glb(path)
    j = g.json
    if len(j.get("meshes", [])) != 1 or len(j.get("skins", [])) != 1:
        faults.append(f"{len(j.get('meshes', []))} meshes and {len(j.get('skins', []))} skins, want one of each")
        return faults
    joints = len(j["skins"][0]["joints"])
    if joints > MAX_JOINTS:
        faults.append(f"{joints} joints, at most {MAX_JOINTS}")
    triangles, ys = 0, []
    for prim in j["meshes"][0]["primitives"]:
        attrs = prim["attributes"]
        for need in ("POSITION", "NORMAL", "TEXCOORD_0", "TANGENT", "JOINTS_0", "WEIGHTS_0"):
            if need not in attrs:
                faults.append(f"primitive without {need}")
        if "JOINTS_1" in attrs or "WEIGHTS_1" in attrs:
            faults.append("more than four weights a vertex")
        triangles += j["accessors"][prim["indices"]]["count"] // 3
        ys += [p[1] for p in g.accessor(attrs["POSITION"])]
        if "JOINTS_0" in attrs and "WEIGHTS_0" in attrs:
            for k, (ji, w) in enumerate(zip(g.accessor(attrs["JOINTS_0"]), g.accessor(attrs["WEIGHTS_0"]))):
                if abs(sum(w) - 1) > 2e-3 or min(w) < 0:
                    faults.append(f"vertex {k}: weights {w} not normalised")
                    break
                if any(x >= joints for x, v in zip(ji, w) if v > 0):
                    faults.append(f"vertex {k}: joint index past the skin's {joints}")
                    break
        mat = j["materials"][prim["material"]]
        pbr = mat.get("pbrMetallicRoughness", {})
        for name, slot in (("baseColorTexture", pbr.get("baseColorTexture")),
                           ("normalTexture", mat.get("normalTexture")),
                           ("emissiveTexture", mat.get("emissiveTexture"))):
            if slot is None:
                faults.append(f"material {mat.get('name')} without {name}")
                continue
            img = j["images"][j["textures"][slot["index"]]["source"]]
            if "bufferView" not in img or img.get("mimeType") != "image/png":
                faults.append(f"{name} is not an embedded PNG")
                continue
            size = png_size(g.view(img["bufferView"])[0])
            if size is None or size[0] != size[1] or size[0] not in SIZES:
                faults.append(f"{name} is {size}, want 256 or 512 square")
    if triangles > MAX_TRIANGLES:
        faults.append(f"{triangles} triangles, at most {MAX_TRIANGLES}")
    if ys and abs(min(ys)) > 0.02:
        faults.append(f"lowest point at y = {min(ys):.3f}, want the feet at 0")
    found = {a.get("name"): a for a in j.get("animations", [])}
    for name, loop in clips.items():
        anim = found.get(name)
        if anim is None:
            faults.append(f"no clip {name!r}")
            continue
        keyed = {(ch["target"].get("node"), ch["target"]["path"]) for ch in anim["channels"]}
        bare = [j["nodes"][n].get("name") for n in j["skins"][0]["joints"]
                if any((n, path) not in keyed for path in ("translation", "rotation", "scale"))]
        if bare:
            faults.append(f"clip {name!r} leaves joints unkeyed: {', '.join(map(str, bare[:4]))}")
        duration, closed = 0.0, True
        for ch in anim["channels"]:
            s = anim["samplers"][ch["sampler"]]
            times = g.accessor(s["input"])
            duration = max(duration, times[-1][0])
            if loop:
                values = g.accessor(s["output"])
                if any(abs(a - b) > 1e-4 for a, b in zip(values[0], values[-1])):
                    # A quaternion and its negation are the same turn.
                    if not (len(values[0]) == 4 and all(abs(a + b) < 1e-4 for a, b in zip(values[0], values[-1]))):
                        closed = False
        low, high = ONE_SHOT.get(os.path.basename(path)[:-4], (0.4, 1.5))
        if loop and not closed:
            faults.append(f"loop {name!r} does not end on its first key")
        if not loop and not (low - 1e-3 <= duration <= high + 1e-3):
            faults.append(f"one-shot {name!r} lasts {duration:.2f} s, want {low}-{high}")
    for extra in sorted(set(found) - set(clips)):
        faults.append(f"unexpected clip {extra!r}")
    return faults


def durations(path):
    g = Glb(path)
    out = {}
    for a in g.json.get("animations", []):
        out[a["name"]] = max(g.accessor(a["samplers"][c["sampler"]]["input"])[-1][0] for c in a["channels"])
    return out


def main():
    rest = [a for a in sys.argv[1:] if a != "-v"]
    folder = rest[0] if rest else os.path.join(os.path.dirname(__file__), "..", "..", "content", "models")
    bad, total = False, 0
    for name, clips in MODELS.items():
        path = os.path.join(folder, name + ".glb")
        if not os.path.exists(path):
            print(f"{path}: missing")
            bad = True
            continue
        size = os.path.getsize(path)
        total += size
        try:
            faults = check(path, clips)
        except (ValueError, KeyError, IndexError, struct.error) as e:
            faults = [f"unreadable: {e}"]
        if size > MAX_FILE:
            faults.append(f"{size} bytes, at most {MAX_FILE}")
        for f in faults:
            print(f"{path}: {f}")
        bad = bad or bool(faults)
    if total > MAX_TOTAL:
        print(f"{folder}: {total} bytes in all, at most {MAX_TOTAL}")
        bad = True
    if "-v" in sys.argv:
        for name in MODELS:
            path = os.path.join(folder, name + ".glb")
            if os.path.exists(path):
                clips = ", ".join(f"{k} {v:.2f} s" for k, v in durations(path).items())
                print(f"{name}: {os.path.getsize(path)} bytes; {clips}")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
