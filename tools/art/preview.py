"""Renders a character model at clip times, read back through Blender's glTF
importer, so the picture shows what the file holds.

    blender -b --factory-startup -P tools/art/preview.py -- MODEL.glb OUT_PREFIX CLIP:SECONDS ...

Each CLIP:SECONDS becomes OUT_PREFIX_CLIP_SECONDS.png: a front three-quarter
view, a side view and a close view of the head, lit dimly from above with a cold fill, on a dark floor,
as a phone screen in the game would show it.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402
import bpy  # noqa: E402
from mathutils import Vector  # noqa: E402


def setup(height):
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 24
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = 360, 480
    scene.render.film_transparent = False
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.012, 0.012, 0.015, 1)
    scene.world = world
    bpy.ops.mesh.primitive_plane_add(size=12)
    floor = bpy.context.active_object
    m = bpy.data.materials.new("floor")
    m.use_nodes = True
    m.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.05, 0.05, 0.045, 1)
    floor.data.materials.append(m)
    for loc, energy, color in (((1.5, -2.5, height + 1.2), 220, (1.0, 0.93, 0.8)),
                               ((-2.5, 1.0, height * 0.7), 90, (0.6, 0.7, 1.0))):
        light = bpy.data.lights.new("l", "POINT")
        light.energy, light.color = energy, color
        obj = bpy.data.objects.new("l", light)
        obj.location = loc
        scene.collection.objects.link(obj)
    cam = bpy.data.cameras.new("c")
    cam.lens = 50
    obj = bpy.data.objects.new("c", cam)
    scene.collection.objects.link(obj)
    scene.camera = obj
    return obj


def aim(cam, angle, height, middle, head=None):
    dist = max(3.6, height * 2.4) * (0.27 if head else 1.0)
    target = head if head else middle
    cam.location = target + Vector((math.sin(angle) * dist, -math.cos(angle) * dist, 0.25 * height))
    cam.rotation_euler = (target - cam.location).to_track_quat("-Z", "Y").to_euler()


def main():
    # Debian's importer still spells numpy's bool the old way.
    if not hasattr(A.np, "bool"):
        A.np.bool = bool
    model, prefix, *shots = A.args()
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = A.FPS
    bpy.ops.import_scene.gltf(filepath=model)
    arm = next(o for o in bpy.context.scene.objects if o.type == "ARMATURE")
    mesh = next(o for o in bpy.context.scene.objects if o.type == "MESH")
    height = max((mesh.matrix_world @ Vector(c)).z for c in mesh.bound_box)
    cam = setup(height)
    for shot in shots:
        name, seconds = shot.split(":")
        action = bpy.data.actions.get(name) or next(a for a in bpy.data.actions if a.name.startswith(name))
        arm.animation_data_create()
        for track in list(arm.animation_data.nla_tracks):
            track.mute = True
        arm.animation_data.action = action
        bpy.context.scene.frame_set(round(float(seconds) * A.FPS))
        # The head: the middle of the posed mesh's top tenth.
        posed = mesh.evaluated_get(bpy.context.evaluated_depsgraph_get()).to_mesh()
        pts = [mesh.matrix_world @ v.co for v in posed.vertices]
        top = max(p.z for p in pts)
        near = [p for p in pts if p.z > top - height * 0.1]
        head = sum(near, Vector()) / len(near)
        middle = sum(pts, Vector()) / len(pts)
        middle.z = (top + min(p.z for p in pts)) / 2
        for view, angle, close in (("front", -0.45, False), ("side", -1.5, False), ("face", -0.2, True)):
            aim(cam, angle, height, middle, head if close else None)
            bpy.context.scene.render.filepath = f"{prefix}_{name}_{seconds}_{view}.png"
            bpy.ops.render.render(write_still=True)


main()
