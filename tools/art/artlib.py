"""Shared helpers for the character scripts: body parts, armature, clips,
drawn textures, materials and the glTF export.

Everything is built in Blender's own frame (Z up, the character facing -Y,
its left hand at +X); the exporter turns that into the glTF frame (Y up,
facing +Z). Lengths are metres.
"""

import math
import os
import struct
import sys
import zlib

import bpy
import numpy as np
from mathutils import Euler, Matrix, Quaternion, Vector

FPS = 30


def args():
    """The arguments after Blender's own `--`."""
    argv = sys.argv
    return argv[argv.index("--") + 1:] if "--" in argv else []


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    return scene


# ---------------------------------------------------------------- numbers

def smooth(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def lerp(a, b, t):
    return a + (b - a) * t


def keys(t, points):
    """Eased value at time t through (time, value) points; values may be
    numbers or tuples."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            u = smooth((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
            if isinstance(v0, tuple):
                return tuple(lerp(a, b, u) for a, b in zip(v0, v1))
            return lerp(v0, v1, u)
    return points[-1][1]


def wave(t, period, phase=0.0):
    """A sine that repeats exactly every `period` seconds."""
    return math.sin(2 * math.pi * (t / period + phase))


# ---------------------------------------------------------------- mesh

class Atlas:
    """One texture shared by the whole body, split into a grid of cells (4x4
    unless told). A region is (column, row, columns, rows) of that grid; row 0
    is the top of the picture."""

    def __init__(self, size, grid=4):
        self.size = size
        self.grid = grid
        self.base = np.zeros((size, size, 3), np.float32)
        self.height = np.zeros((size, size), np.float32)
        self.emit = np.zeros((size, size, 3), np.float32)

    def rect(self, region):
        """(u0, v0, u1, v1) of a region in UV space (v up), inset half a
        texel so that filtering does not bleed the neighbour in."""
        c, r, w, h = region
        g = self.grid
        inset = 1.5 / self.size
        u0, u1 = c / g + inset, (c + w) / g - inset
        v1, v0 = 1 - r / g - inset, 1 - (r + h) / g + inset
        return u0, v0, u1, v1

    def pixels(self, region):
        """Slices (rows, columns) of the arrays for a region, and its size."""
        c, r, w, h = region
        cell = self.size // self.grid
        ys = slice(r * cell, (r + h) * cell)
        xs = slice(c * cell, (c + w) * cell)
        return ys, xs, (h * cell, w * cell)


class Body:
    """A single mesh under construction: positions, triangles and quads with
    per-corner UVs, and per-vertex bone weights (at most two each)."""

    def __init__(self, atlas):
        self.atlas = atlas
        self.verts = []
        self.weights = []
        self.faces = []
        self.uvs = []

    def _vert(self, p, w):
        self.verts.append(tuple(p))
        total = sum(w.values())
        self.weights.append({b: v / total for b, v in w.items() if v > 1e-4})
        return len(self.verts) - 1

    def _face(self, idx, uv):
        self.faces.append(tuple(idx))
        self.uvs.append(tuple(uv))

    def triangles(self):
        return sum(len(f) - 2 for f in self.faces)

    def tube(self, bone, p0, p1, r0, r1, region, parent=None, sides=8, rings=4,
             flat=(1.0, 1.0), bulge=0.0, blend=0.3, cap0=True, cap1=True,
             child=None, up=(0, -1, 0), weight=None):
        """A tapered tube from p0 to p1 weighted to `bone`, blending into
        `parent` over the first `blend` of its length and into `child` over the
        last. `flat` scales the cross-section (side, front); `bulge` swells the
        middle; `weight(p, t)` may give a point's weights instead (a skirt
        that follows both legs). The UVs wrap around the tube across the
        region."""
        p0, p1 = Vector(p0), Vector(p1)
        axis = p1 - p0
        length = axis.length
        z = axis.normalized()
        side = Vector(up).cross(z)
        if side.length < 1e-4:
            side = Vector((1, 0, 0)).cross(z)
        x = side.normalized()
        y = z.cross(x)
        u0, v0, u1, v1 = self.atlas.rect(region)
        grid = []
        for i in range(rings + 1):
            t = i / rings
            r = lerp(r0, r1, t) * (1 + bulge * math.sin(math.pi * t))
            w = {bone: 1.0}
            if parent and t < blend:
                k = 0.5 * (1 - t / blend)
                w = {bone: 1 - k, parent: k}
            if child and t > 1 - blend:
                k = 0.5 * (1 - (1 - t) / blend)
                w = {bone: 1 - k, child: k}
            row = []
            for j in range(sides):
                a = 2 * math.pi * j / sides
                p = p0 + axis * t + x * (math.cos(a) * r * flat[0]) + y * (math.sin(a) * r * flat[1])
                row.append(self._vert(p, weight(p, t) if weight else w))
            grid.append(row)
        for i in range(rings):
            for j in range(sides):
                j1 = (j + 1) % sides
                ua, ub = lerp(u0, u1, j / sides), lerp(u0, u1, (j + 1) / sides)
                va, vb = lerp(v0, v1, i / rings), lerp(v0, v1, (i + 1) / rings)
                self._face((grid[i][j], grid[i][j1], grid[i + 1][j1], grid[i + 1][j]),
                           ((ua, va), (ub, va), (ub, vb), (ua, vb)))
        # Caps get a small disc of the region, never one shared UV: a
        # triangle with no UV area has no tangent, and its normal map goes black.
        uc = ((u0 + u1) / 2, (v0 + v1) / 2)
        ring = [(uc[0] + 0.2 * (u1 - u0) * math.cos(2 * math.pi * j / sides),
                 uc[1] + 0.2 * (v1 - v0) * math.sin(2 * math.pi * j / sides)) for j in range(sides)]
        if cap0:
            c = self._vert(p0 - z * r0 * 0.3, self.weights[grid[0][0]])
            for j in range(sides):
                j1 = (j + 1) % sides
                self._face((c, grid[0][j1], grid[0][j]), (uc, ring[j1], ring[j]))
        if cap1:
            c = self._vert(p1 + z * r1 * 0.3, self.weights[grid[-1][0]])
            for j in range(sides):
                j1 = (j + 1) % sides
                self._face((c, grid[-1][j], grid[-1][j1]), (uc, ring[j], ring[j1]))

    def blob(self, bone, center, radii, region, segs=10, rings=7, weight=None, shape=None):
        """An ellipsoid. `weight(p)` may return a dict of bone weights for a
        point (for a torso spread over a spine); `shape(p, n)` may move a point.
        The UVs wrap around it with the front (-Y) at the middle of the region
        and the seam at the back, so a face drawn mid-region looks forward."""
        c = Vector(center)
        u0, v0, u1, v1 = self.atlas.rect(region)
        idx = []
        for i in range(rings + 1):
            lat = math.pi * i / rings - math.pi / 2
            row = []
            for j in range(segs):
                lon = -math.pi + 2 * math.pi * j / segs
                n = Vector((math.cos(lat) * math.sin(lon), -math.cos(lat) * math.cos(lon), math.sin(lat)))
                p = c + Vector((n.x * radii[0], n.y * radii[1], n.z * radii[2]))
                if shape:
                    p = Vector(shape(p, n))
                row.append(self._vert(p, weight(p) if weight else {bone: 1.0}))
            row.append(row[0])
            idx.append(row)

        def uv(i, j):
            return (lerp(u0, u1, j / segs), lerp(v0, v1, i / rings))

        for i in range(rings):
            for j in range(segs):
                a, b, cc, d = idx[i][j], idx[i][j + 1], idx[i + 1][j + 1], idx[i + 1][j]
                ua, ub, uc, ud = uv(i, j), uv(i, j + 1), uv(i + 1, j + 1), uv(i + 1, j)
                if i == 0:
                    self._face((a, cc, d), (ua, uc, ud))
                elif i == rings - 1:
                    self._face((a, b, d), (ua, ub, ud))
                else:
                    self._face((a, b, cc, d), (ua, ub, uc, ud))

    def cone(self, bone, base, tip, radius, region, parent=None, sides=4):
        """A spike: a tooth, a claw, a finger-bone."""
        self.tube(bone, base, tip, radius, radius * 0.08, region, parent=parent, sides=sides,
                  rings=1, blend=0.5, cap1=False)

    def plate(self, bone, corners, region, parent=None):
        """A double-sided quad (a blade, a tooth, a rung's face)."""
        u0, v0, u1, v1 = self.atlas.rect(region)
        w = {bone: 1.0} if not parent else {bone: 0.7, parent: 0.3}
        ids = [self._vert(p, w) for p in corners]
        uv = ((u0, v0), (u1, v0), (u1, v1), (u0, v1))
        self._face(ids, uv)
        self._face(tuple(reversed(ids)), tuple(reversed(uv)))

    def box(self, bone, center, size, region, weight=None):
        cx, cy, cz = center
        sx, sy, sz = (s / 2 for s in size)
        u0, v0, u1, v1 = self.atlas.rect(region)
        w = weight or {bone: 1.0}
        corners = [(cx + dx * sx, cy + dy * sy, cz + dz * sz)
                   for dz in (-1, 1) for dy in (-1, 1) for dx in (-1, 1)]
        ids = [self._vert(p, w) for p in corners]
        uv = ((u0, v0), (u1, v0), (u1, v1), (u0, v1))
        for f in ((0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)):
            self._face([ids[k] for k in f], uv)


# ---------------------------------------------------------------- textures

def noise(size, cells, seed, octaves=3):
    """Smooth value noise in [0, 1] that tiles, as a (size, size) array."""
    rng = np.random.default_rng(seed)
    out = np.zeros((size, size), np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        n = cells * (2 ** o)
        grid = rng.random((n, n)).astype(np.float32)
        coords = np.arange(size, dtype=np.float32) * n / size
        i0 = np.floor(coords).astype(int)
        f = coords - i0
        f = f * f * (3 - 2 * f)
        i1 = (i0 + 1) % n
        i0 = i0 % n
        top = grid[i0][:, i0] * (1 - f)[None, :] + grid[i0][:, i1] * f[None, :]
        bot = grid[i1][:, i0] * (1 - f)[None, :] + grid[i1][:, i1] * f[None, :]
        out += amp * (top * (1 - f)[:, None] + bot * f[:, None])
        total += amp
        amp *= 0.5
    return out / total


def paint(atlas, region, color, height=None, emit=None):
    """Fill a region: `color` an RGB tuple or a (h, w, 3) array, `height` a
    (h, w) array, `emit` an RGB tuple or array."""
    ys, xs, shape = atlas.pixels(region)
    atlas.base[ys, xs] = np.broadcast_to(np.asarray(color, np.float32), shape + (3,))
    if height is not None:
        atlas.height[ys, xs] = height
    if emit is not None:
        atlas.emit[ys, xs] = np.broadcast_to(np.asarray(emit, np.float32), shape + (3,))


def mottled(shape, base, dark, seed, cells=4, veins=0.0):
    """A skin: `base` blotched towards `dark`, with optional vein lines; returns
    (colour array, height array)."""
    h, w = shape
    size = max(h, w)
    n = noise(size, cells, seed)[:h, :w]
    m = noise(size, cells * 4, seed + 1, 2)[:h, :w]
    t = np.clip((n - 0.35) * 1.6, 0, 1)[..., None]
    col = np.asarray(base, np.float32) * (1 - t) + np.asarray(dark, np.float32) * t
    height = 0.6 * n + 0.4 * m
    if veins > 0:
        v = noise(size, cells * 2, seed + 2, 2)[:h, :w]
        line = np.clip(1 - np.abs(v - 0.5) * 18, 0, 1)
        col = col * (1 - veins * line[..., None] * 0.6)
        height = height - veins * line * 0.5
    return col, height


def ellipse_mask(shape, cx, cy, rx, ry):
    """1 inside an ellipse given in fractions of a region, soft edge."""
    h, w = shape
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    d = ((xx / w - cx) / rx) ** 2 + ((yy / h - cy) / ry) ** 2
    return np.clip((1.0 - d) * 4, 0, 1)


def stamp(atlas, region, mask, color=None, height=None, emit=None):
    """Blend a colour / height offset / emission into a region through a mask."""
    ys, xs, _ = atlas.pixels(region)
    m = mask[..., None]
    if color is not None:
        atlas.base[ys, xs] = atlas.base[ys, xs] * (1 - m) + np.asarray(color, np.float32) * m
    if height is not None:
        atlas.height[ys, xs] += mask * height
    if emit is not None:
        atlas.emit[ys, xs] = atlas.emit[ys, xs] * (1 - m) + np.asarray(emit, np.float32) * m


def write_png(path, rgb):
    """An 8-bit RGB PNG with no time or text chunks, so the bytes depend on
    the pixels alone."""
    data = np.clip(np.round(rgb * 255), 0, 255).astype(np.uint8)
    h, w, _ = data.shape
    raw = b"".join(b"\x00" + data[y].tobytes() for y in range(h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def normal_map(height, strength):
    """Tangent-space normals (OpenGL convention, +Y up the picture) from a
    height field that tiles per region well enough for skin."""
    gy, gx = np.gradient(height.astype(np.float32))
    nx, ny = -gx * strength, gy * strength
    nz = np.ones_like(nx)
    inv = 1 / np.sqrt(nx * nx + ny * ny + nz * nz)
    return np.stack([nx * inv, ny * inv, nz * inv], -1) * 0.5 + 0.5


def quantise(rgb, levels=48):
    """Fewer distinct values compress to a smaller PNG; 48 steps do not band
    visibly under the game's lighting."""
    return np.round(np.clip(rgb, 0, 1) * (levels - 1)) / (levels - 1)


# ---------------------------------------------------------------- rig

class Rig:
    def __init__(self, name, bones):
        """`bones`: list of (name, parent or None, head, tail). Bones are
        created with roll 0; clips give rotations in armature axes, so the
        roll never matters to an author."""
        arm = bpy.data.armatures.new(name)
        obj = bpy.data.objects.new(name, arm)
        bpy.context.scene.collection.objects.link(obj)
        bpy.context.view_layer.objects.active = obj
        bpy.ops.object.mode_set(mode="EDIT")
        for bname, parent, head, tail in bones:
            eb = arm.edit_bones.new(bname)
            eb.head, eb.tail, eb.roll = Vector(head), Vector(tail), 0.0
            if parent:
                eb.parent = arm.edit_bones[parent]
        bpy.ops.object.mode_set(mode="OBJECT")
        self.obj = obj
        self.names = [b[0] for b in bones]
        self.roots = [b[0] for b in bones if not b[1]]
        self.feet = [b[0] for b in bones if b[0].split("_")[-2:-1] == ["foot"]]
        self.sole = min((min(arm.bones[f].head_local.z, arm.bones[f].tail_local.z) for f in self.feet), default=0.0)
        self.parent = {b[0]: b[1] for b in bones}
        self.local = {b.name: b.matrix_local.copy() for b in arm.bones}
        self.length = {b.name: b.length for b in arm.bones}
        self.rest = {b.name: b.matrix_local.to_quaternion() for b in arm.bones}
        for pb in obj.pose.bones:
            pb.rotation_mode = "QUATERNION"

    def lowest_foot(self):
        """Height of the lowest foot joint in the current pose, worked out
        here (the scene's own update would replay the action being keyed)."""
        world = {}
        for name in self.names:
            pb = self.obj.pose.bones[name]
            basis = Matrix.LocRotScale(pb.location, pb.rotation_quaternion, pb.scale)
            parent = self.parent[name]
            if parent:
                world[name] = world[parent] @ self.local[parent].inverted() @ self.local[name] @ basis
            else:
                world[name] = self.local[name] @ basis
        return min(min((world[f] @ Vector((0, 0, 0))).z, (world[f] @ Vector((0, self.length[f], 0))).z)
                   for f in self.feet)

    def basis(self, bone, euler_deg):
        """Pose rotation of `bone` for a turn given in armature axes (degrees
        about X: pitch, Y: roll, Z: yaw), applied in its parent's frame."""
        a = Euler(tuple(math.radians(v) for v in euler_deg), "XYZ").to_quaternion()
        r = self.rest[bone]
        return r.inverted() @ a @ r

    def offset(self, bone, vec):
        return self.rest[bone].inverted() @ Vector(vec)


def skin(body, rig, name, material):
    """Turns the body into one mesh object deformed by the rig."""
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(body.verts, [], body.faces)
    mesh.update()
    uvl = mesh.uv_layers.new(name="UVMap")
    k = 0
    for poly, uvs in zip(mesh.polygons, body.uvs):
        for li, uv in zip(poly.loop_indices, uvs):
            uvl.data[li].uv = uv
            k += 1
    mesh.polygons.foreach_set("use_smooth", [True] * len(mesh.polygons))
    mesh.materials.append(material)
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    groups = {b: obj.vertex_groups.new(name=b) for b in rig.names}
    for i, w in enumerate(body.weights):
        for b, v in w.items():
            groups[b].add([i], v, "REPLACE")
    obj.parent = rig.obj
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = rig.obj
    return obj


def material(name, atlas, folder, roughness=0.75, normal_strength=6.0):
    """A metallic-roughness material with the atlas's three maps, written as
    PNGs into `folder` (a scratch folder) and embedded by the exporter."""
    paths = {}
    for kind, pixels in (("base", quantise(atlas.base)),
                         ("normal", quantise(normal_map(atlas.height, normal_strength), 64)),
                         ("emit", quantise(atlas.emit))):
        paths[kind] = os.path.join(folder, f"{name}_{kind}.png")
        write_png(paths[kind], pixels)
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    mat.use_backface_culling = True
    nt = mat.node_tree
    bsdf = nt.nodes["Principled BSDF"]
    bsdf.inputs["Metallic"].default_value = 0.0
    bsdf.inputs["Roughness"].default_value = roughness

    def image(kind, color):
        node = nt.nodes.new("ShaderNodeTexImage")
        img = bpy.data.images.load(paths[kind])
        img.name = f"{name}_{kind}"
        img.colorspace_settings.name = "sRGB" if color else "Non-Color"
        node.image = img
        return node

    nt.links.new(image("base", True).outputs["Color"], bsdf.inputs["Base Color"])
    nm = nt.nodes.new("ShaderNodeNormalMap")
    nt.links.new(image("normal", False).outputs["Color"], nm.inputs["Color"])
    nt.links.new(nm.outputs["Normal"], bsdf.inputs["Normal"])
    nt.links.new(image("emit", True).outputs["Color"], bsdf.inputs["Emission"])
    bsdf.inputs["Emission Strength"].default_value = 1.0
    return mat


# ---------------------------------------------------------------- clips

def clip(rig, name, duration, pose, loop, ground=True):
    """Keys a clip sampled at FPS from `pose(t)`, which returns
    {bone: (euler degrees, optional offset, optional uniform scale)}. Every
    bone gets rotation, location and scale keys in every clip, so a crossfade
    never meets a missing channel. A loop's last key is its first. With
    `ground` (the default) the root is raised or lowered on every frame so
    that the lowest foot stands where it stands at rest: a foot stays on the
    floor instead of floating or sinking."""
    obj = rig.obj
    action = bpy.data.actions.new(name)
    obj.animation_data_create()
    obj.animation_data.action = action
    frames = max(1, round(duration * FPS))
    for f in range(frames + 1):
        t = 0.0 if (loop and f == frames) else f / FPS
        p = pose(t)
        for bname in rig.names:
            pb = obj.pose.bones[bname]
            entry = p.get(bname, ((0, 0, 0),))
            q = rig.basis(bname, entry[0])
            prev = pb.rotation_quaternion.copy()
            if f > 0 and prev.dot(q) < 0:
                q = -q
            pb.rotation_quaternion = q
            pb.location = rig.offset(bname, entry[1]) if len(entry) > 1 and entry[1] else Vector((0, 0, 0))
            s = entry[2] if len(entry) > 2 else 1.0
            pb.scale = Vector((s, s, s))
        if ground and rig.feet:
            low = rig.lowest_foot()
            for r in rig.roots:
                obj.pose.bones[r].location += rig.offset(r, (0, 0, rig.sole - low))
        for bname in rig.names:
            for path in ("rotation_quaternion", "location", "scale"):
                obj.pose.bones[bname].keyframe_insert(path, frame=f, group=bname)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    track = obj.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, 0, action)
    strip.name = name
    obj.animation_data.action = None
    for pb in obj.pose.bones:
        pb.rotation_quaternion = Quaternion()
        pb.location = Vector()
        pb.scale = Vector((1, 1, 1))


def export(path):
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=False,
        export_texcoords=True, export_normals=True, export_tangents=True,
        export_colors=False, export_materials="EXPORT", export_image_format="AUTO",
        export_cameras=False, export_lights=False, export_extras=False,
        export_animations=True, export_force_sampling=True, export_frame_step=1,
        export_nla_strips=True, export_def_bones=True, export_reset_pose_bones=True,
        export_optimize_animation_size=False, export_skins=True,
        export_all_influences=False, export_morph=False, export_current_frame=False,
        will_save_settings=False)


def character(name, textures, build, clips, atlas_size=256, grid=4, roughness=0.75,
              ground=lambda clip_name: True):
    """The last steps every character script takes: its textures drawn on one
    atlas, its body built by `build(body)` (which returns the rig's bones),
    skinned, its clips keyed, and the file exported. Returns the body, rig
    and what `build` returned, for the script's own report."""
    out, scratch = args()[:2]
    reset()
    atlas = Atlas(atlas_size, grid=grid)
    textures(atlas)
    body = Body(atlas)
    built = build(body)
    bones = built[0] if isinstance(built, tuple) else built
    rig = Rig(name + "_rig", bones)
    skin(body, rig, name, material(name, atlas, scratch, roughness=roughness))
    for clip_name, duration, pose, loop in clips:
        clip(rig, clip_name, duration, pose, loop, ground=ground(clip_name))
    print("TRIANGLES", body.triangles(), "MINZ", min(v[2] for v in body.verts))
    export(out)
    return body, rig, built
