#!/usr/bin/env python3
"""Writes the path-puzzle level files (assets/pathpuzzle/<name>.json).

Each level is designed as its solved layout: a grid of square blocks whose
shared edges carry a line colour or nothing. A block draws a stub from each
coloured edge: two edges of a colour join (straight through or a bend), a
single edge ends at a station, three or four meet at the centre. The layouts
come from a seeded search, so rerunning this script writes the same files;
`build/frontends/pathlevels` then proves every file valid and solvable.

    python3 scripts/make_pathlevels.py [--out assets/pathpuzzle]
"""
import argparse
import json
import math
import os
import random

GRID = 2  # block spacing in world units; edges sit at whole numbers
HALF = GRID // 2
SIDES = {"N": (0, 1), "E": (1, 0), "S": (0, -1), "W": (-1, 0)}  # local (x, z) of edge midpoints
OPPOSITE = {"N": "S", "S": "N", "E": "W", "W": "E"}
END_FLAGS = [(True, True), (True, False), (False, True), (False, False)]

# name, rows, cols, palette, density, seed, extras
LEVELS = [
    ("simple", 2, 2, "Y", 0.9, 1, {}),
    ("charge", 2, 2, "YB", 0.95, 7, {}),
    ("river", 2, 3, "R", 0.8, 3, {"pond": (0, 2)}),
    ("cross2", 3, 3, "YB", 0.9, 4, {"cross": True}),
    ("tram", 3, 3, "B", 0.75, 5, {"move": "tram"}),
    ("double3", 3, 3, "YB", 0.8, 6, {}),
    ("grid", 3, 3, "YB", 0.9, 8, {"cross": True}),
    ("loop", 3, 4, "YB", 0.9, 9, {"reveal": "house", "closed": True}),
    ("two", 3, 4, "YB", 0.75, 10, {}),
    ("double2", 3, 4, "YB", 0.8, 11, {}),
    ("river2", 3, 4, "RY", 0.75, 12, {"move": "boat"}),
    ("charge2", 4, 4, "YB", 0.7, 13, {}),
    ("love", 4, 4, "YR", 0.75, 14, {"reveal": "heart"}),
    ("two2", 4, 4, "YB", 0.8, 15, {}),
    ("city", 4, 4, "YBR", 0.75, 16, {"reveal": "tower"}),
    ("tram2", 4, 5, "BY", 0.7, 17, {"move": "tram"}),
    ("eight", 4, 5, "YB", 0.75, 18, {}),
    ("pasta", 4, 5, "Y", 1.0, 19, {"snake": True}),
    ("cross", 5, 4, "YB", 0.8, 20, {"cross": True}),
    ("two3", 5, 5, "YB", 0.7, 21, {}),
    ("cross3", 5, 5, "YBR", 0.75, 22, {"cross": True, "reveal": "tower"}),
    ("double", 5, 5, "YB", 0.8, 23, {"move": "tram"}),
    ("pool", 5, 5, "RYB", 0.7, 24, {"pond": (2, 2), "move": "boat"}),
    ("city2", 5, 6, "YBR", 0.75, 25, {"reveal": "tower", "move": "tram"}),
]

COLOR_NAMES = {"Y": "Yellow", "B": "Blue", "R": "River"}
BASES = {"Y": "grass", "B": "meadow", "R": "sand"}
HINTS = {
    "simple": "Tap a block, then another, to swap them",
    "charge": "Yellow meets yellow, blue meets blue",
    "river": "Let the river flow from end to end",
    "pasta": "One long road: join all of it",
    "pool": "The pond is whole already; the rest is not",
}


def edges_of(rows, cols):
    """Interior edges as ((r, c), side) of their first cell."""
    out = []
    for r in range(rows):
        for c in range(cols):
            if c + 1 < cols:
                out.append(((r, c), "E"))
            if r + 1 < rows:
                out.append(((r, c), "S"))
    return out


def neighbour(cell, side):
    r, c = cell
    dx, dz = SIDES[side]
    return (r - dz, c + dx)  # row 0 is the far row: north is row - 1


def snake_layout(rows, cols):
    """One road through every block, row by row (a boustrophedon)."""
    order = []
    for r in range(rows):
        cs = range(cols) if r % 2 == 0 else range(cols - 1, -1, -1)
        order += [(r, c) for c in cs]
    sides = {(r, c): {} for r in range(rows) for c in range(cols)}
    for a, b in zip(order, order[1:]):
        for side, d in SIDES.items():
            if neighbour(a, side) == b:
                sides[a][side] = "Y"
                sides[b][OPPOSITE[side]] = "Y"
    return sides, order


def side_between(a, b):
    for side in SIDES:
        if neighbour(a, side) == b:
            return side
    return None


def loop_layout(rows, cols, palette, rng):
    """Closed loops only: each colour's loop starts as a 2 x 2 ring and grows
    by pushing one of its edges out round two more blocks, until it cannot."""
    cells = [(r, c) for r in range(rows) for c in range(cols)]
    inside = lambda cell: 0 <= cell[0] < rows and 0 <= cell[1] < cols
    for _ in range(20000):
        sides = {cell: {} for cell in cells}
        for colour in palette:
            r, c = rng.randrange(rows - 1), rng.randrange(cols - 1)
            ring = [(r, c), (r, c + 1), (r + 1, c + 1), (r + 1, c)]
            if any(side_between(a, b) in sides[a] for a, b in zip(ring, ring[1:] + ring[:1])):
                continue
            # Leave the later colours some room: the first loop stops part way.
            last = colour == palette[-1]
            for _ in range(rows * cols if last else rng.randint(1, max(1, (rows * cols - 4) // 2 - 1))):
                moves = []
                for i in range(len(ring)):
                    a, b = ring[i], ring[(i + 1) % len(ring)]
                    for perp in SIDES:
                        ca, cb = neighbour(a, perp), neighbour(b, perp)
                        if not (inside(ca) and inside(cb)) or ca in ring or cb in ring:
                            continue
                        if side_between(ca, cb) is None:
                            continue
                        need = [(a, perp), (ca, side_between(ca, cb)), (cb, OPPOSITE[perp])]
                        if all(sd not in sides[x] and OPPOSITE[sd] not in sides[neighbour(x, sd)] for x, sd in need):
                            moves.append((i, ca, cb))
                if not moves:
                    break
                i, ca, cb = rng.choice(moves)
                ring[i + 1:i + 1] = [ca, cb]
            for a, b in zip(ring, ring[1:] + ring[:1]):
                d = side_between(a, b)
                sides[a][d] = colour
                sides[b][OPPOSITE[d]] = colour
        if any(not s for s in sides.values()):
            continue
        if len({v for s in sides.values() for v in s.values()}) < len(palette):
            continue
        keys = [tuple(sorted(s.items())) for s in sides.values()]
        if len(set(keys)) < len(keys) // 2:
            continue
        return sides
    raise SystemExit("no loops found for %dx%d %s" % (rows, cols, palette))


def random_layout(rows, cols, palette, density, rng, cross):
    """Lines laid as random walks (long roads with a stop at each end), at most
    two ends of a colour per block, no block left bare."""
    cells = [(r, c) for r in range(rows) for c in range(cols)]
    inside = lambda cell: 0 <= cell[0] < rows and 0 <= cell[1] < cols
    for _ in range(4000):
        sides = {cell: {} for cell in cells}

        def free(cell, side, colour):
            other = neighbour(cell, side)
            if not inside(other) or side in sides[cell]:
                return False
            mine = sum(1 for v in sides[cell].values() if v == colour)
            theirs = sum(1 for v in sides[other].values() if v == colour)
            return mine < 2 and theirs < 2

        target = density * len(edges_of(rows, cols))
        laid = 0
        for attempt in range(60):
            if laid >= target:
                break
            colour = palette[attempt % len(palette)]
            cell = rng.choice(cells)
            length = 0
            limit = rng.randint(2, max(3, (rows + cols)))
            while length < limit:
                options = [d for d in SIDES if free(cell, d, colour)]
                # A walk keeps going straight or turns; it does not stop at a crossing of itself.
                if not options:
                    break
                side = rng.choice(options)
                other = neighbour(cell, side)
                sides[cell][side] = colour
                sides[other][OPPOSITE[side]] = colour
                laid += 1
                length += 1
                if sum(1 for v in sides[other].values() if v == colour) >= 2:
                    break  # it ran into its own colour: the lines joined
                cell = other
        if any(not s for s in sides.values()):
            continue
        if len({v for s in sides.values() for v in s.values()}) < len(palette):
            continue
        keys = [tuple(sorted(s.items())) for s in sides.values()]
        # Few look-alike blocks: every block should have to find its own place.
        if len(set(keys)) < len(keys) - max(1, len(keys) // 6):
            continue
        if cross and not any(is_cross(s) for s in sides.values()):
            continue
        # Not too many stops: a stop every other block at most.
        stops = sum(1 for s in sides.values() for colour in set(s.values()) if list(s.values()).count(colour) == 1)
        if stops > len(cells) * 0.6 + 2:
            continue
        return sides
    raise SystemExit("no layout found for %dx%d %s" % (rows, cols, palette))


def is_cross(s):
    return len(s) == 4 and s["N"] == s["S"] and s["E"] == s["W"] and s["N"] != s["E"]


def r2(v):
    return round(v, 3)


def block_pieces(s):
    """Line pieces, connectors and stations of one block from its coloured sides."""
    lines, connectors, stations = [], [], []
    by_colour = {}
    for side, colour in s.items():
        by_colour.setdefault(colour, []).append(side)
    for colour, sides in sorted(by_colour.items()):
        adjacent_pair = len(sides) == 2 and OPPOSITE[sides[0]] != sides[1]
        for side in sorted(sides):
            x, z = SIDES[side]
            start = [x * HALF, z * HALF]
            if len(sides) == 1:
                end = [r2(x * 0.3), r2(z * 0.3)]
                stations.append(end)
            elif adjacent_pair:
                ox, oz = SIDES[sides[1] if side == sides[0] else sides[0]]
                end = [r2((x + ox) * 0.42), r2((z + oz) * 0.42)]
            else:
                end = [0, 0]
            connectors.append({"color": COLOR_NAMES[colour], "position": start, "line": len(lines)})
            lines.append({"color": COLOR_NAMES[colour], "from": start, "to": end})
    return lines, connectors, stations


def pond_pieces(lines, connectors):
    """A pond in the block's middle: two river ends that meet each other."""
    for end in ([-0.5, 0.3], [0.5, -0.3]):
        connectors.append({"color": "River", "position": [0, 0], "line": len(lines)})
        lines.append({"color": "River", "from": [0, 0], "to": end})


def centre_of(cell, rows):
    r, c = cell
    return (c * GRID, (rows - 1 - r) * GRID)


def joint_of(s, colour, sides):
    """Where the game draws the joint of `sides` (two sides of `colour`) in a block of sides `s`, block-local."""
    if OPPOSITE[sides[0]] == sides[1]:
        return (0.0, 0.0)
    by_colour = {}
    for side, c in s.items():
        by_colour.setdefault(c, []).append(side)
    turns = [v for v in by_colour.values() if len(v) == 2 and OPPOSITE[v[0]] != v[1]]
    (x, z), (ox, oz) = SIDES[sides[0]], SIDES[sides[1]]
    corner = ((x + ox) * 0.42, (z + oz) * 0.42)
    if len(turns) != 1:
        return corner
    has_station = any(len(v) == 1 for v in by_colour.values())
    return (corner[0] * 0.5, corner[1] * 0.5) if has_station else (0.0, 0.0)


def route_of(sides, rows, colour):
    """The solved line of `colour` as the points a vehicle passes, from one of
    its stations to the other end of the chain (round a loop where there is
    no station): each block's joint or station and the edges between."""
    cells = sorted(cell for cell, s in sides.items() if colour in s.values())
    if not cells:
        return []
    ends = [cell for cell in cells if list(sides[cell].values()).count(colour) == 1]
    start = ends[0] if ends else cells[0]
    points, cell, came, seen = [], start, None, set()
    if not ends:
        came = sorted(sd for sd, c in sides[start].items() if c == colour)[0]
    while True:
        cx, cz = centre_of(cell, rows)
        mine = sorted(sd for sd, c in sides[cell].items() if c == colour)
        out = [sd for sd in mine if sd != came]
        if len(mine) == 1:  # a station: the route starts or ends here
            x, z = SIDES[mine[0]]
            points.append((cx + x * 0.3, cz + z * 0.3))
            if came is not None:
                break
        elif len(mine) == 2:
            jx, jz = joint_of(sides[cell], colour, mine)
            points.append((cx + jx, cz + jz))
        else:
            points.append((cx, cz))
        if cell in seen or not out:
            break
        seen.add(cell)
        side = out[0]
        x, z = SIDES[side]
        points.append((cx + x * HALF, cz + z * HALF))
        cell, came = neighbour(cell, side), OPPOSITE[side]
        if cell not in sides:
            break
    return points


# What rides the solved line in each colour, and how it looks.
VEHICLES = {
    "B": ("Tram", [1.3, 0.7, 0.6], [0.9, 0.2, 0.25]),
    "R": ("Boat", [1.0, 0.4, 0.5], [0.85, 0.5, 0.25]),
    "Y": ("Cart", [0.9, 0.5, 0.55], [0.62, 0.4, 0.22]),
}
RIDE_SPEED = 4.0  # world units a second along the line
RIDE_LONGEST = 6.0  # seconds: a long line is ridden faster


def ride(route, start, height, delay):
    """End moves that carry a vehicle from `start` onto the route and along it, one leg a move."""
    legs, at, t = [], start, delay
    points = [(x, height, z) for x, z in route]
    length = sum(math.dist(a, b) for a, b in zip([start] + points, points))
    speed = max(RIDE_SPEED, length / RIDE_LONGEST)
    for p in points:
        d = math.dist(at, p)
        if d < 1e-6:
            continue
        yaw = -math.degrees(math.atan2(p[2] - at[2], p[0] - at[0]))
        time = max(0.1, d / speed)
        legs.append({"target": [r2(v) for v in p], "rotation": [0, r2(yaw), 0], "time": r2(time), "delay": r2(t)})
        at, t = p, t + time
    return legs


TRAIL = {"B": (0.42, [0.3, 0.6, 1.0]), "R": (0.56, [0.3, 0.72, 0.96]), "Y": (0.36, [1.0, 0.86, 0.22])}


def trail(route, colour):
    """The ridden line drawn on the ground, shown at the end: where the bases
    sink away it stays behind as the road, track or river the vehicle rides."""
    width, tint = TRAIL[colour]
    items = []
    for n, (a, b) in enumerate(zip(route, route[1:])):
        length = math.dist(a, b)
        if length < 1e-6:
            continue
        yaw = -math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        items.append({"name": "Trail %d" % n, "shape": "Box", "position": [r2((a[0] + b[0]) / 2), -0.49, r2((a[1] + b[1]) / 2)],
                      "rotation": [0, r2(yaw), 0], "scale": [r2(length + width), 0.02, width], "color": tint, "onEnd": True})
    return items


def lamps_for(blocks):
    """A lamp over every station, lit when the level is solved."""
    items = []
    for block in blocks:
        bx, _, bz = block["position"]
        for x, z in block.get("stations", []):
            n = len(items) // 2
            items.append({"name": "Lamp post %d" % n, "shape": "Cylinder", "position": [r2(bx + x), 0.95, r2(bz + z)],
                          "scale": [0.08, 0.9, 0.08], "color": [0.25, 0.25, 0.3], "onEnd": True})
            items.append({"name": "Lamp %d" % n, "shape": "Sphere", "position": [r2(bx + x), 1.5, r2(bz + z)],
                          "scale": [0.34, 0.34, 0.34], "color": [1.0, 0.92, 0.5], "onEnd": True})
    return items


def scenery_for(name, rows, cols, extras, rng, sides, palette, hide_conn, hide_base):
    items = []
    width, depth = cols * GRID, rows * GRID
    x0, z0 = -HALF - 0.8, -HALF - 0.8
    x1, z1 = width - HALF + 0.8, depth - HALF + 0.8
    spots = [(x0 - 0.3, z0 + 0.5), (x1 + 0.3, z0 + 1.0), (x0 - 0.2, z1 - 0.4), (x1 + 0.2, z1 - 1.2),
             (x0 - 0.4, (z0 + z1) / 2), (x1 + 0.4, (z0 + z1) / 2 + 0.6)]
    for i, (x, z) in enumerate(spots):
        h = round(0.7 + rng.random() * 0.5, 2)
        items.append({"name": "Trunk %d" % i, "shape": "Cylinder", "position": [r2(x), r2(h / 2 - 0.5), r2(z)],
                      "scale": [0.22, h, 0.22], "color": [0.48, 0.33, 0.2]})
        items.append({"name": "Crown %d" % i, "shape": "Sphere", "position": [r2(x), r2(h - 0.3), r2(z)],
                      "scale": [0.9, 0.9, 0.9], "color": [0.25, 0.55, 0.27]})
    moves = []
    # Something appears at every level's end: what the design names, else a
    # house by the board where no lamp lights a station.
    reveal = extras.get("reveal")
    if not reveal and not any(len([c for c in s.values() if c == k]) == 1 for s in sides.values() for k in s.values()):
        reveal = "house"
    if reveal:
        x, z = width / 2 - HALF, z1 + 1.2
        if reveal == "heart":
            items.append({"name": "Heart", "shape": "Sphere", "position": [r2(x), 1.0, r2(z)], "scale": [1.2, 1.0, 0.6],
                          "color": [0.9, 0.25, 0.35], "onEnd": True})
        elif reveal == "house":
            items.append({"name": "House", "shape": "RoundedBox", "position": [r2(x), 0.1, r2(z)], "scale": [1.6, 1.2, 1.2],
                          "color": [0.95, 0.85, 0.7], "onEnd": True})
            items.append({"name": "Roof", "shape": "Box", "position": [r2(x), 0.9, r2(z)], "rotation": [0, 0, 45],
                          "scale": [0.9, 0.9, 1.3], "color": [0.8, 0.3, 0.25], "onEnd": True})
        else:
            items.append({"name": "Tower", "shape": "Cylinder", "position": [r2(x), 0.5, r2(z)], "scale": [0.8, 2.0, 0.8],
                          "color": [0.85, 0.85, 0.9], "onEnd": True})
            items.append({"name": "Flag", "shape": "Box", "position": [r2(x + 0.3), 1.8, r2(z)], "scale": [0.6, 0.35, 0.05],
                          "color": [0.95, 0.4, 0.2], "onEnd": True})
    # Every level ends with a ride along its solved line: the tram or the boat
    # the level names, else the tram on blue, the boat on a river, the cart on
    # a yellow path. It rides on the lines where they stay, on the bases where
    # only the lines go, and where both go it waits for the bases to sink and
    # rides the line left drawn on the ground.
    move = extras.get("move")
    colour = {"tram": "B", "boat": "R"}.get(move) or ("B" if "B" in palette else ("R" if "R" in palette else "Y"))
    vehicle, scale, tint = VEHICLES[colour]
    bare = hide_conn and hide_base
    height = -0.5 + scale[1] / 2 + (0.0 if bare else (1.0 if hide_conn else 1.1))
    start = (r2(x0 - 1.5), r2(-0.5 + scale[1] / 2), r2(z0 - 0.5))
    items.append({"name": vehicle, "shape": "RoundedBox", "position": list(start), "scale": scale, "color": tint})
    route = route_of(sides, rows, colour)
    for leg in ride(route, start, height, 2.2 if bare else 0.3):
        moves.append(dict({"object": vehicle}, **leg))
    if bare:
        items += trail(route, colour)
    return items, moves


def make_level(index, design):
    name, rows, cols, palette, density, seed, extras = design
    rng = random.Random(seed * 7919 + 1)
    order = None
    if extras.get("snake"):
        sides, order = snake_layout(rows, cols)
    elif extras.get("closed"):
        sides = loop_layout(rows, cols, palette, rng)
    else:
        sides = random_layout(rows, cols, palette, density, rng, extras.get("cross", False))
    blocks = []
    cells = [(r, c) for r in range(rows) for c in range(cols)]
    if order:
        # Registered from the road's middle outwards: a break near one end
        # has to travel back towards the middle, one block a sweep of the check.
        mid = len(order) // 2
        cells = [order[mid]]
        for k in range(1, len(order)):
            for i in (mid - k, mid + k):
                if 0 <= i < len(order):
                    cells.append(order[i])
    pond = extras.get("pond")
    for n, (r, c) in enumerate(cells):
        s = sides[(r, c)]
        lines, connectors, stations = block_pieces(s)
        if pond == (r, c):
            pond_pieces(lines, connectors)
        colours = [v for v in s.values()]
        base = BASES[max(sorted(set(colours)), key=colours.count)] if colours else "grass"
        if pond == (r, c):
            base = "water"
        block = {"name": "b%d" % n, "position": [c * GRID, 0, (rows - 1 - r) * GRID], "group": r,
                 "base": base, "lines": lines, "connectors": connectors}
        if stations:
            block["stations"] = stations
        blocks.append(block)
    hide_conn, hide_base = END_FLAGS[index % 4]
    extent = max(rows, cols) * GRID / 2
    scenery, moves = scenery_for(name, rows, cols, extras, rng, sides, palette, hide_conn, hide_base)
    scenery += lamps_for(blocks)
    level = {
        "name": name,
        "grid": GRID,
        "hint": HINTS.get(name, "Swap blocks until every line joins up"),
        "camera": r2(extent * 1.12 + 0.4),
        "settings": {"AutoMix": True, "OnEndHideConn": hide_conn, "OnEndHideBase": hide_base,
                     "OnEndZoomOut": index % 3 != 2, "PreviewRadius": r2(extent * 1.5 + 1.5)},
        "blocks": blocks,
        "scenery": scenery,
    }
    if moves:
        level["onEndMove"] = moves
    return level


def dump(level):
    """One line per block, scenery item and end move: short files that still read by eye."""
    compact = lambda v: json.dumps(v, separators=(", ", ": "))
    out = []
    for key, value in level.items():
        if isinstance(value, list) and value and isinstance(value[0], dict):
            items = ",\n    ".join(compact(v) for v in value)
            out.append('  "%s": [\n    %s\n  ]' % (key, items))
        else:
            out.append('  "%s": %s' % (key, compact(value)))
    return "{\n" + ",\n".join(out) + "\n}\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets", "pathpuzzle"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for index, design in enumerate(LEVELS):
        level = make_level(index, design)
        with open(os.path.join(args.out, design[0] + ".json"), "w") as f:
            f.write(dump(level))


if __name__ == "__main__":
    main()
