"""What the place generators share: the rounding of their JSON and a box of scenery."""


def r(v):
    return round(v, 3)


def box(name, pos, scale, material, layer="Scenery", tag=None, collider=True, rot=None, static=True,
        shadows=True):
    """A box mesh of `material`, solid unless `collider` is off, drawn in the static batches unless
    `static` is off."""
    renderer = {"type": "MeshRenderer", "mesh": "Box", "material": material}
    if static:
        renderer["isStatic"] = True
    if not shadows:
        renderer["castShadows"] = False
    obj = {"name": name}
    if tag:
        obj["tag"] = tag
    obj["layer"] = layer
    obj["position"] = [r(p) for p in pos]
    if rot:
        obj["rotation"] = [r(a) for a in rot]
    obj["scale"] = [r(s) for s in scale]
    obj["components"] = [renderer] + ([{"type": "BoxCollider"}] if collider else [])
    return obj
