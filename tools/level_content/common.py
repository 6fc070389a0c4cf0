import pathlib
# Output goes to the repository's content folder, or to $ZEN_CONTENT_OUT when set (to compare).
import os
CONTENT = pathlib.Path(os.environ.get('ZEN_CONTENT_OUT', pathlib.Path(__file__).resolve().parents[2] / 'content'))

# Course geometry shared by the scene and the templates.
TRACK_TOP = 0.75      # the track's surface; the ball's centre rolls 0.5 above it
BALL_Y = 1.25
TRACK_WIDTH = 14.0    # the steering keeps the ball within 7 of the centre line
IGNORE = "Ignore Raycast"

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None, active=None):
    o = {"name": name}
    if tag: o["tag"] = tag
    if layer: o["layer"] = layer
    if active is not None: o["active"] = active
    t = {}
    if pos is not None: t["position"] = [float(v) for v in pos]
    if rot is not None: t["rotation"] = [float(v) for v in rot]
    if scale is not None: t["scale"] = [float(v) for v in scale]
    if t: o["transform"] = t
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def mesh(kind, material):
    return [{"type": "MeshFilter", "mesh": "meshes/" + kind}, {"type": "MeshRenderer", "material": "materials/" + material}]

def box(trigger=True, size=None, center=None):
    c = {"type": "BoxCollider", "isTrigger": trigger}
    if size is not None: c["size"] = [float(v) for v in size]
    if center is not None: c["center"] = [float(v) for v in center]
    return c

def sphere_collider(radius, trigger=True):
    return {"type": "SphereCollider", "isTrigger": trigger, "radius": radius}

def particles(material, **fields):
    p = {"type": "ParticleSystem", "material": "materials/" + material}
    p.update(fields)
    return p

def instance(name, prefab, pos=None, rot=None, scale=None):
    """A copy of the template content/prefabs/<prefab>.json, placed."""
    o = {"name": name, "prefab": prefab}
    t = {}
    if pos is not None: t["position"] = [float(v) for v in pos]
    if rot is not None: t["rotation"] = [float(v) for v in rot]
    if scale is not None: t["scale"] = [float(v) for v in scale]
    if t: o["transform"] = t
    return o
