# Writes the menu screens (content/menus/*.json): the route map M01 (with the driving school's
# button and its offer to a new player), the route menu M02, the truck garage M03, the trailer
# garage M04, the trip-finished menu M08, the drive screen (pause and coupling buttons, the
# loading screen with the crane panel, the unloading panel), the pause menu, and the school's door.
# Run: python3 content/menus/make_menus.py
# The test suite runs it with --check, which writes nothing and fails when a committed file
# differs from what this script writes.
#
# Each screen file holds one template; menus.json includes them all and holds the template
# "Menus" that a game scene instantiates as its object "Menus" (on the UI layer). The buttons
# call the game controller on the scene's object "Controller" and the cargo handling on its object
# "Cargo"; their fields name the objects below (docs/menus.md lists them).
#
# UI units: a 1280 x 720 canvas, origin at its centre, y up; everything stays within it, so it
# fits a tall phone too. Panels carry a UiAnchor so they keep to the screen's edges.
import json, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))

def read_commented(path):
    """A JSON file whose comments stand on lines of their own (the content files' style)."""
    with open(path, encoding="utf-8") as f:
        return json.loads("\n".join("" if line.lstrip().startswith("//") else line for line in f))

# The routes (content/routes/routes.json): their places, buttons and names on the map and in the
# route menu come from the table, one row a route.
ROUTE_TABLE = read_commented(os.path.join(HERE, "..", "routes", "routes.json"))
CTL = "/Controller.GameCtl"
# The cargo handling (crane, coupling, unloading): the scene's object "Cargo" with its LoadUnload.
CARGO = "/Cargo.LoadUnload"
# The settings screen's controller (SettingsMenu) on the menus' object "Settings".
SETTINGS = "/Menus/Settings.SettingsMenu"

PAPER = [0.94, 0.91, 0.80]
INK = [0.10, 0.10, 0.09]
PANEL = [0.13, 0.14, 0.11, 0.88]
PANEL_LIGHT = [0.24, 0.27, 0.15, 0.92]
OLIVE = [0.48, 0.51, 0.31]
BRASS = [0.78, 0.64, 0.30]
LINE = 1.17  # DejaVu Sans line step per font size

# A backdrop or dimming fill that covers the whole window at any shape: the canvas is 1280 x 720
# units fitted inside the window, so a wide window shows more width (2275 units at 32:9) and a
# tall phone more height (2773 units at 1080 x 2340).
COVER = (4000, 4000)

def r2(v): return round(v, 2)

# The compact layout (UiCompact, UiLayoutOnly: screens under 1280 x 720 points, phones): the same
# canvas, drawn as small as 0.54 points a unit (a phone 390 points high), so there its text is at
# least 23 units high (12.5 points), a caption 21, and what a finger presses at least 82 units
# (44 points) a side. Everything stays within the 1280 x 720 middle of the canvas, or keeps to
# an edge.
PHONE_TEXT = 23
PHONE_CAPTION = 21
PHONE_TOUCH = 82

def compact(o, position=(0, 0), scale=1.0, anchor=None, text=1.0, top=False):
    """Places o in the compact layout: on the screen, measured from anchor; without an anchor,
    moved by position (units of the frame it stands in) and scaled from where it would stand.
    text: its text drawn that much larger again; top: drawn over all other UI."""
    sc = [scale, scale] if isinstance(scale, (int, float)) else list(scale)
    c = {"type": "UiCompact", "position": [r2(position[0]), r2(position[1])], "scale": [r2(sc[0]), r2(sc[1])]}
    if anchor is None: c["relative"] = True
    else: c["anchor"] = list(anchor)
    if text != 1.0: c["textScale"] = r2(text)
    if top: c["onTop"] = True
    o.setdefault("components", []).append(c)
    return o

def only(o, layout):
    """Shows o in one layout only ("wide" or "compact")."""
    o.setdefault("components", []).append({"type": "UiLayoutOnly", "layout": layout})
    return o

def obj(name, pos=(0, 0), comps=(), children=(), active=True, scale=None, anchor=None):
    o = {"name": name, "layer": "UI", "position": [r2(pos[0]), r2(pos[1])]}
    if scale: o["scale"] = [scale, scale]
    cs = list(comps)
    if anchor is not None: cs.insert(0, {"type": "UiAnchor", "anchor": list(anchor)})
    if cs: o["components"] = cs
    if children: o["children"] = list(children)
    if not active: o["active"] = False
    return o

def text(name, pos, value, size=20, align="left", color=PAPER, width=0, caption=False, **kw):
    c = {"type": "TextLabel", "text": value, "fontSize": size, "align": align, "color": color}
    if width: c["width"] = width
    if caption: c["caption"] = True
    return obj(name, pos, [c], **kw)

def fill(name, pos, size, color, image="", **kw):
    return obj(name, pos, [{"type": "Sprite", "image": image, "size": list(size), "color": color}], **kw)

def binding(op):
    """An operation of the controller ("MenuShowMap") or of another component (target, op)."""
    target, op = op if isinstance(op, tuple) else (CTL, op)
    return {"target": target, "op": op}

def button(name, pos, size, label, ops, font=22, color=(1, 1, 1, 1), shortcuts=None, **kw):
    """A button; shortcuts: the keyboard's ways to click it ("cancel" is Escape, an action's name
    its keys during a drive: src/platform/ui/MenuKeys.h)."""
    b = {"type": "Button", "size": list(size), "color": list(color), "onClick": [binding(op) for op in ops]}
    if shortcuts: b["shortcuts"] = shortcuts
    return obj(name, pos, [b, {"type": "TextLabel", "text": label, "fontSize": font, "align": "center", "color": PAPER}],
               **kw)

def bar(name, pos, size):
    return obj(name, pos, [{"type": "Slider", "size": list(size), "minValue": 0, "maxValue": 100,
                            "interactable": False}])

# ---- M01: the route map -------------------------------------------------------------------

# Where the map picture lies (UI units) and how geography maps onto it: keep in step with
# routeMap() in src/scenery/ArtBank.cpp (longitude -5.8 .. 3.2, latitude 48.0 .. 52.4).
MAP_SIZE = (1100, 837)
MAP_POS = (-364, 19)  # the routes' middle at (-210, 0), left of the panel
LON0, LON1, LAT0, LAT1 = -5.8, 3.2, 48.0, 52.4

def on_map(lon, lat):
    return ((lon - LON0) / (LON1 - LON0) * MAP_SIZE[0] - MAP_SIZE[0] / 2,
            (lat - LAT0) / (LAT1 - LAT0) * MAP_SIZE[1] - MAP_SIZE[1] / 2)

# The towns on the map, by name: longitude and latitude.
PLACES = {name: tuple(at) for name, at in ROUTE_TABLE["places"].items()}
# Each route's places, from and to.
ROUTES = [(r["from"], r["to"]) for r in ROUTE_TABLE["routes"]]
# Where each route's button sits, as a nudge from the middle of its road (route 3 loads ships
# in Portland's docks: its button stands out to sea).
NUDGE = [tuple(r.get("mapButton", (0, 0))) for r in ROUTE_TABLE["routes"]]
# Compact: the map's scale, and how much its route buttons and town names grow on it (names 21
# units high, a caption's least).
MAP_SCALE = 1.1
MAP_GROW = round(PHONE_CAPTION / 13 / MAP_SCALE + 0.005, 2)

def route_map():
    buttons = []
    for i, (a, b) in enumerate(ROUTES):
        pa, pb = on_map(*PLACES[a]), on_map(*PLACES[b])
        x, y = (pa[0] + pb[0]) / 2 + NUDGE[i][0], (pa[1] + pb[1]) / 2 + NUDGE[i][1]
        n = i + 1
        # Compact: the map is drawn smaller than its buttons and names need, which grow in place.
        buttons.append(compact(obj("Route%02dBtn" % n, (x, y), [
            {"type": "Button", "size": [38, 38], "onClick": [{"target": CTL, "op": "M01_MainMenuRoute%02dBtn" % n}]},
            {"type": "Sprite", "image": "route_button", "size": [38, 38]}],
            children=[text("Number", (0, 0), "<b>%d</b>" % n, 20, "center", INK)]), scale=MAP_GROW))
    # Town names beside their dots (Paris above Versailles, which lies just west of it).
    lift = {"Paris": 26}
    towns = [compact(text("Town" + str(k), (on_map(*p)[0] + 9, on_map(*p)[1] - 12 + lift.get(name, 0)),
                          "<b>" + name + "</b>", 13, "left", INK, caption=True), scale=MAP_GROW)
             for k, (name, p) in enumerate(PLACES.items())]
    pan = [button("Map" + d, pos, (44, 44), glyph, ["MainMap" + d] * 40, 22)
           for d, pos, glyph in (("Up", (80, 140), "▲"), ("Down", (80, 40), "▼"),
                                 ("Left", (30, 90), "◀"), ("Right", (130, 90), "▶"))]
    # Compact: the panel a little wider, its text larger, the caption and the button lower.
    panel = compact(obj("Panel", (-215, 0), anchor=(1, 0), children=[
        compact(fill("Back", (0, 0), (410, 700), PANEL), scale=(580 / 410, 1.0)),
        compact(text("Text1", (-190, 316), "", 19, width=380), (-80, 14), (1.4, 1.25)),
        compact(text("Text2", (-80, 316), "", 19), (-50, 14), 1.25),
        compact(text("ProgressCaption", (-190, -210), "Cargo delivered", 19), (-80, 90), 1.25),
        compact(bar("RouteProgress", (-40, -245), (300, 20)), (-5, 85), (1.5, 1.3)),
        compact(text("Text3", (190, -245), "", 19, "right"), (80, 85), 1.25),
        compact(button("RouteMenuBtn", (0, -305), (300, 54), "Route briefing", ["MenuShowRoute"], 22, OLIVE + [1],
                       "default"),
                (0, 30), 1.6, text=0.8),
    ]), (-290, 0), anchor=(1, 0))
    # Compact: the whole map smaller and to the left of the wider panel, so that all seven routes
    # stay in sight; the pan buttons for a thumb.
    return compact(obj("M01", children=[
        fill("Sea", (0, 0), COVER, [0.40, 0.55, 0.66, 1]),
        obj("RouteMap", MAP_POS, [{"type": "Sprite", "image": "route_map", "size": list(MAP_SIZE)}],
            children=towns + buttons),
        compact(obj("Pan", (0, 0), anchor=(-1, -1), children=pan), anchor=(-1, -1), scale=1.6),
        compact(obj("Title", (0, 0), anchor=(-1, 1), children=[
            fill("Plate", (250, -34), (480, 48), PANEL),
            text("Text", (24, -34), "<b>Supply Lines</b> - choose a route", 26, "left")]), anchor=(-1, 1)),
        panel,
        school_button(),
        school_offer()]), (-19, -40), MAP_SCALE, anchor=(0, 0))

# ---- The driving school's door (the school itself: content/school) -------------------------

SCHOOL = "/Menus/School.SchoolOffer"

def school_button():
    # In the side panel, above the route's progress: the school, and how far the player has come
    # in it (clear of the route buttons on the map).
    # Compact: the panel's route text runs long there, so the school's door stands at the top of
    # the map, right of the title, its texts larger.
    return compact(obj("School", (-215, 0), anchor=(1, 0), children=[
        compact(button("SchoolBtn", (0, -128), (300, 46), "Driving school", [(SCHOOL, "OpenSchool")], 21,
                       OLIVE + [1]), (0, 128), (1.0, 1.6), text=0.8),
        compact(text("Note", (0, -166), "", 15, "center", BRASS + [1]), (0, 100), 1.5),
        compact(text("Error", (-190, -190), "", 14, "left", [0.96, 0.45, 0.32, 1], width=380), (0, 98), 1.5)]),
        (700, -50), anchor=(-1, 1))

def school_offer():
    """Over the map on a new player's first start: the school, or straight to route 1. Compact: the
    panel taller, its texts larger and its buttons for a thumb."""
    tall = 1.45
    return obj("SchoolOffer", children=[
        # Takes the touches meant for the map below while the offer stands (under the dimmed
        # backdrop, which keeps it and the map from the keyboard's focus).
        obj("Pane", comps=[{"type": "Button", "size": list(COVER), "color": [0, 0, 0, 0]}]),
        fill("Dim", (0, 0), COVER, [0, 0, 0, 0.6]),
        compact(fill("Back", (0, 10), (660, 340), PANEL), (0, 0), (1.0, tall)),
        compact(text("Title", (0, 145), "<b>New to the trucks?</b>", 30, "center"), (0, 60)),
        compact(text("Text", (-300, 92), "The driving school teaches the truck in six short lessons on a practice "
                     "ground of its own: starting the engine, moving off, the gears, STOP signs and red lights, the "
                     "crane and the guns, the low range. A few minutes, then route 1.", 19, width=600),
                (0, 70), text=1.3),
        compact(button("GoBtn", (-155, -80), (290, 58), "Go to the driving school", [(SCHOOL, "OpenSchool")], 20,
                       OLIVE + [1], "default"), (0, -70), (1.0, tall), text=1.1 / tall),
        compact(button("SkipBtn", (155, -80), (290, 58), "Skip: straight to route 1", [(SCHOOL, "SkipSchool")], 20,
                       PANEL_LIGHT, "cancel"), (0, -70), (1.0, tall), text=1.1 / tall),
        compact(text("Later", (0, -135), "The school stays on this map and in the pause menu.", 16, "center",
                     BRASS + [1]), (0, -90), text=1.35)],
        active=False)

def school_door():
    # Always active: the offer is made as the game starts.
    return obj("School", comps=[{"type": "SchoolOffer", "OfferPanel": "/Menus/M01/SchoolOffer",
                                 "ProgressText": "/Menus/M01/School/Note.TextLabel",
                                 "NoteText": "/Menus/M01/School/Error.TextLabel"}])


# ---- M02: the route menu ------------------------------------------------------------------

def route_menu():
    # Compact: every text 1.15 times larger (23 units), in the same two columns a little higher,
    # the buttons for a thumb.
    grow = PHONE_TEXT / 20
    details = [compact(obj("Route%02d" % n, (-330, 250), children=[
        fill("Plate", (0, 0), (540, 58), PANEL_LIGHT),
        text("Road", (0, 0), "<b>%s  →  %s</b>" % ROUTES[n - 1], 26, "center")], active=n == 1), (10, 40), grow)
        for n in range(1, len(ROUTES) + 1)]
    top, size = 190, 20
    step = size * LINE
    top2, step2 = 215, PHONE_TEXT * LINE  # the compact lines
    bars = []
    names = ["M02_01CrgGenProgBar", "M02_02CrgAmmProgBar", "M02_03CrgFulProgBar", "M02_04CrgWatProgBar",
             "M02_05CrgVehProgBar", "M02_06CrgPrsProgBar", "M02_07CrgArtProgBar", "M02_08CrgTotProgBar"]
    for k, name in enumerate(names):
        line = k + 1 if k < 7 else 9  # the caption list: "Cargo:", seven categories, a gap, "Total"
        bars.append(compact(bar(name, (290, top - line * step), (130, 14)),
                            (0, (top2 - line * step2) - (top - line * step)), (0.9, 1.3)))
    lines = (top2 - step2) - (top - step)
    return obj("M02", children=[
        fill("Back", (0, 0), COVER, [0.17, 0.18, 0.14, 1]),
        *details,
        compact(text("Text1", (-600, top), "", size, width=540), (-20, top2 - top), (1.0, grow)),
        compact(text("Text5", (-480, top), "", size), (-5, top2 - top), grow),
        compact(fill("CargoBack", (305, 10), (650, 420), PANEL_LIGHT), (-15, 60), (660 / 650, 330 / 420)),
        compact(text("Text2", (-10, top), "", size), (-15, top2 - top), grow),
        # Per cent and pounds begin with the first category, one line below "Cargo:".
        compact(text("Text3", (200, top - step), "", size, "right"), (0, lines), grow),
        *bars,
        compact(text("Text4", (625, top - step), "", size, "right"), (-20, lines), grow),
        compact(button("MapBtn", (-440, -300), (260, 54), "Back to the map", ["MenuShowMap"], 22, OLIVE + [1], "cancel"),
                (40, 20), 1.6, text=0.8),
        compact(button("TrucksBtn", (440, -300), (260, 54), "Choose a truck", ["MenuShowTrucks"], 22, OLIVE + [1], "default"),
                (-40, 20), 1.6, text=0.8),
    ], active=False)

# ---- M03 and M04: the garages -------------------------------------------------------------

def garage(menu, kind, classes, step, ops, locked_note):
    """A garage panel on the right: class list with its marker, model buttons, description,
    price, credits, buy / next, locked picture."""
    up, down, nxt, prv, buy = ops
    # The class list is scaled by 3, so the marker's step along its local y (the controller's
    # class step) is three times that on the screen.
    k = 3
    grow = PHONE_TEXT / 20
    # Compact: the panel a little wider and full height, every text 23 units, the buttons for a
    # thumb; the plot (truck garage) opens from a button of its own.
    thumb = PHONE_TOUCH / 44
    entries = [text("Class%d" % i, (8, -i * step), name, 20 / k, "left") for i, name in enumerate(classes)]
    class_list = compact(obj("ClassList", (-250, 250), scale=k, children=entries + [
        obj("ClassBar", (0, 0), [{"type": "Sprite", "image": "class_marker", "size": [10, 10], "color": BRASS + [1]}])]),
        (-40, 5), grow)
    ch = [
        compact(fill("Back", (0, 0), (600, 700), PANEL), scale=(640 / 600, 1.0)),
        compact(text("Title", (-280, 320), "<b>%s garage</b>" % kind, 28), (-20, 2)),
        class_list,
        compact(button("ClassDwnBtn", (-20, 255), (50, 44), "▲", [down], 22, OLIVE + [1]), (10, -25), (1.72, thumb), text=0.7),
        compact(button("ClassUpBtn", (-20, 195), (50, 44), "▼", [up], 22, OLIVE + [1]), (10, -55), (1.72, thumb), text=0.7),
        compact(button("PrvsBtn", (60, 225), (50, 44), "◀", [prv], 22, OLIVE + [1]), (35, -40), (1.72, thumb), text=0.7),
        compact(text("ModelCaption", (150, 225), "Model", 20, "center"), (30, -40), grow),
        compact(button("NextModelBtn", (240, 225), (50, 44), "▶", [nxt], 22, OLIVE + [1]), (25, -40), (1.72, thumb), text=0.7),
        compact(text("DetailsTxt", (-280, 50), "", 19, width=560), (-20, -30), (600 / 560, PHONE_TEXT / 19)),
        compact(text("PriceCaption", (-280, -90), "Price:", 20), (-20, -45), grow),
        compact(text("PriceTxt", (-130, -90), "", 20, "right"), (10, -45), grow),
        compact(text("CreditsCaption", (-280, -125), "Credits:", 20), (-20, -45), grow),
        compact(text("CreditIndTxt", (-130, -125), "", 20, "right"), (10, -45), grow),
        compact(button("BuyBtn", (-190, -300), (180, 54), "Buy", [buy], 24, OLIVE + [1]), (40, 20), 1.6, text=0.75),
        compact(button("NextMenuBtn", (190, -300), (180, 54), "Next",
                       ["MenuShowTrailers"] if menu == "M03" else ["MenuStartDrive", (CARGO, "InitLoadUnload")],
                       24, OLIVE + [1], "default"), (-40, 20), 1.6, text=0.75),
        compact(obj("LockedPic", (-260, -300), [{"type": "Sprite", "image": "padlock", "size": [44, 44]}], children=[
            text("Note", (30, 0), locked_note, 17, "left")], active=False), (-30, 20), 1.6, text=0.85),
    ]
    if menu == "M03":
        # The plot's legend: torque (N m) in brass, power (kW) in red, engine speed in thousands of
        # rpm along the bottom, the gear ratios as bars on the right (reverse first). A tap opens
        # it large (the compact garage has a button for that instead).
        ch.append(only(obj("CurvesPic", (140, -140), [
            {"type": "Sprite", "image": "", "size": [300, 180]},
            {"type": "Button", "size": [300, 180], "onClick": [{"target": CURVES_VIEW, "op": "Open"}]}], children=[
            text("Torque", (-145, 102), "<b>Torque</b> N m", 15, "left", BRASS + [1]),
            text("Power", (-30, 102), "<b>Power</b> kW", 15, "left", [0.86, 0.30, 0.20, 1]),
            text("Gears", (95, 102), "<b>Gears</b>", 15, "left"),
            text("Speed", (-60, -102), "engine speed, 1000 rpm", 13, "center")]), "wide"))
        ch.append(only(button("CurvesBtn", (140, -165), (320, PHONE_TOUCH), "Torque and power", [(CURVES_VIEW, "Open")],
                              PHONE_TEXT, OLIVE + [1]), "compact"))
    back = compact(button("BackBtn", (110, 50), (180, 54), "Back", ["MenuShowRoute" if menu == "M03" else "MenuShowTrucks"],
                          22, OLIVE + [1], "cancel", anchor=(-1, -1)), (160, 60), 1.6, anchor=(-1, -1), text=0.8)
    screen = [compact(obj("Panel", (-310, 0), anchor=(1, 0), children=ch), (-330, 0), anchor=(1, 0)), back]
    if menu == "M03": screen.append(curves_view())
    return obj(menu, children=screen, active=False)

# The truck garage's plot opened large (TruckCurvesView on CurvesView: the same truck's plot
# drawn for this size, its numbers as text): the engine speed along the bottom, the peaks of
# torque and power, each gear's ratio over its bar and its number under it.
CURVES_VIEW = "/Menus/M03/CurvesView.TruckCurvesView"
CURVES_TICKS, CURVES_GEARS = 10, 7

def curves_view():
    view = obj("View", children=[
        # A tap anywhere closes it too (drawn as nothing; the dimming over it keeps the keys' and
        # the pad's focus to the view's own button).
        obj("Outside", comps=[{"type": "Button", "size": list(COVER), "color": [1, 1, 1, 0],
                               "onClick": [{"target": CURVES_VIEW, "op": "Close"}]}]),
        fill("Dim", (0, 0), COVER, [0, 0, 0, 0.75]),
        fill("Back", (0, 0), (1240, 700), PANEL[:3] + [1]),
        text("Title", (-585, 308), "<b>Torque, power and gears</b>", 28),
        text("Torque", (-585, 250), "<b>Torque</b> N m", 24, "left", BRASS + [1]),
        text("Power", (-360, 250), "<b>Power</b> kW", 24, "left", [0.86, 0.30, 0.20, 1]),
        text("Gears", (200, 250), "<b>Gears</b> and their ratios", 24, "left"),
        obj("Plot", (0, -25), [{"type": "Sprite", "image": "", "size": [1100, 495]}]),
        *[text("Tick%d" % i, (0, 0), "", 24, "center", INK) for i in range(CURVES_TICKS)],
        text("TorquePeak", (0, 0), "", 28, "center", BRASS + [1]),
        text("PowerPeak", (0, 0), "", 28, "center", [0.86, 0.30, 0.20, 1]),
        *[text("Ratio%d" % g, (0, 0), "", 22, "center", INK, caption=True) for g in range(CURVES_GEARS)],
        *[text("GearName%d" % g, (0, 0), "", 24, "center", INK) for g in range(CURVES_GEARS)],
        text("Speed", (-150, -312), "engine speed, 1000 rpm", 22, "center", caption=True),
        button("CloseBtn", (520, 305), (160, PHONE_TOUCH), "Close", [(CURVES_VIEW, "Close")], 24, OLIVE + [1], "cancel"),
    ], active=False)
    # (Paths within the screen's template, M03.)
    v = "CurvesView/View/"
    return obj("CurvesView", comps=[{
        "type": "TruckCurvesView", "Source": "Panel/CurvesPic.Sprite", "View": "CurvesView/View", "Plot": v + "Plot.Sprite",
        "Ticks": [v + "Tick%d.TextLabel" % i for i in range(CURVES_TICKS)],
        "Ratios": [v + "Ratio%d.TextLabel" % g for g in range(CURVES_GEARS)],
        "Gears": [v + "GearName%d.TextLabel" % g for g in range(CURVES_GEARS)],
        "TorquePeak": v + "TorquePeak.TextLabel", "PowerPeak": v + "PowerPeak.TextLabel"}], children=[view])

def truck_garage():
    return garage("M03", "Truck", ["1/4 ton", "1/2 ton", "3/4 ton", "1 1/2 ton", "2 1/2 ton"], 13.9,
                  ["M03_TRKClassUp", "M03_TRKClassDwn", "M03_TRKNext", "M03_TRKPrvs", "M03_TRKBuy"],
                  "Finish more routes to drive this class")

def trailer_garage():
    return garage("M04", "Trailer", ["No trailer", "1/4 ton trailer", "1 ton trailer"], 12.7,
                  ["M04_TRLClassUp", "M04_TRLClassDwn", "M04_TRLNext", "M04_TRLPrvs", "M04_TRLBuy"],
                  "Finish more routes to tow this class")

# ---- M08: the trip-finished menu -----------------------------------------------------------

def trip_finished():
    # The captions stand line by line beside the value column that the settlement fills:
    # three lines of title, seven categories, the total, the payment, the advert bonus, the stops
    # and the balance change. Once the trip is counted the column shows it at the plain payment
    # and each payment button names what it pays, so the choice is made seeing both.
    captions = ("<b>Trip finished</b>\n\nDelivered:\n - General\n - Ammo\n - Water\n - Fuel\n - Vehicles\n"
                " - Personnel\n - Artillery\n\nTotal\n\nPayment\nAdvert bonus\n\nMissed stops\n<b>Credits earned</b>")
    # Leaving with the trip unpaid asks first (the controller shows it in place of leaving).
    # Compact: the statement on the left half of a wider panel, the buttons stacked on the right,
    # each for a thumb.
    grow, tall = PHONE_TEXT / 20, PHONE_TOUCH / 44
    confirm = obj("ConfirmLeave", children=[
        fill("Dim", (0, 0), COVER, [0, 0, 0, 0.6]),
        compact(fill("Back", (0, -20), (500, 230), PANEL_LIGHT), (0, -10), (1.3, 1.3)),
        compact(text("Text", (0, 50), "", 21, "center", width=460), (0, 20), (1.3, PHONE_TEXT / 21)),
        compact(button("LeaveBtn", (-120, -70), (224, 50), "Leave unpaid", ["M08_LeaveUnpaid"], 20, OLIVE + [1]),
                (-35, -25), (1.25, PHONE_TOUCH / 50), text=1.17 / (PHONE_TOUCH / 50)),
        compact(button("StayBtn", (120, -70), (224, 50), "Stay", ["M08_StayOnTrip"], 20, OLIVE + [1], "cancel default"),
                (35, -25), (1.25, PHONE_TOUCH / 50), text=1.17 / (PHONE_TOUCH / 50)),
    ], active=False)
    return obj("M08", children=[
        fill("Dim", (0, 0), COVER, [0, 0, 0, 0.55]),
        compact(fill("Back", (0, 0), (520, 660), PANEL), scale=(1240 / 520, 700 / 660)),
        compact(text("Captions", (-220, 300), captions, 20), (-380, -35), grow),
        compact(text("Values", (220, 300), "", 20, "right"), (-300, -35), grow),
        # Paid once per unloaded trip; the bonus only after the advert was watched to the end
        # (the controller and Extras' RewardedAdsButton set the buttons' interactable flags). The
        # advert is offered while it can still earn this trip's bonus.
        compact(obj("AdBtn", (0, -178), [
            {"type": "Button", "size": [460, 44], "color": BRASS + [1]},
            {"type": "TextLabel", "text": "Watch an advert: +25 % bonus", "fontSize": 20, "align": "center", "color": PAPER}]),
            (300, 340), (1.22, tall), text=1.2 / tall),
        compact(button("PayBtn", (-118, -233), (224, 46), "Collect", ["M08_TripFinished_Menu"], 18, OLIVE + [1], "default"),
                (273, 285), (1.2, PHONE_TOUCH / 46), text=1.3 / (PHONE_TOUCH / 46)),
        compact(button("RewardBtn", (118, -233), (224, 46), "Collect with bonus", ["M08_TripFinished_Menu_Reward"], 18,
                       OLIVE + [1]), (327, 285), (1.2, PHONE_TOUCH / 46), text=1.3 / (PHONE_TOUCH / 46)),
        compact(button("ContinueBtn", (0, -290), (240, 54), "Continue", ["M08_Continue"], 24, OLIVE + [1], "cancel"),
                (300, 220), 1.6, text=0.75),
        confirm,
    ], active=False)

# ---- Extras: the rewarded advert and the instruction films ---------------------------------

# The instruction films: the game plays them itself (content/school/films, each a recorded drive
# with captions). A film with a web address set here offers a button that opens it in the browser;
# none has one.
FILMS = [("StartEng", "Starting the engine", ""),
         ("ShiftSyncTrans", "Synchromesh gearbox", ""),
         ("ShiftNonSyncTrans", "Crash gearbox", ""),
         ("EngageFWD_TRF", "Front drive, transfer", "")]

def extras():
    # Always active, so that the advert service starts with the game and the advert loads
    # before the trip-finished menu is first shown.
    films = {"type": "LinkWebBrowser", "FilmFolder": "school/films"}
    for op, _, url in FILMS:
        if url: films["InstrFilm" + op + "Url"] = url
    return obj("Extras", comps=[
        {"type": "AdsInitializer", "_androidGameId": "5123456", "_iOSGameId": "5123457", "_testMode": True},
        {"type": "RewardedAdsButton", "_showAdButton": "/Menus/M08/AdBtn.Button"},
        films])

def film_buttons():
    # A row under the pause menu, the driving school first: the help is most use while driving.
    # The school and the films play over the paused drive, which goes on where it stood after them.
    # Compact: a column on the right of the menu's buttons, the films first, the school below them.
    grow = (480 / 240, PHONE_TOUCH / 48)
    school = compact(obj("SchoolBtn", (-500, -290), [
        {"type": "Button", "size": [240, 48], "color": OLIVE + [1],
         "onClick": [{"target": "/Menus/School.SchoolOffer", "op": "OpenSchool"}]},
        {"type": "TextLabel", "text": "Driving school", "fontSize": 17, "align": "center", "color": PAPER}]),
        (PAUSE_COLUMNS[1] - (-500), PAUSE_ROWS[4] - (-290)), grow, text=1.5 / (PHONE_TOUCH / 48))
    return [school] + [compact(obj("Film" + op + "Btn", (-250 + 250 * i, -290), [
        {"type": "Button", "size": [240, 48], "color": PANEL_LIGHT,
         "onClick": [{"target": "/Menus/Extras.LinkWebBrowser", "op": "InstrFilm" + op}]},
        {"type": "TextLabel", "text": "Film: " + label, "fontSize": 16, "align": "center", "color": PAPER}]),
        (PAUSE_COLUMNS[1] - (-250 + 250 * i), PAUSE_ROWS[i] - (-290)), grow,
        text=1.5 / (PHONE_TOUCH / 48))
        for i, (op, label, _) in enumerate(FILMS)]

# Compact: the pause menu covers the drive, the cab too: its buttons in a column on the left, the
# films' on the right.
PAUSE_COLUMNS = (-300, 300)
PAUSE_ROWS = (210, 118, 26, -66, -158)

# ---- The drive screen and the pause menu ---------------------------------------------------

def loading_screen():
    """The crane panel (the controller's LoadMenu, the cargo handling's CraneMenu), over the drive
    while the truck stands in the loading area: the selected item's picture and info text at the
    top, the crane joystick for the left thumb, next item / grab / release / exit for the right. The cab's
    controls stay below it. Compact: the info strip wider and taller, the joystick beside the
    camera's buttons, the four buttons two by two above the cab's right hand."""
    info = compact(obj("Info", anchor=(0, 1), children=[
        compact(fill("Back", (0, -92), (520, 152), PANEL), (0, -25), (640 / 520, 230 / 152)),
        only(text("Title", (-245, -38), "<b>Loading</b> - touch an item, grab it, steer it with the crane", 16), "wide"),
        only(text("TitleCompact", (-305, -28), "<b>Loading</b> - touch an item, grab it, steer it with the crane",
                  PHONE_TEXT, width=610), "compact"),
        compact(fill("PicBack", (-185, -110), (100, 100), PANEL_LIGHT), (-60, -50)),
        # The crane scales the picture so that its larger side is 0.8: 80 UI units here.
        compact(obj("InfoFrame", (-185, -110), scale=100, children=[
            obj("InfoPic", comps=[{"type": "Sprite", "image": "crate", "size": [1, 1], "color": [1, 1, 1, 0]}])]), (-60, -50)),
        compact(text("InfoText", (-118, -82), "", 17, width=370), (-62, -33), (1.3, PHONE_TEXT / 17)),
    ]), anchor=(0, 1))
    # No backing plate round the joystick: the yard's items behind the truck stay in view.
    stick = compact(obj("Stick", anchor=(-1, 0), children=[
        compact(obj("Joystick", (115, 20), [{"type": "Joystick", "size": [160, 160]}]), (168, -25), 1.1),
        compact(text("Caption", (115, -78), "Crane", 19, "center", caption=True), (168, 210), PHONE_TEXT / 19),
    ]), anchor=(-1, 0))
    grid = [(-330, 45), (-120, 45), (-330, -43), (-120, -43)]
    wide = [(-125, 180), (-125, 110), (-125, 40), (-125, -30)]
    def crane_button(i, name, label, ops, shortcuts):
        return compact(button(name, wide[i], (210, 56), label, ops, 22, OLIVE + [1], shortcuts),
                       (grid[i][0] - wide[i][0], grid[i][1] - wide[i][1]), (0.95, PHONE_TOUCH / 56), text=0.7)
    controls = compact(obj("Controls", anchor=(1, 0), children=[
        crane_button(0, "NextBtn", "Next item", [(CARGO, "CraneSelectNext")], "next_item"),
        crane_button(1, "GrabBtn", "Grab", [(CARGO, "CraneGrab")], "grab"),
        crane_button(2, "ReleaseBtn", "Release", [(CARGO, "CraneRelease")], "release"),
        crane_button(3, "ExitBtn", "Exit loading", [(CARGO, "ExitLoading"), "MenuExitLoading"], "load_cargo cancel"),
    ]), anchor=(1, 0))
    # The placeholder whose picture and text the panel shows while nothing is selected (the cargo
    # handling's CargoDummy); hidden, as the crane tints its sprite.
    dummy = obj("Dummy", comps=[
        {"type": "RigidBody", "bodyType": "static"},
        {"type": "Sprite", "image": "crate", "size": [1, 1]},
        {"type": "TextLabel", "text": "Nothing selected: touch a crate, a can or a gun"}], active=False)
    return obj("LoadMenu", children=[info, stick, controls, dummy], active=False)

def unload_panel():
    """The unloading panel (the controller's UnloadMenu), shown by the route monitor past the end
    line: unloading counts the cargo and opens the trip-finished menu."""
    # Below the button, how much of what was loaded lies past the line (UnloadPanel writes it).
    # Compact: wider and taller, the button for a thumb, the count 23 units high.
    return compact(obj("UnloadMenu", anchor=(0, 1),
                       comps=[{"type": "UnloadPanel", "Cargo": CARGO, "CountTxt": "UnloadMenu/Count.TextLabel"}], children=[
        compact(fill("Back", (0, -100), (460, 170), PANEL), (0, -30), (560 / 460, 250 / 170)),
        compact(text("Title", (0, -40), "<b>End of the route</b>", 24, "center"), (0, 10)),
        compact(button("UnloadBtn", (0, -93), (300, 54), "Unload cargo", [(CARGO, "UnloadCargo"), "MenuShowTripFinished"], 22,
                       OLIVE + [1], "unload"), (0, -17), (1.5, 1.6), text=0.8),
        compact(text("Count", (0, -150), "", 16, "center", width=440), (0, -55), (1.2, PHONE_TEXT / 16)),
    ], active=False), anchor=(0, 1))

def drive_screen():
    # The coupling buttons for towed guns sit beside the pause button: couple shows while a gun
    # is in reach of the truck's coupling point. Compact: under it, in a column down the right
    # edge, each for a thumb.
    tall = PHONE_TOUCH / 50
    return obj("Drive", children=[
        compact(button("PauseBtn", (-40, -40), (56, 56), "<b>II</b>", ["MenuPause"], 24, PANEL_LIGHT, "cancel", anchor=(1, 1)),
                (-50, -50), 1.5, anchor=(1, 1)),
        compact(button("AttachBtn", (-165, -40), (130, 50), "Couple", [(CARGO, "AttachTrailer")], 20, OLIVE + [1], "couple",
                       anchor=(1, 1), active=False), (-110, -140), (1.4, tall), anchor=(1, 1), text=1.2 / tall),
        compact(button("DetachBtn", (-305, -40), (130, 50), "Uncouple", [(CARGO, "DetachTrailer")], 20, OLIVE + [1],
                       "uncouple", anchor=(1, 1)), (-110, -230), (1.4, tall), anchor=(1, 1), text=1.2 / tall),
        # In place of the couple button while a gun is in reach but the trailer has the hitch.
        compact(obj("HitchTakenNote", (-165, -40), children=[
            fill("Back", (0, 0), (130, 50), PANEL),
            text("Text", (0, 0), "Hitch taken\nby the trailer", 15, "center")], anchor=(1, 1), active=False),
            (-110, -140), (1.4, tall), anchor=(1, 1), text=PHONE_TEXT / 15 / tall),
        compact(button("LoadMenuBtn", (-125, 110), (210, 56), "Load cargo", ["MenuShowLoading"], 22, OLIVE + [1],
                       "load_cargo", anchor=(1, 0), active=False), (-130, 35), (1.1, PHONE_TOUCH / 56), anchor=(1, 0), text=0.75),
        loading_screen(),
        unload_panel(),
    ], active=False)

def pause_menu():
    # Restarting and leaving end the drive: the cargo left on the road goes back to its start.
    items = [("ResumeBtn", "Resume", ["MenuResume"]),
             ("RestartBtn", "Restart the drive", [(CARGO, "RstNotDelivCargo"), "MenuRestartDrive"]),
             ("MapBtn", "Back to the map", [(CARGO, "RstNotDelivCargo"), "MenuBackToMap"]),
             ("SettingsBtn", "Settings", [(SETTINGS, "Open")]),
             ("QuitBtn", "Quit", ["ExitGame"])]
    # Compact: a wide panel over the drive and its cab, the menu's buttons in a column on its
    # left, the films' on its right.
    return compact(obj("Pause", children=[
        fill("Dim", (0, 0), COVER, [0, 0, 0, 0.55]),
        compact(fill("Back", (0, 0), (420, 420), PANEL), scale=(1240 / 420, 700 / 420)),
        compact(text("Title", (0, 160), "<b>Paused</b>", 30, "center"), (0, 140)),
        *[compact(button(name, (0, 95 - 62 * i), (320, 56), label, ops, 24, OLIVE + [1],
                         "cancel default" if name == "ResumeBtn" else None),
                  (PAUSE_COLUMNS[0], PAUSE_ROWS[i] - (95 - 62 * i)), (1.5, PHONE_TOUCH / 56), text=1.1 / (PHONE_TOUCH / 56))
          for i, (name, label, ops) in enumerate(items)],
        *film_buttons(),
    ], active=False), top=True)

# ---- The settings screen -------------------------------------------------------------------

# The cab's actions in the order of the settings file's key.* lines (src/platform/ui/Settings.h);
# SettingsMenu writes each row's text (its label, keys and pad buttons) when the screen opens.
ACTION_COUNT = 36
ROWS_PER_COLUMN = 9
COLUMNS = 4
# The option buttons below the rows: each click moves its setting on (SettingsMenu writes the
# labels); name, operation, the label's field in SettingsMenu.
OPTIONS = [("ClutchBtn", "ClutchModeNext", "ClutchText"), ("HandThrottleBtn", "HandThrottleModeNext", "HandThrottleText"),
           ("PadShiftBtn", "PadShiftNext", "PadShiftText"), ("FullscreenBtn", "FullscreenToggle", "FullscreenText"),
           ("UiScaleBtn", "UiScaleNext", "UiScaleText"), ("CameraBtn", "CameraSmoothNext", "CameraText"),
           ("LookAheadBtn", "LookAheadToggle", "LookAheadText"), ("ClutchPedalBtn", "ClutchPedalToggle", "ClutchPedalText")]

def settings_screen():
    # The controller sits on the always-active root; the panel below it shows over the drive.
    rows = []
    width = 272
    for i in range(ACTION_COUNT):
        col, row = divmod(i, ROWS_PER_COLUMN)
        rows.append(button("Row%02d" % i, (-415 + 277 * col, 234 - 28 * row), (width, 25), "",
                           [(SETTINGS, "Rebind%02d" % i)], 14, OLIVE + [1]))
    # Compact (a phone, no keyboard): the key and pad rows stay for a larger screen; the volumes
    # and the options, each for a thumb, three a row, fill the panel.
    def volume(name, label, x, cx):
        return [compact(text(name + "Label", (x - 180, -36), label, 18), (cx - 280 - (x - 180), 211), PHONE_TEXT / 18),
                compact(obj(name, (x + 70, -44), [{"type": "Slider", "size": [200, 20], "minValue": 0, "maxValue": 1,
                                                   "initialValue": 1,
                                                   "onValueChanged": [binding((SETTINGS, "VolumeChanged"))]}]),
                        (cx + 110 - (x + 70), 219), (1.5, 2.2))]
    tall = PHONE_TOUCH / 40
    def option(k, name, op):
        at = (-415 + 277 * (k % COLUMNS), -92 - 46 * (k // COLUMNS))
        to = (-405 + 405 * (k % 3), 80 - 95 * (k // 3))
        return compact(button(name, at, (width, 40), "", [(SETTINGS, op)], 15, OLIVE + [1]),
                       (to[0] - at[0], to[1] - at[1]), (385 / width, tall), text=1.55 / tall)
    options = [option(k, name, op) for k, (name, op, _) in enumerate(OPTIONS)]
    screen = obj("Screen", children=[
        fill("Dim", (0, 0), COVER, [0, 0, 0, 0.55]),
        compact(fill("Back", (0, 20), (1140, 600), PANEL), (0, -20), (1240 / 1140, 700 / 600)),
        compact(text("Title", (0, 290), "<b>Settings</b>", 28, "center"), (0, 20)),
        only(text("Hint", (0, 262), "Click a row, then press the key or the pad button for it.", 17, "center", BRASS), "wide"),
        only(text("KeysHint", (0, 262), "Keys and pad buttons are set on a larger screen.", PHONE_TEXT, "center", BRASS),
             "compact"),
        only(obj("Rows", children=rows), "wide"),
        *volume("Master", "Master volume", -185, -330),
        *volume("Engine", "Engine volume", 185, 300),
        *options,
        only(button("DefaultsBtn", (-185, -228), (350, 48), "Default keys and buttons", [(SETTINGS, "DefaultKeys")], 19,
                    OLIVE + [1]), "wide"),
        compact(button("CloseBtn", (185, -228), (350, 48), "Back", [(SETTINGS, "Close")], 19, OLIVE + [1], "cancel"),
                (-185, 13), (1.1, PHONE_TOUCH / 48), text=1.25 / (PHONE_TOUCH / 48)),
    ], active=False)
    fields = {"Screen": "Screen", "PauseScreen": "../Pause", "DriveScreen": "../Drive",
              "MasterSlider": "Screen/Master.Slider", "EngineSlider": "Screen/Engine.Slider"}
    fields.update({field: "Screen/%s.TextLabel" % name for name, _, field in OPTIONS})
    return obj("Settings", comps=[dict({"type": "SettingsMenu"}, **fields)], children=[screen])

# ---- Files ---------------------------------------------------------------------------------

SCREENS = [("m01_route_map", route_map), ("m02_route_menu", route_menu), ("m03_truck_garage", truck_garage),
           ("m04_trailer_garage", trailer_garage), ("m08_trip_finished", trip_finished), ("drive", drive_screen),
           ("pause", pause_menu), ("settings", settings_screen), ("extras", extras), ("school", school_door)]

CHECK = "--check" in sys.argv[1:]
STALE = []

def write(name, doc, what):
    text = "// " + what + " Written by make_menus.py: edit that, not this.\n" + \
        json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    path = os.path.join(HERE, name + ".json")
    if CHECK:
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same: STALE.append(path)
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)

def main():
    templates = []
    for name, make in SCREENS:
        t = make()
        templates.append(t["name"])
        write(name, {"version": 1, "layers": ["UI"], "templates": {t["name"]: t}}, "Menu screen " + t["name"] + ".")
    write("menus", {"version": 1, "layers": ["UI"], "include": [n + ".json" for n, _ in SCREENS],
                    "templates": {"Menus": {"layer": "UI", "children": [{"template": t} for t in templates]}}},
          "Every menu screen, as the template Menus.")
    if STALE:
        for path in STALE:
            print(path + ": differs from what make_menus.py writes; run python3 content/menus/make_menus.py",
                  file=sys.stderr)
        sys.exit(1)

if __name__ == "__main__":
    main()
