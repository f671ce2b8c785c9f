# Renders a small test unit the way modders render theirs: a figure of a few primitives with a
# shield of a strong red, standing on a shadow catcher, transparent film, one orthographic
# camera aimed at the figure's waist, eight directions of a few frames each, as RGBA PNG frames
# laid out as Korvane's frame folders (NAME/<direction>/NAMEnnnn.png).
#
#   blender -b -P tools/blender/render_unit.py -- OUTDIR [NAME] [FRAMES]
#
# Minutes on one core: 240 x 240, Cycles with few samples.
import math
import os
import sys

import bpy

args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
out = os.path.abspath(args[0] if args else "rendered")
name = args[1] if len(args) > 1 else "Hoplite"
frames = int(args[2]) if len(args) > 2 else 3

bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.engine = "CYCLES"
scene.cycles.samples = 16
scene.cycles.use_denoising = False
scene.render.resolution_x = scene.render.resolution_y = 240
scene.render.resolution_percentage = 100
scene.render.film_transparent = True
scene.render.image_settings.file_format = "PNG"
scene.render.image_settings.color_mode = "RGBA"
scene.view_settings.view_transform = "Standard"


def material(label, rgb):
    m = bpy.data.materials.new(label)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*[(c / 255.0) ** 2.2 for c in rgb], 1)
    bsdf.inputs["Roughness"].default_value = 0.6
    return m


unit = bpy.data.objects.new("Unit", None)
scene.collection.objects.link(unit)


def add(primitive, material_, parent=unit, **kw):
    primitive(**kw)
    obj = bpy.context.active_object
    obj.data.materials.append(material_)
    obj.parent = parent
    return obj


body = material("Body", (70, 90, 130))
skin = material("Skin", (200, 160, 120))
red = material("Shield", (200, 24, 24))
add(bpy.ops.mesh.primitive_cylinder_add, body, radius=0.35, depth=1.4, location=(0, 0, 0.7))
add(bpy.ops.mesh.primitive_uv_sphere_add, skin, radius=0.28, location=(0, 0, 1.65))
shield = add(bpy.ops.mesh.primitive_cylinder_add, red, radius=0.45, depth=0.08, location=(0, -0.45, 0.9),
             rotation=(math.pi / 2, 0, 0))
add(bpy.ops.mesh.primitive_cylinder_add, skin, radius=0.04, depth=2.4, location=(0.45, -0.1, 1.1))

bpy.ops.mesh.primitive_plane_add(size=8, location=(0, 0, 0))
bpy.context.active_object.is_shadow_catcher = True

sun = bpy.data.lights.new("Sun", "SUN")
sun.energy = 4
sun.angle = math.radians(8)
sun_object = bpy.data.objects.new("Sun", sun)
sun_object.rotation_euler = (math.radians(40), 0, math.radians(-35))
scene.collection.objects.link(sun_object)
world = bpy.data.worlds.new("World")
world.use_nodes = True
world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.6
scene.world = world

camera = bpy.data.cameras.new("Camera")
camera.type = "ORTHO"
camera.ortho_scale = 6.5
camera_object = bpy.data.objects.new("Camera", camera)
# Looking down from the south at the game's angle, aimed at the figure's waist.
camera_object.location = (0, -10, 10 * math.tan(math.radians(30)) + 0.9)
camera_object.rotation_euler = (math.radians(60), 0, 0)
scene.collection.objects.link(camera_object)
scene.camera = camera_object

# Storyboard order; S faces the camera.
turns = {"SW": -45, "S": 0, "SE": 45, "E": 90, "NE": 135, "N": 180, "NW": 225, "W": 270}
for direction, degrees in turns.items():
    folder = os.path.join(out, name, direction)
    os.makedirs(folder, exist_ok=True)
    for frame in range(frames):
        unit.rotation_euler = (0, 0, math.radians(degrees))
        shield.location.z = 0.9 + 0.05 * frame
        scene.render.filepath = os.path.join(folder, "%s%04d.png" % (name, frame))
        bpy.ops.render.render(write_still=True)
