# Writes the routes of the route table (content/routes/routes.json) as the game scene takes them:
# each route's scene routeNN.json (but for a route whose row names a scene made by hand, as
# route01.json is), the cargo handling's item lists of every route (cargo_lists.json, template
# "Cargo") and the game's wiring of the routes (route_wiring.json: templates "Routes", every
# route's group, and "Controller", the game controller wired to each route's objects).
# Run: python3 content/routes/make_routes.py
# The test suite runs it with --check, which writes nothing and fails when a committed file
# differs from what this script writes. A hand-made route's item names follow the same scheme,
# so that the lists written here name them; its signs are read from its file.
#
# Every route has its own frame (a group at its own x, ROUTE_SPACING on from the previous one's)
# and in it its own yard: the start line at x 6, the yard (loading area, flat at y 0) behind it up
# to a wall, the cargo in a row on the ground there: the first towed gun within the truck's reach,
# then what the crane lifts, then the other guns. The road runs to the end line, then the flat
# unloading area up to a wall. The terrain comes from each route's profile, levelled at its STOP
# signs and traffic lights so that a truck can stand there, and laid out left to right (the loader
# turns it for Box2D's one-sided chains). The yard's scenery (pictures only) is the template its
# row names in yard_props.json. The game moves the vehicles into the chosen route's yard.
import json, math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE_FILE = os.path.join(HERE, "routes.json")

def read_commented(path):
    """A JSON file whose comments stand on lines of their own (the content files' style)."""
    with open(path, encoding="utf-8") as f:
        return json.loads("\n".join("" if line.lstrip().startswith("//") else line for line in f))

def table_error(place, why):
    print("%s: %s: %s" % (TABLE_FILE, place, why), file=sys.stderr)
    sys.exit(1)

CATEGORIES = ["General", "Ammo", "Water", "Fuel", "Vehicles", "Personnel", "Artillery"]
TABLE = read_commented(TABLE_FILE)
ROWS = TABLE["routes"]
ROUTE_NUMBERS = list(range(1, len(ROWS) + 1))
def row(route): return ROWS[route - 1]

# Available pounds per route and category slot (0 General, 1 Ammo, 2 Water, 3 Fuel, 4 Vehicles,
# 5 Personnel, 6 Artillery); 0: not carried.
AVAILABLE = {r: [row(r)["pounds"].get(name, 0) for name in CATEGORIES] for r in ROUTE_NUMBERS}
MAX_ITEMS = 32
# Per category: item name prefix, template, pounds of one item as the template has it, width
# (along the row) and height of its box, and the info text ("{lbs}" is the item's pounds).
KINDS = {0: ("Gen", "Crate", 500, 0.6, 0.6, "General cargo: rations and spares, {lbs} lbs"),
         1: ("Amm", "AmmoBox", 400, 0.6, 0.4, "Ammunition: small-arms rounds, {lbs} lbs"),
         2: ("Wat", "WaterCan", 250, 0.4, 0.6, "Water: drinking water in cans, {lbs} lbs"),
         3: ("Ful", "FuelCan", 250, 0.4, 0.6, "Fuel: petrol in jerrycans, {lbs} lbs"),
         5: ("Prs", "Soldier", 200, 0.45, 1.7, "Personnel: an infantryman with his kit, {lbs} lbs"),
         6: ("Art", "TowedGun", 1000, 1.4, 0.3, "Artillery: a light field gun, {lbs} lbs")}
GAP = 0.2          # between items in the yard's row
FIRST_ITEM_X = -7  # the first item's centre (a gun's: GUN_X)
GUN_X = -3.1       # the first gun, within reach of the trucks' coupling point at x -2.55, clear of the trailers and the rear wheels
START_X = 6
# Where each route's own frame stands in the world: its yard, start line and road lie at these x
# further on than route 1's (which is at the origin, where the scene places the vehicles). Only
# the chosen route's group is active, so the roads may run past one another's yards.
ROUTE_SPACING = 500
def origin(route): return (route - 1) * ROUTE_SPACING

def items_of(route):
    """The items of a route per category: (category, name, template, pounds, width, height, text)."""
    out = []
    for c, amount in enumerate(AVAILABLE[route]):
        if amount < 1: continue
        if c not in KINDS:
            table_error("$.routes[%d].pounds.%s" % (route - 1, CATEGORIES[c]),
                        "make_routes.py has no item for this category (KINDS)")
        prefix, template, lbs, w, h, text = KINDS[c]
        n = math.ceil(amount / lbs)
        if n > MAX_ITEMS:
            # Heavier items of the same kind: whole 50 lbs each, enough in 32 items.
            lbs = math.ceil(amount / MAX_ITEMS / 50) * 50
            n = math.ceil(amount / lbs)
        for j in range(n):
            out.append((c, "%s%02d" % (prefix, j), template, lbs, w, h, text.format(lbs=lbs)))
    return out

def yard_layout(route):
    """Each item's place: the first gun within reach of the coupling point, then the items for the
    crane in one row (the nearest at FIRST_ITEM_X), the other guns behind them."""
    placed, x = [], FIRST_ITEM_X
    items = items_of(route)
    guns = [i for i in items if i[0] == 6]
    rest = [i for i in items if i[0] != 6]
    if guns: placed.append((guns[0], GUN_X, 0.5))
    for it in rest:
        w = it[4]
        placed.append((it, x - w / 2 + 0.3, it[5] / 2))
        x -= w + GAP
    for it in guns[1:]:
        placed.append((it, x - 0.7, 0.5))
        x -= 1.4 + 2 * GAP
    return placed, x - 3

# ---- Terrain profiles: height of the road at x (before levelling at the signs) ---------------

def hills(x, amp, wl, phase=0.0):
    return amp * math.sin(2 * math.pi * x / wl + phase)

def bumps(x, amp, step, seed):
    # A repeatable rough surface: a hash of the 5 m cell.
    k = int(math.floor(x / step))
    v = math.sin(k * 12.9898 + seed * 78.233) * 43758.5453
    return amp * (2 * (v - math.floor(v)) - 1)

def ramp(x, a, b, height):
    """0 before a, height after b, a straight slope between."""
    if x <= a: return 0.0
    if x >= b: return height
    return height * (x - a) / (b - a)

def kerb(x, at, length, height):
    """A raised stretch (a quay's or a pavement's kerb): up at `at`, down `length` further."""
    return ramp(x, at, at + 1, height) - ramp(x, at + length, at + length + 1, height)

def hump(x, at, half, height):
    """A smooth heap (rubble, a dune) of that height, `half` metres each side of `at`."""
    d = abs(x - at)
    return height * (1 + math.cos(math.pi * d / half)) / 2 if d < half else 0.0

def profile2(x):  # Hawthorn - Portland: English lanes over the downs, then the dock quays' kerbs
    y = hills(x, 2.0, 170) + hills(x, 0.7, 61, 1.0) + hills(x, 1.5, 430, 2.0)
    if x > 3100: y = y * max(0.0, (3200 - x) / 100)
    for k in (3250, 3400, 3550):
        y += kerb(x, k, 70, 0.25)
    return y

def profile3(x):  # Portland docks: quays, ramps up to the loading deck of LST-332, rail crossings
    y = 0.0
    for a, b, c, d, hgt in ((150, 190, 420, 470, 3.0), (700, 760, 980, 1040, 4.5), (1200, 1230, 1380, 1410, 2.0),
                            (1600, 1660, 1900, 1960, 3.5), (2150, 2180, 2330, 2360, 1.5), (2520, 2580, 2760, 2820, 5.0)):
        y += ramp(x, a, b, hgt) - ramp(x, c, d, hgt)
    for rail in (300, 560, 870, 1120, 1500, 1780, 2060, 2250, 2450, 2880):
        y += 0.1 if abs(x - rail) < 1.5 else 0.0
    return y

def profile4(x):  # Utah beach - Saint-Lo: the beach exit's climb through the dunes, then the bocage
    y = ramp(x, 120, 180, 8.0)  # the exit off the beach: 13 %
    if 180 < x < 700: y += hills(x - 180, 1.4, 45)
    if x >= 700: y += hills(x - 700, 3.0, 210)
    if x >= 1900: y += hills(x - 1900, 1.2, 120)  # the sunken lanes between the hedgerows
    return y

def profile5(x):  # The Red Ball highway: long smooth grades
    return hills(x, 6.0, 900) + hills(x, 2.0, 260, 0.5) + hills(x, 4.0, 1700, 1.0)

def profile6(x):  # Stage two: rough, damaged roads, shell craters, rougher the nearer the front
    rough = 0.12 + 0.08 * min(1.0, x / 3600)
    y = hills(x, 3.0, 300) + bumps(x, rough, 5, 6)
    for c in range(180, 3700, 137):
        y -= hump(x, c, 5, 0.7)
    return y

def profile7(x):  # The streets of Paris: kerbs, cobbles, rubble
    y = bumps(x, 0.04, 2.5, 7)
    for k in (200, 450, 800, 1100, 1480, 1830, 2280, 2650):
        y += kerb(x, k, 60, 0.15)
    for r in (620, 960, 1380, 1720, 2080, 2500, 2800):
        y += hump(x, r, 12, 0.6)
    return y

# The road profiles a row's "terrain" names.
PROFILES = {"lanes_and_quays": profile2, "docks": profile3, "beach_exit": profile4, "highway": profile5,
            "shelled_roads": profile6, "city_streets": profile7}

# A row's "terrain" may instead give its profile as terms that add up, each kind a list of its
# arguments: "hills": [[height, wavelength], [height, wavelength, phase]], "bumps": [[height,
# cell, seed]], "ramps": [[from, to, height]], "kerbs": [[at, length, height]], "humps": [[at,
# half width, height]] (a negative height digs a crater).
TERMS = {"hills": (hills, (2, 3)), "bumps": (bumps, (3,)), "ramps": (ramp, (3,)), "kerbs": (kerb, (3,)),
         "humps": (hump, (3,))}

def terrain(route, ground):
    """The profile a row's "terrain" names or writes out as terms."""
    place = "$.routes[%d].terrain" % (route - 1)
    if isinstance(ground, str):
        if ground not in PROFILES:
            table_error(place, "no profile '%s' (make_routes.py has %s)" % (ground, ", ".join(sorted(PROFILES))))
        return PROFILES[ground]
    if not isinstance(ground, dict) or not ground:
        table_error(place, "expected a profile's name or its terms, as {\"hills\": [[2, 170]]}")
    terms = []
    for kind, items in ground.items():
        if kind not in TERMS: table_error(place + "." + kind, "no kind of term '%s' (%s)" % (kind, ", ".join(TERMS)))
        fn, sizes = TERMS[kind]
        if not isinstance(items, list): table_error(place + "." + kind, "expected a list of terms")
        for i, args in enumerate(items):
            if (not isinstance(args, list) or len(args) not in sizes
                    or not all(isinstance(a, (int, float)) and not isinstance(a, bool) for a in args)):
                table_error("%s.%s[%d]" % (place, kind, i), "expected %s numbers" % " or ".join(map(str, sizes)))
            terms.append((fn, args))
    return lambda x: sum(fn(x, *args) for fn, args in terms)

def yard_templates():
    return read_commented(os.path.join(HERE, "yard_props.json"))["templates"]

def generated_route(route):
    """A row make_routes.py writes the scene of: (profile, end line, road signs (x, kind: STOP,
    TLIGHT or a plain sign's picture), backdrop template, yard template)."""
    r = row(route)
    place = "$.routes[%d]" % (route - 1)
    for key in ("terrain", "end", "signs", "backdrop", "yard"):
        if key not in r: table_error(place, "a route without \"scene\" needs \"%s\"" % key)
    if r["yard"] not in yard_templates():
        table_error(place + ".yard", "no template %s in yard_props.json" % r["yard"])
    for i, (x, kind) in enumerate(r["signs"]):
        if not 6 < x < r["end"]:
            table_error("%s.signs[%d]" % (place, i), "a sign stands between the start line (6) and the end line (%s)" % r["end"])
    return terrain(route, r["terrain"]), r["end"], [tuple(s) for s in r["signs"]], r["backdrop"], r["yard"]

# Per generated route (no "scene" of its own): profile, end line, signs, backdrop, yard.
ROUTES = {r: generated_route(r) for r in ROUTE_NUMBERS if "scene" not in row(r)}
LEVEL_NEAR, LEVEL_FAR = 20.0, 45.0  # flat within 20 m of a stop, blended back to the profile by 45 m
STEP = 5.0
BLEND = 150.0

def smooth(t): return t * t * (3 - 2 * t)

def road(route):
    prof, end, signs, _, _ = ROUTES[route]
    stops = [s for s, kind in signs if kind in ("STOP", "TLIGHT")]
    def h(x):
        # Flat yard and unloading area.
        y = prof(x) * w_ends_at(x)
        for s in stops:
            d = abs(x - s)
            if d < LEVEL_FAR:
                w = smooth(max(0.0, (d - LEVEL_NEAR) / (LEVEL_FAR - LEVEL_NEAR)))
                y = prof(s) * w_ends_at(s) + (y - prof(s) * w_ends_at(s)) * w
        return y
    def w_ends_at(x):
        # Flat yard and unloading area, the road's profile coming in over BLEND metres.
        return smooth(min(1.0, max(0.0, (x - 40) / BLEND))) * smooth(min(1.0, max(0.0, (end - 40 - x) / BLEND)))
    return h

def backdrop_rows():
    """The backdrop's rows (backdrop.json): name, position and parallax factor of each."""
    with open(os.path.join(HERE, "..", "backdrop.json"), encoding="utf-8") as f:
        text = "\n".join(line.split("//")[0] if line.lstrip().startswith("//") else line for line in f)
    rows = json.loads(text)["templates"]["Backdrop"]["children"]
    return [(r["name"], r["position"], next(c["parallaxEffect"] for c in r["components"] if "parallaxEffect" in c)) for r in rows]

def backdrop(route, template):
    """The route's backdrop: a row shifts by its factor times the truck's x, so in a frame at x X each
    row stands its factor times X further back, to be where route 1's row is when the truck is."""
    o = {"template": template}
    x = origin(route)
    if x: o["overrides"] = {"%s.position" % name: [r3(-f * x)] + pos[1:] for name, pos, f in backdrop_rows()}
    return o

def r3(v):
    v = round(v, 3)
    return 0 if v == 0 else (int(v) if v == int(v) else v)

def route_file(route):
    prof, end, signs, backdrop_name, yard = ROUTES[route]
    h = road(route)
    placed, yard_end = yard_layout(route)
    wall = math.floor(min(yard_end, -90) / 10) * 10
    pts = [wall - 20, 8, wall - 6, 8, wall - 4, 4, wall, 0]
    pts += [40, 0]
    x = 40 + STEP
    while x < end + 200:
        pts += [r3(x), r3(h(x))]
        x += STEP
    pts += [end + 200, 0, end + 204, 4, end + 206, 8, end + 220, 8]
    sign_objs = []
    for i, (sx, kind) in enumerate(signs):
        gy = h(sx)
        if kind == "STOP":
            o = {"name": "Sign%d" % i, "template": "StopSign", "position": [sx, r3(gy + 1.2)]}
        elif kind == "TLIGHT":
            o = {"name": "Sign%d" % i, "template": "TrafficLight", "position": [sx, r3(gy + 1.4)]}
        else:
            o = {"name": "Sign%d" % i, "template": "RoadSign", "position": [sx, r3(gy + 1.2)]}
        sign_objs.append(o)
    items = []
    for (c, name, template, lbs, w, hgt, text), ix, iy in placed:
        o = {"name": name, "template": template, "position": [r3(ix), r3(iy)]}
        base = KINDS[c][2]
        ov = {}
        if lbs != base: ov["RigidBody.mass"] = round(lbs * 0.14, 4)
        if text != KINDS[c][5].format(lbs=base): ov["TextLabel.text"] = text
        if ov: o["overrides"] = ov
        items.append(o)
    lines = []
    lines.append('// Route %d: written by make_routes.py (edit that, not this). In its own frame at x %d: start line at' % (route, origin(route)))
    lines.append('// x %d, end line at x %d; the yard from the wall at x %d, the unloading area beyond the end line up' % (START_X, end, wall))
    lines.append('// to a wall at %d.' % (end + 200))
    lines.append('{"version": 1, "include": ["signs.json", "yard_props.json", "../cargo/cargo.json", "../backdrop.json"], "layers": ["Terrain", "Cargo"],')
    lines.append(' "templates": {"Route%02d": {"name": "Route%02d", "position": [%d, 0], "children": [' % (route, route, origin(route)))
    lines.append('  %s,' % json.dumps(backdrop(route, backdrop_name)))
    lines.append('  {"name": "Start", "position": [%d, 0]},' % START_X)
    lines.append('  {"name": "End", "position": [%d, 0]},' % end)
    lines.append('  {"name": "Road", "layer": "Terrain", "components": [{"type": "TerrainCollider", "friction": 1.0, "points": [')
    chunks = []
    for i in range(0, len(pts), 16):
        chunks.append("    " + ", ".join(json.dumps(p) for p in pts[i:i + 16]))
    lines.append(",\n".join(chunks) + "]}]},")
    lines.append('  {"name": "Signs", "children": [')
    lines.append(",\n".join("    " + json.dumps(o) for o in sign_objs) + "]},")
    lines.append('  {"template": "%s"},' % yard)
    lines.append('  {"name": "Yard", "children": [')
    lines.append(",\n".join("    " + json.dumps(o) for o in items) + "]}]}}}")
    return "\n".join(lines) + "\n"

def cargo_lists():
    comp = {"type": "LoadUnload"}
    for route in ROUTE_NUMBERS:
        per = {}
        for c, name, *_ in items_of(route):
            per.setdefault(c, []).append("/Routes/Route%02d/Yard/%s" % (route, name))
        for c in sorted(per):
            comp["LVL%02dCargo%d" % (route, c)] = per[c]
    lines = ['// The cargo handling with every route\'s item lists (item j of a list is bit j of its delivered',
             '// word): written by make_routes.py (edit that, not this). A scene instantiates it as its',
             '// object "Cargo" and sets the crane panel\'s fields by overrides.',
             '{"version": 1, "templates": {"Cargo": {"name": "Cargo", "components": [{"type": "LoadUnload",']
    keys = [k for k in comp if k != "type"]
    body = []
    for k in keys:
        body.append('  %s: %s' % (json.dumps(k), json.dumps(comp[k])))
    lines.append(",\n".join(body) + "}]}}}")
    return "\n".join(lines) + "\n"

def scene_file(route):
    """The file holding a route's group template RouteNN: its own, or the one written here."""
    return row(route).get("scene", "route%02d.json" % route)

def hand_made_signs(route):
    """The sign objects of a hand-made route's group, in its file's order."""
    name = "Route%02d" % route
    group = read_commented(os.path.join(HERE, scene_file(route)))["templates"][name]
    signs = next((c for c in group["children"] if c.get("name") == "Signs"), None)
    if signs is None: table_error("$.routes[%d].scene" % (route - 1), "%s has no group Signs in %s" % (scene_file(route), name))
    return [s["name"] for s in signs["children"]]

def route_wiring():
    """The routes as the game scene takes them: every route's group (the first shown) under
    "Routes", and the game controller (template GameController of game.json) wired to each
    route's start and end markers, backdrop group, road signs, map button and route-menu object."""
    group = lambda r: "/Routes/Route%02d" % r
    signs = {}
    for r in ROUTE_NUMBERS:
        names = hand_made_signs(r) if "scene" in row(r) else ["Sign%d" % i for i in range(len(ROUTES[r][2]))]
        signs[r] = [group(r) + "/Signs/" + n for n in names]
    over = {"GameCtl.LVLStartPosGOArray": [group(r) + "/Start" for r in ROUTE_NUMBERS],
            "GameCtl.LVLEndPosGOArray": [group(r) + "/End" for r in ROUTE_NUMBERS],
            "GameCtl.LVLBackgrnds": [group(r) for r in ROUTE_NUMBERS]}
    for r in ROUTE_NUMBERS: over["GameCtl.LVLRoadSigns%dGO" % r] = signs[r]
    for r in ROUTE_NUMBERS: over["GameCtl.Route%02dBtn" % r] = "/Menus/M01/RouteMap/Route%02dBtn" % r
    for r in ROUTE_NUMBERS: over["GameCtl.Route%02d" % r] = "/Menus/M02/Route%02d" % r
    includes = [scene_file(r) for r in ROUTE_NUMBERS] + ["cargo_lists.json"]
    children = [{"template": "Route%02d" % r} if r == 1 else {"template": "Route%02d" % r, "active": False}
                for r in ROUTE_NUMBERS]
    lines = ['// Every route of the route table as the game scene takes them: written by make_routes.py from',
             '// routes.json (edit that, not this). Template "Routes": each route\'s group, route 1\'s shown (behind',
             '// the menus at start-up). Template "Controller": the game controller of game.json (template',
             '// GameController) wired to each route\'s start and end markers, its group (the backdrop the drive',
             '// shows), its road signs in order, its button on the route map and its object in the route menu.',
             '{"version": 1, "include": %s,' % json.dumps(includes),
             ' "templates": {',
             '  "Routes": {"name": "Routes", "children": [',
             ",\n".join("    " + json.dumps(c) for c in children) + "]},",
             '  "Controller": {"name": "Controller", "template": "GameController", "overrides": {']
    lines.append(",\n".join("    %s: %s" % (json.dumps(k), json.dumps(v, ensure_ascii=False)) for k, v in over.items()) + "}}}}")
    return "\n".join(lines) + "\n"

CHECK = "--check" in sys.argv[1:]

def main():
    files = {"route%02d.json" % r: route_file(r) for r in ROUTES}
    files["cargo_lists.json"] = cargo_lists()
    files["route_wiring.json"] = route_wiring()
    stale = []
    for name, text in files.items():
        path = os.path.join(HERE, name)
        if CHECK:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text: stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for path in stale:
        print(path + ": differs from what make_routes.py writes; run python3 content/routes/make_routes.py", file=sys.stderr)
    sys.exit(1 if stale else 0)

if __name__ == "__main__":
    main()
