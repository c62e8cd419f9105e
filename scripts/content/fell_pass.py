#!/usr/bin/env python3
"""Writes content/templates/FellPass.json, the High Fell Pass: three road levels joined by ramps.

The valley road runs along the reservoir, a shelf road crosses the fellside half way up, and a
village of a few streets sits at the top. Ramps climb north from the valley at both edges and
through a cutting in the middle, and from the shelf to the village at the edges only, so the
drive up zig-zags from level to level. The shelf road passes through a short tunnel.
Only roads and the village yards are "Drivable"; fellside, rock and snow are scenery, so what
lies beside a road is never taken for road, whatever its height.
The relief seen from above (knolls terraced up the banks, fells rising beyond the crags) is drawn
only: it has no colliders, so the roads and what vehicles touch stay as they were.

Run from the repository root: python3 scripts/content/fell_pass.py
"""
import json
import math
import os

from scenery import box, r

LEVELS = (-6.0, 0.0, 6.0)            # road tops: valley, shelf, village
VALLEY_Z, SHELF_Z = -100.0, -13.0    # centre lines of the two long roads
VILLAGE_SOUTH_Z, VILLAGE_NORTH_Z = 76.0, 130.0
LOWER_RAMP_XS = (-120.0, 0.0, 120.0)  # where the ramps climb north: from the valley to the shelf,
UPPER_RAMP_XS = (-120.0, 120.0)       # and from the shelf to the village at both edges
TUNNEL_X0, TUNNEL_X1 = 40.0, 72.0     # the shelf road runs through a rock spur here
VILLAGE_XS = (-120.0, -40.0, 40.0, 120.0)
HALF_ROAD = 7.0                      # roads are 14 wide, as in the town
EDGE_X = 126.0                       # the roads' outer edges; the fell rises beyond
ROAD_DEPTH = 3.0                     # level roads are deep slabs: their sides read as retaining walls
KERB = 0.15
ROCK_SET_BACK = 2.0                  # from the road's edge to the cutting's and tunnel's rock
ROCK_END = 8.0                       # along the middle ramps, from either end to the rock


def prop(template, name, pos, yaw=0):
    obj = {"template": template, "name": name, "position": [r(p) for p in pos]}
    if yaw:
        obj["rotation"] = [0, yaw, 0]
    return obj


class Slope:
    """A straight stretch climbing north from (za, ya) to (zb, yb)."""

    def __init__(self, za, ya, zb, yb):
        self.za, self.ya, self.zb, self.yb = za, ya, zb, yb
        dz, dy = zb - za, yb - ya
        self.length = math.hypot(dz, dy)
        self.u = (dy / self.length, dz / self.length)        # (y, z) along the slope, uphill
        self.n = (dz / self.length, -dy / self.length)       # (y, z) out of the surface
        self.pitch = -math.degrees(math.atan2(dy, dz))       # a positive pitch tips forward down

    def height(self, z):
        return self.ya + (self.yb - self.ya) * (z - self.za) / (self.zb - self.za)

    def slab(self, name, x, width, depth, material, lift=0.0, start=0.0, end=None, extend_low=0.0, **kw):
        """A box whose top lies `lift` above the surface from `start` to `end` along it."""
        end = self.length if end is None else end
        a, b = start - extend_low, end
        mid = (a + b) / 2
        top_y = self.ya + self.u[0] * mid + self.n[0] * lift
        top_z = self.za + self.u[1] * mid + self.n[1] * lift
        centre = (x, top_y - self.n[0] * depth / 2, top_z - self.n[1] * depth / 2)
        return box(name, centre, (width, depth, b - a), material, rot=(self.pitch, 0, 0), **kw)

    def along(self, z):
        return (z - self.za) / (self.zb - self.za) * self.length


LOWER = Slope(VALLEY_Z + HALF_ROAD, LEVELS[0], SHELF_Z - HALF_ROAD, LEVELS[1])
UPPER = Slope(SHELF_Z + HALF_ROAD, LEVELS[1], VILLAGE_SOUTH_Z - HALF_ROAD, LEVELS[2])
RAMPS = ((LOWER, "Lower", LOWER_RAMP_XS), (UPPER, "Upper", UPPER_RAMP_XS))


def level_road(name, x0, x1, z0, z1, y):
    return box(name, ((x0 + x1) / 2, y - ROAD_DEPTH / 2, (z0 + z1) / 2), (x1 - x0, ROAD_DEPTH, z1 - z0),
               "FellRoad", layer="Drivable", shadows=False)


def roads():
    out = []
    for name, z, y in (("ValleyRoad", VALLEY_Z, LEVELS[0]), ("ShelfRoad", SHELF_Z, LEVELS[1]),
                       ("VillageSouthRoad", VILLAGE_SOUTH_Z, LEVELS[2]), ("VillageNorthRoad", VILLAGE_NORTH_Z, LEVELS[2])):
        out.append(level_road(name, -EDGE_X, EDGE_X, z - HALF_ROAD, z + HALF_ROAD, y))
    for x in VILLAGE_XS:
        out.append(level_road("VillageStreet_%d" % x, x - HALF_ROAD, x + HALF_ROAD, VILLAGE_SOUTH_Z + HALF_ROAD,
                              VILLAGE_NORTH_Z - HALF_ROAD, LEVELS[2]))
    for slope, label, xs in RAMPS:
        for x in xs:
            # The low end runs a little under the level road so the joint has no seam.
            out.append(slope.slab("Ramp%s_%d" % (label, x), x, 2 * HALF_ROAD, 0.5, "FellRoad", extend_low=0.4,
                                  layer="Drivable", shadows=False))
    return out


def markings():
    out = []
    for name, z, y in (("Valley", VALLEY_Z, LEVELS[0]), ("Shelf", SHELF_Z, LEVELS[1]),
                       ("VillageSouth", VILLAGE_SOUTH_Z, LEVELS[2]), ("VillageNorth", VILLAGE_NORTH_Z, LEVELS[2])):
        x = -EDGE_X + 4
        i = 0
        while x < EDGE_X - 4:
            if all(abs(x - rx) > HALF_ROAD + 2 for rx in LOWER_RAMP_XS + VILLAGE_XS):
                out.append(box("Dash%s_%d" % (name, i), (x, y + 0.01, z), (3, 0.02, 0.25), "FellLaneMark",
                               layer="Default", collider=False, shadows=False))
                i += 1
            x += 8
    for slope, label, xs in RAMPS:
        for x in xs:
            s, i = 4.0, 0
            while s < slope.length - 4:
                out.append(slope.slab("DashRamp%s_%d_%d" % (label, x, i), x, 0.25, 0.02, "FellLaneMark", lift=0.02,
                                      start=s - 1.5, end=s + 1.5, layer="Default", collider=False, shadows=False))
                s += 8
                i += 1
    return out


def spans(x0, x1, gaps, margin=HALF_ROAD + 0.8):
    """The stretches of [x0, x1] outside `margin` of every gap's centre."""
    cuts = sorted(g for g in gaps)
    out, start = [], x0
    for g in cuts:
        if g - margin > start:
            out.append((start, g - margin))
        start = max(start, g + margin)
    if x1 > start:
        out.append((start, x1))
    return out


def walls():
    """Drystone walls along the road edges, a knee-high bar to the fellside and the drop."""
    out = []
    height, thick = 1.1, 0.8
    edge = HALF_ROAD + thick / 2

    def run(name, x0, x1, z, y, h=height):
        out.append(box(name, ((x0 + x1) / 2, y + h / 2, z), (x1 - x0, h, thick), "FellStone", tag="Obstacle"))
        out.append(box(name + "Cap", ((x0 + x1) / 2, y + h + 0.08, z), (x1 - x0, 0.16, thick + 0.2), "FellStoneCap",
                       collider=False))

    run("WallValleyReservoir", -EDGE_X, EDGE_X, VALLEY_Z - edge, LEVELS[0], 1.4)
    for i, (a, b) in enumerate(spans(-EDGE_X + 2 * HALF_ROAD, EDGE_X - 2 * HALF_ROAD, [0])):
        run("WallValleyNorth_%d" % i, a, b, VALLEY_Z + edge, LEVELS[0])
    for i, (a, b) in enumerate(spans(-EDGE_X + 2 * HALF_ROAD, EDGE_X - 2 * HALF_ROAD, [0])):
        run("WallShelfSouth_%d" % i, a, b, SHELF_Z - edge, LEVELS[1])
    # The tunnel's rock stands where the shelf's walls would.
    run("WallShelfNorth_0", -EDGE_X + 2 * HALF_ROAD, TUNNEL_X0, SHELF_Z + edge, LEVELS[1])
    run("WallShelfNorth_1", TUNNEL_X1, EDGE_X - 2 * HALF_ROAD, SHELF_Z + edge, LEVELS[1])
    run("WallVillageSouth", -EDGE_X + 2 * HALF_ROAD, EDGE_X - 2 * HALF_ROAD, VILLAGE_SOUTH_Z - edge, LEVELS[2])
    run("WallVillageNorth", -EDGE_X, EDGE_X, VILLAGE_NORTH_Z + edge, LEVELS[2])
    for slope, label, xs in RAMPS:
        for x in xs:
            for side in (-1, 1):
                out.append(slope.slab("WallRamp%s_%d_%s" % (label, x, "W" if side < 0 else "E"), x + side * edge,
                                      thick, height + 0.5, "FellStone", lift=height, start=0.5,
                                      end=slope.length - 0.5, tag="Obstacle"))
    return out


def fellside():
    """Grass and heather slopes between the levels, with rock outcrops and snow higher up."""
    out = []
    for slope, label, low_lift, high_lift in ((LOWER, "Lower", 0.9, -0.9), (UPPER, "Upper", 0.9, -0.9)):
        # A plane through the slope's ends, tilted a little more than the road: a bank above the
        # road below, a drop below the road above.
        za, zb = slope.za + 0.8, slope.zb - 0.8
        bank = Slope(za, slope.height(za) + low_lift, zb, slope.height(zb) + high_lift)
        gaps = [0] if slope is LOWER else []
        for i, (a, b) in enumerate(spans(-EDGE_X + 2 * HALF_ROAD + 0.8, EDGE_X - 2 * HALF_ROAD - 0.8, gaps,
                                         margin=HALF_ROAD + 0.8)):
            material = "FellGrass" if slope is LOWER else "FellMoor"
            out.append(bank.slab("Fellside%s_%d" % (label, i), (a + b) / 2, b - a, 4, material, tag="Obstacle"))
        # Outcrops and patches sit on the bank, scattered by a fixed pattern so the file is stable.
        for k in range(40):
            t = (k * 0.618) % 1.0
            side = -1 if k % 2 == 0 else 1
            x = side * (12 + ((k * 37) % 98))
            s = bank.length * (0.15 + 0.7 * t)
            if slope is UPPER and k % 3 == 0:
                out.append(bank.slab("Snow%s_%d" % (label, k), x, 9 + k % 4 * 3, 0.3, "FellSnow", lift=0.1,
                                     start=s - 4, end=s + 4, collider=False))
            elif k % 3 == 1:
                out.append(bank.slab("Heather%s_%d" % (label, k), x, 12 + k % 5 * 2, 0.2, "FellHeather", lift=0.05,
                                     start=s - 5, end=s + 5, collider=False))
            else:
                size = 2.5 + (k % 4) * 1.2
                y = bank.height(bank.za + (bank.zb - bank.za) * s / bank.length)
                z = bank.za + (bank.zb - bank.za) * s / bank.length
                out.append(box("Outcrop%s_%d" % (label, k), (x, y + size * 0.3, z), (size * 1.6, size, size * 1.2),
                               "FellRock", tag="Obstacle", rot=(0, (k * 29) % 90, 8)))
    return out


def cutting_and_tunnel():
    """Rock walls either side of the middle ramp, and a tunnel bored through a spur on the shelf."""
    out = []
    for side in (-1, 1):
        tag = "W" if side < 0 else "E"
        # Set back behind the road's walls and ending short of the level roads, so the junctions
        # at either end are as open as any other.
        out.append(LOWER.slab("CuttingFace_%s" % tag, side * (HALF_ROAD + ROCK_SET_BACK + 5), 10, 12, "FellRock",
                              lift=6, start=ROCK_END, end=LOWER.length - ROCK_END, tag="Obstacle"))
        out.append(LOWER.slab("CuttingBrow_%s" % tag, side * (HALF_ROAD + ROCK_SET_BACK + 7), 6, 0.4, "FellSnow",
                              lift=6.2, start=ROCK_END + 6, end=LOWER.length - ROCK_END - 6, collider=False))
    # The spur: rock above the road and on both sides of it, where the walls would stand.
    cx, length = (TUNNEL_X0 + TUNNEL_X1) / 2, TUNNEL_X1 - TUNNEL_X0
    y = LEVELS[1]
    out.append(box("TunnelRoof", (cx, y + 7.5, SHELF_Z), (length, 3, 2 * HALF_ROAD + 4), "FellRock", tag="Obstacle"))
    out.append(box("TunnelSnowCap", (cx, y + 9.2, SHELF_Z + 2), (length - 4, 0.4, 2 * HALF_ROAD + 8), "FellSnow",
                   collider=False))
    for side, label in ((-1, "South"), (1, "North")):
        out.append(box("TunnelSide" + label, (cx, y + 3, SHELF_Z + side * (HALF_ROAD + 3)), (length, 12, 6),
                       "FellRock", tag="Obstacle"))
    for label, x in (("West", TUNNEL_X0), ("East", TUNNEL_X1)):
        out.append(box("TunnelPortal" + label, (x, y + 6.5, SHELF_Z), (0.8, 1.2, 2 * HALF_ROAD + 1.6), "FellDam",
                       collider=False))
    return out


def boundary():
    """Crags at the sides, snowy tops to the north, the reservoir and its dam to the south."""
    out = []
    # The crags rise in buttresses of different heights; every one keeps its face on the road's edge.
    for side, label in ((-1, "West"), (1, "East")):
        z = -120.0
        for i in range(9):
            depth = 26 + (i * 7) % 11
            top = 12 + (i * 5 + (3 if side > 0 else 0)) % 13
            width = 12 + (i * 3) % 7
            cz = min(z + depth / 2, 150 - depth / 2)
            out.append(box("Crag%s_%d" % (label, i), (side * (EDGE_X + width / 2), (top - 12) / 2, cz),
                           (width, top + 12, depth + 1), "FellRock", tag="Obstacle"))
            out.append(box("Crag%sSnow_%d" % (label, i), (side * (EDGE_X + width / 2 + 0.3), top + 0.2, cz),
                           (width - 0.6, 0.4, depth + 1.2), "FellSnow", collider=False))
            z += depth
    out.append(box("FellTopRock", (0, 10, VILLAGE_NORTH_Z + HALF_ROAD + 8), (2 * EDGE_X + 24, 16, 14), "FellRock",
                   tag="Obstacle"))
    for i, (x, w, h) in enumerate(((-95, 70, 22), (-25, 60, 30), (40, 70, 26), (100, 60, 20))):
        out.append(box("Peak_%d" % i, (x, h / 2 + 4, VILLAGE_NORTH_Z + 40), (w, h, 40), "FellRock", tag="Obstacle",
                       rot=(0, 10 - 7 * i, 0)))
        out.append(box("PeakSnow_%d" % i, (x, h + 4.2, VILLAGE_NORTH_Z + 40), (w + 0.6, 1.2, 40.6), "FellSnow",
                       collider=False, rot=(0, 10 - 7 * i, 0)))
    # Below the valley road the bank drops to the water; the wall keeps vehicles up on the road.
    south_edge = VALLEY_Z - HALF_ROAD - 0.8
    out.append(box("ReservoirBank", (-33, -8.5, south_edge - 3), (2 * EDGE_X - 66, 5, 6), "FellRock"))
    out.append(box("ReservoirBed", (-33, -12, -150), (2 * EDGE_X + 30, 1, 80), "FellRock"))
    out.append({"name": "Reservoir", "layer": "Water", "position": [-33, -7.6, -150], "scale": [2 * EDGE_X + 30, 1, 80],
                "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "FellWater", "isStatic": True,
                                "castShadows": False}]})
    out.append(box("FarShore", (-33, -4, -205), (2 * EDGE_X + 60, 10, 30), "FellMoor"))
    out.append(box("FarShoreSnow", (-33, 1.1, -210), (2 * EDGE_X + 40, 0.4, 18), "FellSnow", collider=False))
    # The dam closes the reservoir's east end; its crest meets the valley road's wall.
    dam_x = 100
    out.append(box("Dam", (dam_x, -14, -150), (10, 17, 80), "FellDam", tag="Obstacle"))
    out.append(box("DamCrest", (dam_x, -5.35, -150), (11, 0.3, 80), "FellStoneCap", collider=False))
    for i in range(6):
        out.append(box("DamButtress_%d" % i, (dam_x + 6, -15, -180 + i * 12), (3, 14, 2.4), "FellDam", collider=False))
    out.append(box("DamTower", (dam_x - 2, -3, -126), (4, 5, 4), "FellDam", tag="Obstacle"))
    out.append(box("DamTowerRoof", (dam_x - 2, -0.3, -126), (4.6, 0.5, 4.6), "FellSlate", collider=False))
    out.append(box("Gorge", (EDGE_X + 20, -22, -150), (2 * (EDGE_X + 20 - dam_x - 5), 2, 80), "FellGrass"))
    out.append(box("Spillway", (dam_x + 7, -13, -150), (4, 18, 6), "FellWater", collider=False))
    out.append({"name": "FarCountry", "layer": "Drivable", "position": [0, -24, 0], "scale": [900, 1, 900],
                "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "FellMoor", "isStatic": True}]})
    return out


# The ground's colour by height, low to high: grass, moor, bracken, scree, rock, snow.
TINTS = ((-3.0, "FellGrass"), (1.0, "FellMoor"), (5.0, "FellBracken"), (10.0, "FellScree"), (20.0, "FellRock"),
         (None, "FellSnow"))
STEP = 1.2  # terraces rise in steps of this, so a slope reads by its contours and their shadows


def tint(top):
    return next(material for limit, material in TINTS if limit is None or top < limit)


def wave(x, z, seed):
    """A smooth, fixed pattern in about [-1, 1]: a few crossed sines, so the file is stable."""
    return (math.sin(x * 0.071 + z * 0.023 + seed) * 0.45 + math.sin(x * 0.031 - z * 0.067 + 2.1 * seed) * 0.35 +
            math.sin((x + z) * 0.13 + 0.7 * seed) * 0.2)


def terraces(name, x0, x1, z0, z1, cell, ground, rise, keep_out=()):
    """Columns on a grid of `cell`, each topped at `ground` + `rise` cut to a terrace step; cells of
    one row at the same step are one box. Cells whose rise is under a step, or that touch a
    keep-out rectangle (x0, x1, z0, z1), are left to the ground beneath."""
    out = []
    nx, nz = int(round((x1 - x0) / cell)), int(round((z1 - z0) / cell))
    for j in range(nz):
        za, zb = z0 + j * cell, z0 + (j + 1) * cell
        row = []
        for i in range(nx):
            xa, xb = x0 + i * cell, x0 + (i + 1) * cell
            cx, cz = (xa + xb) / 2, (za + zb) / 2
            blocked = any(xa < kx1 and xb > kx0 and za < kz1 and zb > kz0 for kx0, kx1, kz0, kz1 in keep_out)
            lift = rise(cx, cz)
            if blocked or lift < STEP:
                row.append(None)
                continue
            floor = min(ground(cx, za), ground(cx, zb))
            top = math.floor((ground(cx, cz) + lift) / STEP) * STEP
            row.append((top, floor) if top > max(ground(cx, za), ground(cx, zb)) + 0.3 else None)
        i = 0
        while i < nx:
            if row[i] is None:
                i += 1
                continue
            top, floor = row[i]
            k = i
            while k + 1 < nx and row[k + 1] is not None and row[k + 1][0] == top:
                k += 1
                floor = min(floor, row[k][1])
            xa, xb = x0 + i * cell, x0 + (k + 1) * cell
            bottom = floor - 0.5
            out.append(box("%s_%d_%d" % (name, j, i), ((xa + xb) / 2, (top + bottom) / 2, (za + zb) / 2),
                           (xb - xa, top - bottom, zb - za), tint(top), collider=False))
            i = k + 1
    return out


def taper(d, inner, outer):
    """0 within `inner` of an edge, rising smoothly to 1 at `outer`."""
    t = min(max((d - inner) / (outer - inner), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def relief():
    """Knolls terraced up the banks between the levels, and fells rising on every side of the pass."""
    out = []
    x_edge = EDGE_X - 2 * HALF_ROAD - 0.8
    for slope, label, height, seed, keep_out in (
            (LOWER, "Lower", 7.0, 0.0, [(-20.0, 20.0, -200.0, 200.0)]),
            (UPPER, "Upper", 9.0, 1.7, [(TUNNEL_X0 - 4, TUNNEL_X1 + 4, -40.0, SHELF_Z + HALF_ROAD + 9)])):
        za, zb = slope.za + 0.8, slope.zb - 0.8
        bank = Slope(za, slope.height(za) + 0.9, zb, slope.height(zb) - 0.9)

        # Low by the walls, so nothing stands between the camera and a car on the road above or below.
        def rise(x, z, bank=bank, height=height, seed=seed):
            edge = min(z - bank.za, bank.zb - z, x_edge - abs(x))
            return height * taper(edge, 3.0, 14.0) * max(0.0, wave(x, z, seed) + 0.5)

        out += terraces("Knoll" + label, -x_edge, x_edge, za, zb, 6.0, lambda x, z, bank=bank: bank.height(z), rise,
                        keep_out)
        # The bank's own ground takes the tint of its height, in bands laid a little above it.
        cuts = [bank.along(bank.za + (bank.zb - bank.za) * (limit - bank.ya) / (bank.yb - bank.ya))
                for limit, _ in TINTS if limit is not None and bank.ya < limit < bank.yb]
        bounds = [0.0] + [c for c in cuts if 8.0 < c < bank.length - 8.0] + [bank.length]  # no slivers
        gaps = [0] if slope is LOWER else []
        for i, (a, b) in enumerate(spans(-x_edge, x_edge, gaps, margin=HALF_ROAD + 0.8)):
            for k in range(len(bounds) - 1):
                mid = bank.ya + (bank.yb - bank.ya) * (bounds[k] + bounds[k + 1]) / 2 / bank.length
                out.append(bank.slab("Ground%s_%d_%d" % (label, i, k), (a + b) / 2, b - a, 0.1, tint(mid), lift=0.03,
                                     start=bounds[k], end=bounds[k + 1], collider=False))

    # Beyond the crags the fells climb away from the road, highest to the north; the south-west,
    # under the preview's eye, stays low.
    def fell(x, z):
        away = max(abs(x) - EDGE_X, 0.0) + max(z - 190.0, 0.0) * 0.8
        return -10.0 + away * 0.3 + max(z, -150.0) * 0.05 + 8.0 * wave(x, z, 3.1)

    out += terraces("FellWest", -EDGE_X - 170, -EDGE_X - 16, -225.0, 275.0, 10.0, lambda x, z: -24.0,
                    lambda x, z: fell(x, z) + 24.0)
    out += terraces("FellEast", EDGE_X + 16, EDGE_X + 170, -225.0, 275.0, 10.0, lambda x, z: -24.0,
                    lambda x, z: fell(x, z) + 24.0)
    out += terraces("FellNorth", -EDGE_X - 16, EDGE_X + 16, 192.0, 292.0, 10.0, lambda x, z: -24.0,
                    lambda x, z: fell(x, z) + 30.0)
    return out


def village():
    """Yards a kerb above the streets with cottages, a chapel and an inn; lamps at the kerbs."""
    out, lamps, props = [], [], []
    y = LEVELS[2]
    z0, z1 = VILLAGE_SOUTH_Z + HALF_ROAD, VILLAGE_NORTH_Z - HALF_ROAD
    blocks = list(zip(VILLAGE_XS[:-1], VILLAGE_XS[1:]))
    for b, (xa, xb) in enumerate(blocks):
        x0, x1 = xa + HALF_ROAD, xb - HALF_ROAD
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        out.append(box("Yard_%d" % b, (cx, y + KERB - 1, cz), (x1 - x0, 2, z1 - z0), "FellCobble", layer="Drivable"))
        # Cottages face the streets, two rows with the yard between.
        n = int((x1 - x0 - 6) // 11)
        for i in range(n):
            x = x0 + 6 + i * 11
            for row, (zz, yaw) in enumerate(((z0 + 7, 180), (z1 - 7, 0))):
                if b == 1 and 2 <= i <= 3 and row == 0:
                    continue  # the green in front of the chapel
                out.append(prop("FellCottage" if (i + row + b) % 3 else "FellBarn", "Cottage_%d_%d_%d" % (b, row, i),
                                (x + 2.5, y + KERB, zz), yaw))
        # As in the town, 2.5 in from the kerb: a wheel run onto the yard in a wide turn misses them.
        # None where the edge ramps come up: a vehicle swinging off a ramp's top runs wide there.
        for i, x in enumerate(range(int(x0) + 10, int(x1) - 8, 22)):
            if abs(x) < EDGE_X - 2 * HALF_ROAD - 30:
                lamps.append(prop("FellLamp", "Lamp_%d_S%d" % (b, i), (x, y + KERB, z0 + 2.5), 180))
            lamps.append(prop("FellLamp", "Lamp_%d_N%d" % (b, i), (x + 11, y + KERB, z1 - 2.5), 0))
        if xa != VILLAGE_XS[0]:
            lamps.append(prop("FellLamp", "Lamp_%d_W" % b, (x0 + 2.5, y + KERB, (z0 + z1) / 2), 270))
        if xb != VILLAGE_XS[-1]:
            lamps.append(prop("FellLamp", "Lamp_%d_E" % b, (x1 - 2.5, y + KERB, (z0 + z1) / 2), 90))
        for i in range(3):
            props.append(prop("CityTree", "YardTree_%d_%d" % (b, i), (cx - 14 + i * 14, y + KERB, cz + (i % 2) * 3)))
        props.append(prop("CityFence", "YardFence_%d_a" % b, (cx - 6, y + KERB, cz - 5)))
        props.append(prop("CityFence", "YardFence_%d_b" % b, (cx + 6, y + KERB, cz - 5)))
        props.append(prop("FellHayBales", "HayBales_%d" % b, (x0 + 4, y + KERB, cz), 90))
    out.append(prop("FellChapel", "Chapel", (0, y + KERB, z0 + 9), 180))
    props.append(prop("CityCrates", "ShopCrates", (-40 + HALF_ROAD + 2.5, y + KERB, z0 + 14), 90))
    props.append(prop("CityGasTank", "FarmGasTank", (40 + HALF_ROAD + 3, y + KERB, z1 - 15), 90))
    props.append(prop("CityCrates", "InnCrates", (40 - HALF_ROAD - 2.5, y + KERB, z1 - 12), 90))
    return out, lamps, props


def roadside():
    """Snow poles beyond the walls, hay and drums in the lay-bys, breakable fences by the ramps."""
    posts, props = [], []
    for slope, label, xs in RAMPS:
        for x in (x for x in xs if x != 0):
            for i, s in enumerate((0.2, 0.5, 0.8)):
                z = slope.za + (slope.zb - slope.za) * s
                out = 1 if x > 0 else -1
                posts.append(prop("FellMarkerPost", "Pole%s_%d_%d" % (label, x, i),
                                  (x - out * (HALF_ROAD + 1.6), slope.height(z) + 0.8, z), 90 if out > 0 else 270))
    for label, z, y, sign in (("Valley", VALLEY_Z, LEVELS[0], 1), ("Shelf", SHELF_Z, LEVELS[1], -1)):
        for i, x in enumerate((-90, -45, 45, 90)):
            posts.append(prop("FellMarkerPost", "Pole%s_%d" % (label, i), (x, y, z + sign * (HALF_ROAD + 1.6)),
                              0 if sign > 0 else 180))
    # Lay-bys on the shelf: a quarry's drums and a farm's hay, breakable fencing at the turns.
    props.append(prop("CityFuelDrum", "QuarryDrumA", (-70, LEVELS[1], SHELF_Z + HALF_ROAD - 0.9)))
    props.append(prop("CityFuelDrum", "QuarryDrumB", (-68.9, LEVELS[1], SHELF_Z + HALF_ROAD - 0.7)))
    props.append(prop("FellHayBales", "ShelfHay", (70, LEVELS[1], SHELF_Z - HALF_ROAD + 1.2)))
    props.append(prop("CityFence", "ValleyFenceA", (-30, LEVELS[0], VALLEY_Z + HALF_ROAD - 0.5)))
    props.append(prop("CityFence", "ValleyFenceB", (30, LEVELS[0], VALLEY_Z + HALF_ROAD - 0.5)))
    props.append(prop("CityCrates", "ValleyCrates", (60, LEVELS[0], VALLEY_Z - HALF_ROAD + 1)))
    props.append(prop("CityFuelDrum", "ValleyDrum", (-66, LEVELS[0], VALLEY_Z - HALF_ROAD + 0.6)))
    return posts, props


def main():
    village_objects, lamps, village_props = village()
    posts, roadside_props = roadside()
    template = {"name": "FellPass", "children": [
        {"name": "Roads", "components": [{"type": "NavMeshWalkable"}], "children": roads()},
        {"name": "LaneMarkings", "children": markings()},
        {"name": "Walls", "children": walls()},
        {"name": "Fellside", "children": fellside() + cutting_and_tunnel()},
        {"name": "Village", "children": village_objects},
        {"name": "StreetLights", "children": lamps + posts},
        {"name": "Props", "children": village_props + roadside_props},
        {"name": "Boundary", "children": boundary()},
        {"name": "Relief", "children": relief()},
    ]}
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    path = os.path.join(root, "content", "templates", "FellPass.json")
    with open(path, "w") as f:
        f.write('{"name": "FellPass", "children": [\n')
        groups = template["children"]
        for g, group in enumerate(groups):
            head = {k: v for k, v in group.items() if k != "children"}
            f.write("  " + json.dumps(head)[:-1] + ', "children": [\n')
            kids = group["children"]
            for k, child in enumerate(kids):
                f.write("    " + json.dumps(child) + ("," if k + 1 < len(kids) else "") + "\n")
            f.write("  ]}" + ("," if g + 1 < len(groups) else "") + "\n")
        f.write("]}\n")


if __name__ == "__main__":
    main()
