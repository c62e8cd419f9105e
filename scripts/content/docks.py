#!/usr/bin/env python3
"""Writes the Saltmarsh Docks: content/templates/Docks.json and the docks' materials.

The docks are a basin of deep water in the middle of the map with quays round it, a causeway
across it and a swing bridge over its mouth to the sea on the east. Roads are 14 wide with their
tops at 0; every other piece of land (yards, quay aprons, the pier) is a kerb's 0.15 higher, so
the police's navigation mesh and the driving bot keep to the roads. Run from the repository's
root: python3 scripts/content/docks.py
"""

import json
import random
from pathlib import Path

from scenery import box, r

ROOT = Path(__file__).resolve().parents[2]
TEMPLATES = ROOT / "content" / "templates"
DATA = ROOT / "content" / "data"

KERB = 0.15
LAND_BOTTOM = -6.0  # quay walls go down this far; the water's surface lies at WATER_LEVEL
WATER_LEVEL = -1.2
HALF = 127  # the boundary fence stands just beyond

MATERIALS = {
    "DocksAsphalt": "#34373d",
    "DocksSignalRed": "#ff2a1f",
    "DocksSignalGreen": "#2ee06a",
    "DocksConcrete": "#c2bcae",
    "DocksStone": "#6f6a62",
    "DocksWater": "#1f5c73",
    "DocksSeaFar": "#2a6a80",
    "DocksLaneMark": "#f2c230",
    "DocksQuayEdge": "#f2c230",
    "DocksContainerRed": "#b8352c",
    "DocksContainerBlue": "#2f5d9e",
    "DocksContainerGreen": "#3d8053",
    "DocksContainerOrange": "#e0772a",
    "DocksContainerTeal": "#2b8c8c",
    "DocksContainerCream": "#e3d7b6",
    "DocksContainerMaroon": "#6e2f3a",
    "DocksContainerGrey": "#8a9096",
    "DocksContainerDoor": "#2a2d33",
    "DocksCrane": "#d8452e",
    "DocksCraneWhite": "#eeeeea",
    "DocksSteel": "#59606a",
    "DocksShedBlue": "#4c6f95",
    "DocksShedGreen": "#5b7d62",
    "DocksShedCream": "#d6ccb0",
    "DocksRoof": "#3f4650",
    "DocksShutter": "#868c93",
    "DocksBollard": "#26282c",
    "DocksMast": "#9aa1a8",
    "DocksFloodLamp": "#fff1c4",
    "DocksPallet": "#c79a5b",
    "DocksDrumBlue": "#2f68b0",
    "DocksFence": "#5d646d",
    "DocksRock": "#7b776f",
    "DocksCabin": "#f0e6c8",
    "DocksHull": "#23324a",
    "DocksHullRed": "#9c2f2a",
}

CONTAINER_COLOURS = ["DocksContainerRed", "DocksContainerBlue", "DocksContainerGreen", "DocksContainerOrange",
                     "DocksContainerTeal", "DocksContainerCream", "DocksContainerMaroon", "DocksContainerGrey"]

ROAD = 14
# Road rectangles (x0, x1, z0, z1), tops at 0. The east quay road's span over the basin's mouth
# is the swing bridge's own deck.
ROADS = [
    (-115, 93, -115, -101),   # south edge road, z = -108
    (-115, 93, -53, -39),     # south quay road, z = -46
    (-115, 93, 53, 67),       # north quay road, z = 60
    (-115, 93, 101, 115),     # north edge road, z = 108
    (-115, -101, -115, 115),  # west edge road, x = -108
    (-71, -57, -115, 115),    # west quay road, x = -64
    (18, 32, -115, 115),      # the causeway road, x = 25
    (79, 93, -115, -32),      # east quay road, x = 86, south of the basin
    (79, 93, 46, 115),        # and north of it
]
ROAD_LINES_X = [-108, -64, 25, 86]
ROAD_LINES_Z = [-108, -46, 60, 108]

# Land rectangles; everything else inside the fence is water.
LAND = [
    (-HALF, 100, -HALF, -32),  # the south docks
    (-HALF, 100, 46, HALF),    # the north docks
    (-HALF, -50, -32, 46),     # the west quay between them
    (-30, -12, 10, 46),        # a pier into the basin
    (16, 34, -32, 46),         # the causeway with its stone copings
]
CAUSEWAY = (16, 34, -32, 46)
BRIDGE = (79, 93, -32, 46)
# The deep water, each a trigger that takes what falls in.
WATERS = {
    "Basin": (-50, 100, -32, 46),
    "Sea": (100, 132, -132, 132),
}

rng = random.Random(1402)


def inside(rect, x, z):
    x0, x1, z0, z1 = rect
    return x0 <= x <= x1 and z0 <= z <= z1


def place(template, name, position, rotation=None, overrides=None):
    obj = {"template": template, "name": name, "position": [r(v) for v in position]}
    if rotation:
        obj["rotation"] = rotation
    if overrides:
        obj["overrides"] = overrides
    return obj


def part(shape, offset, size, rotation=None):
    p = {"shape": shape, "offset": [r(v) for v in offset], "size": [r(v) for v in size]}
    if rotation:
        p["rotation"] = rotation
    return p


def renderer(material, parts, static=True, shadows=True):
    obj = {"type": "MeshRenderer", "material": material, "parts": parts}
    if static:
        obj["isStatic"] = True
    if not shadows:
        obj["castShadows"] = False
    return obj


# ---------------------------------------------------------------------------------------------
# Ground: cut the map along every edge of a road or a piece of land, then give each cell its kind.

def ground():
    xs = sorted({-HALF, HALF} | {v for rect in ROADS + LAND for v in rect[:2]})
    zs = sorted({-HALF, HALF} | {v for rect in ROADS + LAND for v in rect[2:]})
    xs = [x for x in xs if -HALF <= x <= HALF]
    zs = [z for z in zs if -HALF <= z <= HALF]

    def kind(x, z):
        if any(inside(rect, x, z) for rect in ROADS):
            return "road"
        if inside(CAUSEWAY, x, z):
            return "coping"
        if any(inside(rect, x, z) for rect in LAND):
            return "yard"
        return None

    roads, land = [], []
    for j in range(len(zs) - 1):
        z0, z1 = zs[j], zs[j + 1]
        i = 0
        while i < len(xs) - 1:
            k = kind((xs[i] + xs[i + 1]) / 2, (z0 + z1) / 2)
            start = i
            while i + 1 < len(xs) - 1 and kind((xs[i + 1] + xs[i + 2]) / 2, (z0 + z1) / 2) == k:
                i += 1
            x0, x1 = xs[start], xs[i + 1]
            i += 1
            if k is None:
                continue
            top = 0.0 if k == "road" else KERB
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            size = [x1 - x0, top - LAND_BOTTOM, z1 - z0]
            centre = [cx, (top + LAND_BOTTOM) / 2, cz]
            name = f"{k.capitalize()}_{cx:g}_{cz:g}"
            material = {"road": "DocksAsphalt", "coping": "DocksStone", "yard": "DocksConcrete"}[k]
            piece = box(name, centre, size, material, layer="Drivable", shadows=False)
            (roads if k == "road" else land).append(piece)
    return roads, land


def lane_marks():
    marks = []
    for x0, x1, z0, z1 in ROADS:
        along_x = (x1 - x0) > (z1 - z0)
        if along_x:
            cz = (z0 + z1) / 2
            x = x0 + 10
            while x < x1 - 10:
                if not any(abs(x - lx) < 10 for lx in ROAD_LINES_X):
                    marks.append(box(f"Dash_{x:g}_{cz:g}", [x, 0.01, cz], [3, 0.02, 0.25], "DocksLaneMark",
                                     layer="Default", collider=False, shadows=False))
                x += 6
        else:
            cx = (x0 + x1) / 2
            z = z0 + 10
            while z < z1 - 10:
                if not any(abs(z - lz) < 10 for lz in ROAD_LINES_Z) and not inside(BRIDGE, cx, z):
                    marks.append(box(f"Dash_{cx:g}_{z:g}", [cx, 0.01, z], [0.25, 0.02, 3], "DocksLaneMark",
                                     layer="Default", collider=False, shadows=False))
                z += 6
    return marks


# ---------------------------------------------------------------------------------------------
# Quays: a painted edge, bollards and floodlights along every open edge of land over water.

def quay_edges():
    """(x0, x1, z0, z1, outward) of each apron edge over open water: the strip of land 1 wide."""
    return [
        ("SouthQuay", (-50, 16), -32, "z", +1),
        ("SouthQuayEast", (34, 79), -32, "z", +1),
        ("NorthQuay", (-50, -30), 46, "z", -1),
        ("NorthQuayMid", (-12, 16), 46, "z", -1),
        ("NorthQuayEast", (34, 79), 46, "z", -1),
        ("WestQuay", (-32, 46), -50, "x", +1),
        ("PierWest", (10, 46), -30, "x", -1),
        ("PierEast", (10, 46), -12, "x", +1),
        ("PierHead", (-30, -12), 10, "z", -1),
        ("EastQuaySouth", (-115, -32), 100, "x", +1),
        ("EastQuayNorth", (46, 115), 100, "x", +1),
    ]


def quays():
    objects, lights = [], []
    for name, (a, b), line, axis, outward in quay_edges():
        # The yellow edge line, a hand's breadth in from the drop.
        mid = (a + b) / 2
        length = b - a
        inset = line - outward * 0.5
        if axis == "z":
            objects.append(box(f"{name}Edge", [mid, KERB + 0.01, inset], [length, 0.02, 0.3], "DocksQuayEdge",
                               layer="Default", collider=False, shadows=False))
        else:
            objects.append(box(f"{name}Edge", [inset, KERB + 0.01, mid], [0.3, 0.02, length], "DocksQuayEdge",
                               layer="Default", collider=False, shadows=False))
        # Bollards every 9, 1 in from the drop.
        n = int(length // 9)
        for k in range(n):
            t = a + (length - (n - 1) * 9) / 2 + k * 9
            at = line - outward * 1.0
            pos = [t, KERB, at] if axis == "z" else [at, KERB, t]
            objects.append(place("DocksBollard", f"{name}Bollard{k}", pos))
    return objects, lights


def floodlights():
    lights = []

    def light(name, x, z, facing):
        lights.append(place("DocksFloodlight", name, [x, KERB, z], [0, facing, 0]))

    # Along the quay aprons, 2.5 in from the kerb, the heads turned over the water, and at least
    # 16 from a junction's corner, which a vehicle sliding out of the turn sweeps.
    for k, x in enumerate([-31, -4, 58]):
        light(f"SouthQuayLight{k}", x, -36.5, 0)
    for k, x in enumerate([-33, -4, 56]):
        light(f"NorthQuayLight{k}", x, 50.5, 180)
    for k, z in enumerate([-20, 4, 30]):
        light(f"WestQuayLight{k}", -54.5, z, 90)
    for k, z in enumerate([-85]):
        light(f"EastQuayLight{k}", 95.5, z, 90)
    light("PierLight0", -21, 24, 0)
    # The yards', at the middle of a kerb as a town's street lights stand, clear of the corners
    # a vehicle cuts.
    for k, (x, z, f) in enumerate([(-86, -55.5, 0), (-73.5, -77, 90), (-38, -55.5, 0), (-2, -98.5, 180),
                                   (63, -55.5, 0), (34.5, -77, 270), (-73.5, 6, 90), (-98.5, -10, 270),
                                   (-86, 98.5, 180), (-20, 69.5, 180), (15.5, 84, 90), (34.5, 90, 270)]):
        light(f"YardLight{k}", x, z, f)
    return lights


# ---------------------------------------------------------------------------------------------
# Yards: container stacks, warehouses, breakable clutter.

def container(name, x, y, z, yaw, colour):
    return place("DocksContainer", name, [x, y, z], [0, yaw, 0] if yaw else None,
                 [{"type": "MeshRenderer", "material": colour}])


def stacks(prefix, x0, x1, z0, z1, max_height=3, rows_along_x=True):
    """Rows of 6.1 x 2.44 containers, stacked one to max_height high, with a lane between pairs."""
    out = []
    length, width, height = 6.1, 2.44, 2.6
    # Worked out along the rows and across them, then laid on the map's axes.
    a0, a1, b0, b1 = (x0, x1, z0, z1) if rows_along_x else (z0, z1, x0, x1)
    n = int((a1 - a0) // (length + 0.3))
    row = 0
    b = b0 + width / 2
    while b + width / 2 <= b1:
        for i in range(n):
            a = a0 + (a1 - a0 - n * (length + 0.3)) / 2 + (length + 0.3) * (i + 0.5)
            x, z = (a, b) if rows_along_x else (b, a)
            tall = rng.randint(1, max_height)
            for level in range(tall):
                out.append(container(f"{prefix}R{row}C{i}L{level}", x, KERB + level * height, z,
                                     0 if rows_along_x else 90, rng.choice(CONTAINER_COLOURS)))
        row += 1
        b += width + (0.2 if row % 2 else 4.0)
    return out


def warehouse(name, x, z, yaw, colour, template="DocksWarehouse"):
    return place(template, name, [x, KERB, z], [0, yaw, 0] if yaw else None,
                 [{"object": "Walls", "type": "MeshRenderer", "material": colour}])


def yards():
    out = []
    # South-west: containers in rows along the edge road.
    out += stacks("YardSW", -98, -74, -98, -60, rows_along_x=False)
    # South middle: the main container terminal, with a lane for the straddle carriers.
    out += stacks("YardS1", -54, -22, -97, -57)
    out += stacks("YardS2", -14, 15, -97, -57)
    out += [place("CityCrates", "YardSCrates", [-18, KERB, -58], [0, 90, 0]),
            place("DocksPallets", "YardSPallets", [-18, KERB, -96])]
    # South-east: two long warehouses with their doors to the quay road.
    out += [warehouse("ShedSouthA", 55.5, -66, 180, "DocksShedBlue"),
            warehouse("ShedSouthB", 55.5, -88, 0, "DocksShedCream")]
    # West: containers and a small shed at the top.
    out += stacks("YardW", -98, -74, -36, 12, rows_along_x=False)
    out += [warehouse("ShedWest", -86, 31, 90, "DocksShedGreen")]
    # North-west and north middle: warehouses and a reefer stack.
    out += [warehouse("ShedNorthWest", -86, 84, 90, "DocksShedCream", "DocksShed"),
            warehouse("ShedNorthA", -34, 84, 0, "DocksShedGreen")]
    out += stacks("YardN", -12, 15, 70, 98, max_height=2)
    # North-east: the fuel depot.
    out += [place("CityGasTank", "DepotTankA", [42, KERB, 80]),
            place("CityGasTank", "DepotTankB", [47, KERB, 80]),
            place("CityGasTank", "DepotTankC", [52, KERB, 80]),
            place("CityFuelDrum", "DepotDrumA", [60, KERB, 74]),
            place("CityFuelDrum", "DepotDrumB", [60.8, KERB, 74.5]),
            place("CityFuelDrum", "DepotDrumC", [60.3, KERB, 75.4])]
    out += stacks("YardNE", 66, 77, 72, 99, max_height=2, rows_along_x=False)
    out += [warehouse("ShedDepot", 52, 89.5, 0, "DocksShedBlue", "DocksShed")]
    return out


def clutter():
    """Breakable things on the aprons and yard fronts, where a chase runs through them."""
    out = []
    pallets = [(-40, -35.5), (-5, -35.5), (58, -35.5), (-38, 49.5), (58, 49.5), (-53.5, 12), (96.5, -75),
               (-21, 38), (96.5, 90)]
    for k, (x, z) in enumerate(pallets):
        out.append(place("DocksPallets", f"Pallets{k}", [x, KERB, z], [0, rng.choice([0, 90]), 0]))
    drums = [(-26, -36), (30 + 32, -36), (-16, 44), (-53.5, -8), (96.5, 60), (-45, 50)]
    for k, (x, z) in enumerate(drums):
        out.append(place("DocksDrums", f"Drums{k}", [x, KERB, z]))
    crates = [(-24, 16), (-17.5, 30), (-53.5, 38), (96.5, -45)]
    for k, (x, z) in enumerate(crates):
        out.append(place("CityCrates", f"Crates{k}", [x, KERB, z], [0, 90 if k % 2 else 0, 0]))
    # Yard fences along the front of the south-east sheds and the north-west shed.
    for k in range(6):
        out.append(place("CityFence", f"FenceSouth{k}", [38 + 4 * k, KERB, -55.5]))
        out.append(place("CityFence", f"FenceNorth{k}", [-96 + 4 * k, KERB, 69.5]))
    # Explosive drums by the pier's crane: a crash into them ends a run.
    out += [place("CityFuelDrum", "PierDrumA", [-28, KERB, 14]), place("CityFuelDrum", "PierDrumB", [-27.2, KERB, 13.4])]
    return out


def cranes():
    return [
        place("DocksGantryCrane", "CraneSouthA", [-31, KERB, -35.5]),
        place("DocksGantryCrane", "CraneSouthB", [-4, KERB, -35.5]),
        place("DocksGantryCrane", "CraneSouthC", [58, KERB, -35.5]),
        place("DocksGantryCrane", "CraneNorth", [58, KERB, 49.5], [0, 180, 0]),
        place("DocksGantryCrane", "CranePier", [-21, KERB, 42], [0, 180, 0],
              [{"object": "Frame", "type": "MeshRenderer", "material": "DocksContainerBlue"}]),
    ]


def causeway():
    """Low stone parapets along both sides of the causeway, over the copings."""
    x0, x1, z0, z1 = CAUSEWAY
    length = z1 - z0
    mid = (z0 + z1) / 2
    out = []
    for side, x in (("West", x0 + 0.5), ("East", x1 - 0.5)):
        out.append(box(f"Parapet{side}", [x, KERB + 0.45, mid], [0.8, 0.9, length], "DocksStone", tag="Obstacle"))
    return out


def boundary():
    out = []
    wall = {"tag": "Obstacle", "layer": "Scenery"}
    for name, pos, scale, mat in [
        ("FenceNorth", [2, 1.6, 128.5], [262, 3.2, 1], "DocksFence"),
        ("FenceSouth", [2, 1.6, -128.5], [262, 3.2, 1], "DocksFence"),
        ("FenceWest", [-128.5, 1.6, 0], [1, 3.2, 258], "DocksFence"),
        ("Breakwater", [131, 0.0, 0], [6, 5, 266], "DocksRock"),
    ]:
        o = box(name, pos, scale, mat, tag=wall["tag"])
        out.append(o)
    # The sea beyond, and the water's surface everywhere below the quays.
    out.append({"name": "SeaFar", "layer": "Water", "position": [0, WATER_LEVEL - 0.05, 0], "scale": [1200, 1, 1200],
                "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "DocksSeaFar", "isStatic": True,
                                "castShadows": False}]})
    out.append({"name": "WaterSurface", "layer": "Water", "position": [2, WATER_LEVEL, 0], "scale": [270, 1, 270],
                "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "DocksWater", "isStatic": True,
                                "castShadows": False}]})
    return out


def waters():
    """The deep water: a trigger from just under the surface to the bed, and the bed itself."""
    out = []
    top, bed = -1.0, -9.0
    for name, (x0, x1, z0, z1) in WATERS.items():
        out.append({"name": name, "tag": "Breakable", "layer": "Water",
                    "position": [r((x0 + x1) / 2), r((top + bed) / 2), r((z0 + z1) / 2)],
                    "components": [{"type": "BoxCollider", "isTrigger": True,
                                    "size": [x1 - x0, top - bed, z1 - z0]},
                                   {"type": "DeepWater"}]})
    out.append({"name": "Seabed", "layer": "Water", "position": [0, bed - 0.5, 0],
                "components": [{"type": "BoxCollider", "size": [270, 1, 270]}]})
    return out


# The map is laid out with the causeway on x = 25, then moved so that it runs through the origin:
# the pools make their copies there, and a police copy's path agent wants the mesh under it.
SHIFT_X = -25


def shifted(groups):
    for group in groups:
        for obj in group.get("children", []) if "template" not in group else [group]:
            obj["position"][0] = r(obj["position"][0] + SHIFT_X)
    return groups


def docks():
    roads, land = ground()
    edges, _ = quays()
    return {"name": "Docks", "children": shifted([
        {"name": "Roads", "components": [{"type": "NavMeshWalkable"}], "children": roads},
        {"name": "Land", "children": land},
        {"name": "LaneMarkings", "children": lane_marks()},
        {"name": "SwingBridge", "template": "DocksSwingBridge", "position": [86, 0, 7]},
        {"name": "Causeway", "children": causeway()},
        {"name": "Quays", "children": edges},
        {"name": "Floodlights", "children": floodlights()},
        {"name": "Cranes", "children": cranes()},
        {"name": "Ships", "children": [
            place("DocksShip", "ShipSouthQuay", [54, WATER_LEVEL + 0.5, -24]),
            place("DocksShip", "ShipWestBasin", [-41, WATER_LEVEL + 0.5, 16], [0, 90, 0]),
        ]},
        {"name": "Yards", "children": yards()},
        {"name": "Clutter", "children": clutter()},
        {"name": "Water", "children": waters()},
        {"name": "Boundary", "children": boundary()},
    ])}


# ---------------------------------------------------------------------------------------------
# Prop templates.

def container_template():
    return {"name": "DocksContainer", "tag": "Obstacle", "layer": "Scenery", "components": [
        {"type": "BoxCollider", "center": [0, 1.3, 0], "size": [6.1, 2.6, 2.44]},
        renderer("DocksContainerRed", [part("Box", [0, 1.3, 0], [6.1, 2.6, 2.44])])], "children": [
        {"name": "Doors", "layer": "Scenery", "components": [renderer("DocksContainerDoor", [
            part("Box", [3.04, 1.3, 0], [0.04, 2.4, 2.3]), part("Box", [0, 2.61, 0], [6.0, 0.04, 0.12])],
            shadows=False)]}]}


def bollard_template():
    return {"name": "DocksBollard", "tag": "Obstacle", "layer": "Scenery", "components": [
        {"type": "BoxCollider", "center": [0, 0.35, 0], "size": [0.5, 0.7, 0.5]},
        renderer("DocksBollard", [part("Cylinder", [0, 0.3, 0], [0.45, 0.6, 0.45]),
                                  part("Cylinder", [0, 0.65, 0], [0.65, 0.1, 0.65])])]}


def floodlight_template():
    # A tall mast, kinematic until a crash frees it; the head leans it over, so it falls.
    return {"name": "DocksFloodlight", "tag": "StreetLight", "layer": "Scenery", "components": [
        {"type": "Rigidbody", "mass": 300, "isKinematic": True, "centerOfMass": [0, 5.5, 0.4]},
        {"type": "BoxCollider", "center": [0, 5, 0], "size": [0.45, 10, 0.45]},
        renderer("DocksMast", [part("Cylinder", [0, 5, 0], [0.32, 10, 0.32]),
                               part("Box", [0, 0.3, 0], [0.7, 0.6, 0.7]),
                               part("Box", [0, 10.1, 0.35], [2.6, 0.2, 0.5]),
                               part("Box", [0, 10.6, 0.35], [2.6, 0.1, 0.2])], static=False)], "children": [
        {"name": "Lamps", "layer": "Scenery", "components": [
            renderer("DocksFloodLamp", [part("Box", [-0.85, 10.35, 0.55], [0.7, 0.45, 0.25]),
                                        part("Box", [0, 10.35, 0.55], [0.7, 0.45, 0.25]),
                                        part("Box", [0.85, 10.35, 0.55], [0.7, 0.45, 0.25])],
                     static=False, shadows=False)]}]}


def pallets_template():
    pieces = []
    names = []
    for level in range(3):
        for k, x in enumerate((-0.6, 0.6)):
            name = f"Pallet{level}{k}"
            names.append(name)
            pieces.append({"name": name, "layer": "Scenery", "position": [x, 0.08 + level * 0.17, 0],
                           "scale": [1.15, 0.15, 1.15], "components": [
                               {"type": "MeshRenderer", "mesh": "Box", "material": "DocksPallet"},
                               {"type": "BoxCollider", "enabled": False},
                               {"type": "Rigidbody", "mass": 3, "isKinematic": True}]})
    sacks = {"name": "Load", "layer": "Scenery", "position": [0.6, 0.75, 0], "scale": [1.0, 0.5, 1.0],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "DocksShedCream"},
                            {"type": "BoxCollider", "enabled": False},
                            {"type": "Rigidbody", "mass": 5, "isKinematic": True}]}
    names.append("Load")
    return {"name": "DocksPallets", "tag": "Breakable", "layer": "Scenery", "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.5, 0], "size": [2.6, 1.0, 1.4]},
        {"type": "BreakableItems", "breakAbleParts": names}], "children": pieces + [sacks]}


def drums_template():
    pieces, names = [], []
    for k, (x, z) in enumerate([(-0.35, -0.35), (0.35, -0.35), (-0.35, 0.35), (0.35, 0.35)]):
        name = f"Drum{k}"
        names.append(name)
        pieces.append({"name": name, "layer": "Scenery", "position": [x, 0.45, z], "scale": [0.6, 0.9, 0.6],
                       "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "DocksDrumBlue"},
                                      {"type": "BoxCollider", "enabled": False},
                                      {"type": "Rigidbody", "mass": 6, "isKinematic": True}]})
    return {"name": "DocksDrums", "tag": "Breakable", "layer": "Scenery", "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.5, 0], "size": [1.6, 1.0, 1.6]},
        {"type": "BreakableItems", "breakAbleParts": names}], "children": pieces}


def crane_template():
    # Legs 12 apart along the quay and 5 across the apron; the boom reaches 26 out over the water.
    legs = []
    for k, (x, z) in enumerate([(-6, -2.5), (6, -2.5), (-6, 2.5), (6, 2.5)]):
        legs.append({"name": f"Leg{k}", "tag": "Obstacle", "layer": "Scenery", "position": [x, 7, z],
                     "scale": [0.9, 14, 0.9], "components": [
                         {"type": "MeshRenderer", "mesh": "Box", "material": "DocksCrane", "isStatic": True},
                         {"type": "BoxCollider"}]})
    frame = renderer("DocksCrane", [
        part("Box", [0, 14.3, -2.5], [13, 0.9, 0.9]), part("Box", [0, 14.3, 2.5], [13, 0.9, 0.9]),
        part("Box", [-6, 14.3, 0], [0.9, 0.9, 5.9]), part("Box", [6, 14.3, 0], [0.9, 0.9, 5.9]),
        part("Box", [-6, 1.2, 0], [1.1, 0.6, 6.2]), part("Box", [6, 1.2, 0], [1.1, 0.6, 6.2]),
        part("Box", [-2.2, 17.5, 4], [0.9, 1.0, 44]), part("Box", [2.2, 17.5, 4], [0.9, 1.0, 44]),
        part("Box", [-2, 22.5, -2.5], [0.6, 9, 0.6]), part("Box", [2, 22.5, -2.5], [0.6, 9, 0.6]),
        part("Box", [0, 26.8, -2.5], [4.6, 0.6, 0.6]),
        part("Box", [0, 22.1, 12.3], [0.35, 0.35, 30], rotation=[20.5, 0, 0]),
        part("Box", [0, 21.7, -10.2], [0.35, 0.35, 17], rotation=[-35, 0, 0]),
    ])
    house = renderer("DocksCraneWhite", [
        part("Box", [0, 19.6, -5], [5.2, 3.2, 7]),
        part("Box", [0, 16.2, 9], [2.2, 2.0, 2.4]),
        part("Box", [0, 15.6, 0], [13, 0.3, 0.6]),
    ])
    counterweight = renderer("DocksSteel", [part("Box", [0, 17.2, -16], [5, 2.2, 3]),
                                            part("Box", [0, 16.1, 20], [1.6, 0.8, 1.6])])
    return {"name": "DocksGantryCrane", "children": legs + [
        {"name": "Frame", "layer": "Scenery", "components": [frame]},
        {"name": "MachineHouse", "layer": "Scenery", "components": [house]},
        {"name": "Counterweight", "layer": "Scenery", "components": [counterweight]},
    ]}


def warehouse_template(name="DocksWarehouse", L=34, D=16, H=8):
    # L long, D deep, H to the eaves; the roller doors face local -z. Every shed stands at least
    # 5 back from a kerb, so the road's edge is never a wall.
    walls = {"name": "Walls", "tag": "Obstacle", "layer": "Scenery", "position": [0, H / 2, 0], "scale": [L, H, D],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "DocksShedBlue", "isStatic": True},
                            {"type": "BoxCollider"}]}
    roof = {"name": "Roof", "layer": "Scenery", "components": [renderer("DocksRoof", [
        part("Box", [0, H + 1.45, -D / 4], [L + 0.8, 0.35, D / 2 + 1.2], rotation=[-19, 0, 0]),
        part("Box", [0, H + 1.45, D / 4], [L + 0.8, 0.35, D / 2 + 1.2], rotation=[19, 0, 0]),
        part("Box", [-L / 2, H + 1.2, 0], [0.3, 2.4, D * 0.75]),
        part("Box", [L / 2, H + 1.2, 0], [0.3, 2.4, D * 0.75]),
    ])]}
    doors = {"name": "Doors", "layer": "Scenery", "components": [renderer("DocksShutter", [
        part("Box", [x * L / 34, 2.7, -D / 2 - 0.06], [5, 5.4, 0.12]) for x in (-11, -3.5, 4, 11.5)], shadows=False)]}
    trim = {"name": "Trim", "layer": "Scenery", "components": [renderer("DocksCabin", [
        part("Box", [0, H - 0.5, -D / 2 - 0.05], [L, 0.6, 0.1]),
        part("Box", [0, H - 0.5, D / 2 + 0.05], [L, 0.6, 0.1])], shadows=False)]}
    return {"name": name, "children": [walls, roof, doors, trim]}


def bridge_barrier(name, z):
    # A boom across the road on the quay, hinged at its west post, with a red lamp over a green one
    # on each post. The boom is a kinematic body: it stops a vehicle while it is down.
    posts, lamps = [], []
    for side, x in (("West", -8.6), ("East", 8.6)):
        posts += [part("Box", [x, 0.9, z], [0.3, 1.8, 0.3]), part("Box", [x, 2.2, z], [0.7, 1.6, 0.7])]
        lamps.append({"name": f"Red{side}", "layer": "Scenery", "components": [
            renderer("DocksSignalRed", [part("Box", [x, 2.55, z], [0.9, 0.7, 0.9])], static=False, shadows=False)]})
        lamps.append({"name": f"Green{side}", "layer": "Scenery", "components": [
            renderer("DocksSignalGreen", [part("Box", [x, 1.8, z], [0.9, 0.7, 0.9])], static=False, shadows=False)]})
    stripes = [part("Box", [x, 0, 0], [1.2, 0.52, 0.42]) for x in (1.8, 4.2, 6.6, 9.0, 11.4, 13.8)]
    arm = {"name": "Arm", "tag": "Obstacle", "layer": "Scenery", "position": [-7.9, 1.1, z],
           "components": [{"type": "Rigidbody", "mass": 60, "isKinematic": True}], "children": [
               {"name": "Boom", "tag": "Obstacle", "layer": "Scenery", "position": [7.4, 0, 0],
                "scale": [14.6, 0.5, 0.4], "components": [
                    {"type": "MeshRenderer", "mesh": "Box", "material": "DocksCraneWhite"}, {"type": "BoxCollider"}]},
               {"name": "Stripes", "layer": "Scenery", "components": [renderer("DocksSignalRed", stripes, static=False)]}]}
    housing = {"name": "Posts", "layer": "Scenery", "components": [renderer("DocksSteel", posts)]}
    return {"name": name, "children": [housing, arm] + lamps}


def swing_bridge_template():
    # The deck spans the basin's mouth (78 long); the span turns a quarter on the round pier in the
    # middle to let ships through, on a timetable of the run's time, and its girders keep a vehicle
    # on it. Barriers on the quays just beyond its ends shut the road while it is out of place, with
    # no room between a boom and the water for a vehicle to be caught in.
    length = BRIDGE[3] - BRIDGE[2]
    deck = {"name": "Deck", "layer": "Drivable", "position": [0, -0.3, 0], "scale": [14, 0.6, length],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "DocksAsphalt", "castShadows": False},
                           {"type": "BoxCollider"}]}
    girders = []
    for side, x in (("West", -7.6), ("East", 7.6)):
        girders.append({"name": f"Girder{side}", "tag": "Obstacle", "layer": "Scenery", "position": [x, 0.6, 0],
                        "scale": [1.2, 1.8, length], "components": [
                            {"type": "MeshRenderer", "mesh": "Box", "material": "DocksSteel"},
                            {"type": "BoxCollider"}]})
    truss_parts = []
    for x in (-7.6, 7.6):
        truss_parts.append(part("Box", [x, 5.2, 0], [0.7, 0.7, 30]))
        for z in (-15, -7.5, 0, 7.5, 15):
            truss_parts.append(part("Box", [x, 3.3, z], [0.5, 4.2, 0.5]))
        for z in (-11.25, -3.75, 3.75, 11.25):
            truss_parts.append(part("Box", [x, 3.3, z], [0.35, 0.35, 8.6], rotation=[29, 0, 0]))
        for z, rx in ((-18.5, 50), (18.5, -50)):
            truss_parts.append(part("Box", [x, 3.2, z], [0.5, 0.5, 6.6], rotation=[rx, 0, 0]))
    for z in (-15, 0, 15):
        truss_parts.append(part("Box", [0, 5.2, z], [15.2, 0.4, 0.4]))
    truss = {"name": "Truss", "layer": "Scenery", "components": [renderer("DocksCrane", truss_parts, static=False)]}
    span = {"name": "Span", "components": [{"type": "Rigidbody", "mass": 4000, "isKinematic": True}], "children": [
        {"name": "Roadway", "components": [{"type": "NavMeshWalkable"}], "children": [deck]}] + girders + [truss]}
    pier = {"name": "Pier", "layer": "Scenery", "components": [renderer("DocksStone", [
        part("Cylinder", [0, -4, 0], [12, 7.4, 12])], shadows=False)]}
    cabin = {"name": "Cabin", "layer": "Scenery", "components": [renderer("DocksCabin", [
        part("Box", [10.5, 1.4, 0], [3, 2.8, 3.4]), part("Box", [10.5, 0.0, 0], [4, 0.3, 4.4])])], "children": [
        {"name": "Roof", "layer": "Scenery", "components": [renderer("DocksCrane", [
            part("Box", [10.5, 3.0, 0], [3.6, 0.4, 4])])]}]}
    fenders = {"name": "Fenders", "layer": "Scenery", "components": [renderer("DocksBollard", [
        part("Box", [x, -0.8, z], [1.2, 1.4, 1.2]) for x in (-8.5, 8.5) for z in (-length / 2 + 1, length / 2 - 1)])]}
    barrier_z = length / 2 + 1
    barriers = [bridge_barrier("BarrierSouth", -barrier_z), bridge_barrier("BarrierNorth", barrier_z)]
    timetable = {"type": "SwingBridge", "span": "Span", "deck": "Span/Roadway/Deck",
                 "barriers": ["BarrierSouth/Arm", "BarrierNorth/Arm"],
                 "redLamps": [f"Barrier{b}/Red{s}" for b in ("South", "North") for s in ("West", "East")],
                 "greenLamps": [f"Barrier{b}/Green{s}" for b in ("South", "North") for s in ("West", "East")],
                 "closedSeconds": 60, "warningSeconds": 8, "barrierSeconds": 3, "swingSeconds": 12,
                 "openSeconds": 20, "openAngle": 90, "barrierRaisedAngle": 80, "flashSeconds": 0.5}
    return {"name": "DocksSwingBridge", "components": [timetable],
            "children": [span, pier, cabin, fenders] + barriers}


def ship_template():
    # A feeder ship moored along a quay: 36 long, 11 in the beam, its deck 2.5 above the quay.
    # Only its hull is solid; it lies in the water, out of every road's way.
    hull = {"name": "Hull", "tag": "Obstacle", "layer": "Scenery", "position": [0, 0.2, 0], "scale": [34, 6, 11],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "DocksHull", "isStatic": True},
                           {"type": "BoxCollider"}]}
    trim = {"name": "Boot", "layer": "Scenery", "components": [renderer("DocksHullRed", [
        part("Box", [0, -1.5, 0], [34.1, 1.0, 11.1]), part("Box", [18.5, -1.5, 0], [3.1, 1.0, 8.1])])]}
    bow = {"name": "Bow", "layer": "Scenery", "components": [renderer("DocksHull", [
        part("Box", [18.5, 1.2, 0], [3.0, 5.4, 8]), part("Box", [20.8, 2.2, 0], [1.8, 3.4, 5])])]}
    bridge = {"name": "Bridge", "layer": "Scenery", "components": [renderer("DocksCraneWhite", [
        part("Box", [-13, 5.6, 0], [6, 4.8, 10]), part("Box", [-13, 8.6, 0], [4.4, 1.2, 11.6])])], "children": [
        {"name": "Funnel", "layer": "Scenery", "components": [renderer("DocksHullRed", [
            part("Box", [-15.6, 8.4, 0], [1.8, 3.2, 2.2])])]}]}
    cargo = []
    colours = CONTAINER_COLOURS
    k = 0
    for row, x in enumerate([-6.6, -0.2, 6.2, 12.6]):
        for z in (-3.7, -1.25, 1.25, 3.7):
            for level in range((row + int(z * 4)) % 2 + 1):
                cargo.append({"name": f"Box{k}", "layer": "Scenery", "position": [x, 4.5 + level * 2.6, z],
                              "scale": [6.1, 2.6, 2.44], "components": [
                                  {"type": "MeshRenderer", "mesh": "Box", "material": colours[k % len(colours)],
                                   "isStatic": True}]})
                k += 1
    return {"name": "DocksShip", "children": [hull, trim, bow, bridge, {"name": "Cargo", "children": cargo}]}


def write(path, obj):
    path.write_text(json.dumps(obj, separators=(", ", ": ")) + "\n")


def write_pretty_children(path, obj):
    """One child object a line, as the town's template is kept."""
    lines = ['{"name": "%s", "children": [' % obj["name"]]
    groups = obj["children"]
    for gi, group in enumerate(groups):
        if "children" in group and "template" not in group:
            head = {k: v for k, v in group.items() if k != "children"}
            text = json.dumps(head, separators=(", ", ": "))[:-1] + ', "children": ['
            lines.append("  " + text)
            kids = group["children"]
            for ki, kid in enumerate(kids):
                lines.append("    " + json.dumps(kid, separators=(", ", ": ")) + ("," if ki < len(kids) - 1 else ""))
            lines.append("  ]}" + ("," if gi < len(groups) - 1 else ""))
        else:
            lines.append("  " + json.dumps(group, separators=(", ", ": ")) + ("," if gi < len(groups) - 1 else ""))
    lines.append("]}")
    path.write_text("\n".join(lines) + "\n")


def main():
    for name, colour in MATERIALS.items():
        (DATA / f"{name}.json").write_text(json.dumps({"type": "Material", "color": colour}) + "\n")
    write_pretty_children(TEMPLATES / "Docks.json", docks())
    for template in (container_template(), bollard_template(), floodlight_template(), pallets_template(),
                     drums_template(), crane_template(), warehouse_template(),
                     warehouse_template("DocksShed", 22, 13, 6.5), swing_bridge_template(),
                     ship_template()):
        write(TEMPLATES / f"{template['name']}.json", template)


if __name__ == "__main__":
    main()
