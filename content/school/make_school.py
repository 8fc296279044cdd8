# Writes the driving school's practice ground and screens (content/school/*.json but school.json
# and the films, which are written by hand):
#   ground.json     the template PracticeGround: the yard with its crate and towed gun, a hill,
#                   the road with its STOP sign and traffic light, the steep muddy grade, the
#                   flags and the lessons' start markers, the backdrop;
#   school_ui.json  the template SchoolScreen: the lesson panel, the ring, the list of lessons,
#                   the end, the crane panel and the coupling buttons, the camera's buttons;
#   film_ui.json    the template FilmScreen: the film's title, caption, time and buttons, the
#                   pane that keeps touches off its cab, the end, the ring.
# Run: python3 content/school/make_school.py
# The test suite runs it with --check, which writes nothing and fails when a committed file
# differs from what this script writes.
#
# The ground is laid out like a route (content/routes): one frame, the yard before x 0 where the
# truck's front wheel stands, the road on to the right, a wall at each end; the terrain left to
# right (the loader turns it for Box2D's one-sided chains). The lessons follow the road: the yard
# (the engine, the crane and the gun), the flag at the foot of the hill and the climb in low range,
# the plateau and the long flat (changing gears), the STOP sign and the light, the steep grade.
#
# UI units: a 1280 x 720 canvas, origin at its centre, y up; the panels carry a UiAnchor so that
# they keep to the screen's edges on a wide window and on a phone held sideways alike. The cab
# takes the bottom of the screen and its speed bars the top left, so the school's panel stands at
# the top, in the middle.
import json, math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCHOOL = "/School.DrivingSchool"
CARGO = "/Cargo.LoadUnload"
FILM = "/Film.FilmPlayer"

PAPER = [0.94, 0.91, 0.80]
INK = [0.10, 0.10, 0.09]
PANEL = [0.13, 0.14, 0.11, 0.88]
PANEL_LIGHT = [0.24, 0.27, 0.15, 0.92]
OLIVE = [0.48, 0.51, 0.31, 1]
BRASS = [0.78, 0.64, 0.30]
RED = [0.96, 0.45, 0.32]
COVER = (4000, 4000)

def r3(v): return round(v, 3)

def obj(name, pos=(0, 0), comps=(), children=(), active=True, anchor=None, layer="UI", scale=None):
    o = {"name": name, "layer": layer, "position": [r3(p) for p in pos]}
    if scale: o["scale"] = [scale, scale]
    cs = list(comps)
    if anchor is not None: cs.insert(0, {"type": "UiAnchor", "anchor": list(anchor)})
    if cs: o["components"] = cs
    if children: o["children"] = list(children)
    if not active: o["active"] = False
    return o

def text(name, pos, value, size=20, align="left", color=PAPER, width=0, **kw):
    c = {"type": "TextLabel", "text": value, "fontSize": size, "align": align, "color": color}
    if width: c["width"] = width
    return obj(name, pos, [c], **kw)

def fill(name, pos, size, color, image="", **kw):
    return obj(name, pos, [{"type": "Sprite", "image": image, "size": list(size), "color": color}], **kw)

def button(name, pos, size, label, ops, font=20, color=OLIVE, shortcuts=None, **kw):
    """A button; shortcuts: the keyboard's ways to click it ("default" is Enter, "cancel" Escape,
    an action's name its keys while the truck drives: src/platform/ui/MenuKeys.h)."""
    b = {"type": "Button", "size": list(size), "color": list(color), "onClick": [{"target": t, "op": o} for t, o in ops]}
    if shortcuts: b["shortcuts"] = shortcuts
    return obj(name, pos, [b, {"type": "TextLabel", "text": label, "fontSize": font, "align": "center", "color": PAPER}], **kw)

def ring():
    """The blinking ring round the control to use: four bars the school sizes and places."""
    return obj("Ring", children=[fill(n, (0, 0), (10, 4), BRASS + [1]) for n in ("Top", "Bottom", "Left", "Right")],
               active=False)

# ---- The ground ----------------------------------------------------------------------------

WALL_LEFT, WALL_RIGHT = -46, 1064
HILL = (60, 120, 4.0)          # up from x, to x, by metres: the climb in low range (at most 10 %)
HILL_DOWN = (150, 210)          # and down again
STEEP = (845, 885, 9.0)         # the steep grade: 35 % at its steepest, muddy
STEEP_DOWN = (935, 995)
STOP_X, LIGHT_X = 660, 780
MUD_FRICTION = 0.45             # the steep grade's ground: the rear wheels alone spin on it

def smooth(t): return 0.5 - 0.5 * math.cos(math.pi * min(1.0, max(0.0, t)))

def height(x):
    y = 0.0
    a, b, h = HILL
    y += h * smooth((x - a) / (b - a)) - h * smooth((x - HILL_DOWN[0]) / (HILL_DOWN[1] - HILL_DOWN[0]))
    a, b, h = STEEP
    y += h * smooth((x - a) / (b - a)) - h * smooth((x - STEEP_DOWN[0]) / (STEEP_DOWN[1] - STEEP_DOWN[0]))
    return y

def road_points(x0, x1, step):
    pts = []
    x = x0
    while x <= x1 + 1e-9:
        pts += [r3(x), r3(height(x))]
        x += step
    return pts

def ground():
    # Firm ground everywhere but the steep grade, which has a surface of its own; the two meet
    # on the flat before and behind it.
    # Walls at both ends, upright and high: nothing drives over them.
    firm_a = [WALL_LEFT - 14, 20, WALL_LEFT - 0.5, 20, WALL_LEFT, 0.5, WALL_LEFT + 1, 0] + road_points(-40, 830, 5)
    mud = road_points(830, 1000, 2.5)
    firm_b = road_points(1000, 1060, 5) + [WALL_RIGHT - 1, 0, WALL_RIGHT, 0.5, WALL_RIGHT + 0.5, 20, WALL_RIGHT + 14, 20]
    def flag(name, x):
        return {"name": name, "position": [x, r3(height(x))], "children": [
            {"name": "Pole", "position": [0, 1.2], "components": [{"type": "Sprite", "image": "", "size": [0.08, 2.4], "color": [0.35, 0.28, 0.2], "order": -1}]},
            {"name": "Cloth", "position": [0.32, 2.15], "components": [{"type": "Sprite", "image": "", "size": [0.6, 0.4], "color": BRASS + [1], "order": -1}]}]}
    def marker(name, x):
        return {"name": name, "position": [x, r3(height(x))]}
    return {"name": "Ground", "children": [
        {"template": "Backdrop"},
        {"name": "Road", "layer": "Terrain",
         "components": [{"type": "TerrainCollider", "friction": 1.0, "points": firm_a}]},
        {"name": "Mud", "layer": "Terrain",
         "components": [{"type": "TerrainCollider", "friction": MUD_FRICTION, "points": mud}]},
        {"name": "RoadEnd", "layer": "Terrain",
         "components": [{"type": "TerrainCollider", "friction": 1.0, "points": firm_b}]},
        {"name": "Signs", "children": [
            {"name": "Stop", "template": "StopSign", "position": [STOP_X, 1.2]},
            {"name": "Light", "template": "TrafficLight", "position": [LIGHT_X, 1.4]}]},
        {"name": "Flags", "children": [
            flag("HillFoot", 52), flag("HillTop", 121), flag("SteepTop", 887)]},
        # Where each lesson puts the truck's front wheel when it begins afresh: the first two
        # lessons a little ahead of the yard's gun (out of the hitch's reach: no Couple button
        # before the crane's lesson), that one with the gun at the hitch.
        {"name": "Starts", "children": [
            marker("Yard", 0), marker("Loading", -6), marker("Plateau", 126), marker("Road", 590),
            marker("SteepFoot", 841)]},
        # The practice cargo: a crate for the crane behind the truck, a towed gun at its hitch
        # (standing at the loading start).
        {"name": "Yard", "children": [
            {"name": "Gun", "template": "TowedGun", "position": [-9.1, 0.5]},
            {"name": "Crate", "template": "Crate", "position": [-13, 0.3]}]}]}

# ---- The school's screen -------------------------------------------------------------------

def lesson_panel():
    # Top middle, under the edge, clear of the cab's speed bars on the left: title, goal, what
    # went wrong, the keys; its buttons on the right.
    return obj("Panel", (18, 0), anchor=(0, 1), children=[
        fill("Back", (0, -104), (610, 196), PANEL),
        text("Title", (-290, -24), "", 18, color=BRASS + [1]),
        text("Step", (290, -24), "", 15, "right", color=PAPER),
        text("Goal", (-290, -60), "", 21, width=440),
        text("Hint", (-290, -122), "", 18, color=RED + [1], width=440),
        text("Keys", (-290, -184), "", 15, color=BRASS + [1]),
        button("MainBtn", (228, -72), (130, 40), "Skip lesson", [(SCHOOL, "MainButton")], 16),
        button("FilmBtn", (228, -116), (130, 36), "Watch the film", [(SCHOOL, "WatchFilm")], 15, PANEL_LIGHT),
        button("LessonsBtn", (228, -156), (130, 36), "Lessons", [(SCHOOL, "OpenLessons")], 15, PANEL_LIGHT,
               "cancel")])

def lesson_menu(rows=8):
    return obj("Menu", children=[
        # A pane under the list: the cab below takes no touch while the school is paused (and,
        # under the dimmed backdrop, no key either).
        obj("Pane", comps=[{"type": "Button", "size": list(COVER), "color": [0, 0, 0, 0]}]),
        fill("Dim", (0, 0), COVER, [0, 0, 0, 0.55]),
        fill("Back", (0, 0), (520, 600), PANEL),
        text("Title", (0, 262), "<b>Driving school</b>", 28, "center"),
        text("Note", (0, 226), "", 17, "center", color=BRASS + [1]),
        *[button("Row%d" % k, (0, 180 - 50 * k), (440, 42), "", [(SCHOOL, "Lesson%d" % k)], 18, OLIVE, active=k < 6)
          for k in range(rows)],
        button("LeaveBtn", (-112, -262), (210, 48), "Leave the school", [(SCHOOL, "LeaveSchool")], 18, PANEL_LIGHT),
        button("BackBtn", (112, -262), (210, 48), "Drive on", [(SCHOOL, "CloseLessons")], 18, OLIVE, "cancel")],
        active=False)

def done_screen():
    return obj("Done", children=[
        fill("Dim", (0, 0), COVER, [0, 0, 0, 0.45]),
        fill("Back", (0, 20), (560, 240), PANEL),
        text("Title", (0, 110), "<b>Driving school</b>", 28, "center"),
        text("Text", (0, 50), "", 20, "center", width=500),
        button("BackBtn", (0, -50), (300, 54), "Back to the game", [(SCHOOL, "LeaveSchool")], 22, OLIVE, "default"),
        button("LessonsBtn", (0, -110), (300, 40), "Lessons", [(SCHOOL, "OpenLessons")], 17, PANEL_LIGHT,
               "cancel")], active=False)

def crane_panel():
    """The crane, as the game's loading screen has it: the selected item at the top, the stick
    on the left, next / grab / release / exit on the right."""
    info = obj("Info", anchor=(0, 1), children=[
        fill("Back", (0, -274), (520, 132), PANEL),
        fill("PicBack", (-195, -274), (90, 90), PANEL_LIGHT),
        # The crane scales the picture so that its larger side is 0.8: 72 UI units here.
        obj("InfoFrame", (-195, -274), scale=90, children=[
            obj("InfoPic", comps=[{"type": "Sprite", "image": "crate", "size": [1, 1], "color": [1, 1, 1, 0]}])]),
        text("InfoText", (-135, -252), "", 16, width=370)])
    stick = obj("Stick", anchor=(-1, 0), children=[
        obj("Joystick", (115, 30), [{"type": "Joystick", "size": [160, 160]}]),
        text("Caption", (115, -68), "Crane", 19, "center")])
    controls = obj("Controls", anchor=(1, 0), children=[
        button("NextBtn", (-125, 190), (210, 52), "Next item", [(CARGO, "CraneSelectNext")], shortcuts="next_item"),
        button("GrabBtn", (-125, 125), (210, 52), "Grab", [(CARGO, "CraneGrab")], shortcuts="grab"),
        button("ReleaseBtn", (-125, 60), (210, 52), "Release", [(CARGO, "CraneRelease")], shortcuts="release"),
        button("ExitBtn", (-125, -5), (210, 52), "Exit loading", [(CARGO, "ExitLoading"), (SCHOOL, "CloseCrane")],
               shortcuts="load_cargo")])
    dummy = obj("Dummy", comps=[
        {"type": "RigidBody", "bodyType": "static"},
        {"type": "Sprite", "image": "crate", "size": [1, 1]},
        {"type": "TextLabel", "text": "Nothing selected: touch the crate behind the truck"}], active=False)
    return obj("CraneMenu", children=[info, stick, controls, dummy], active=False)

def school_screen():
    cams = [obj(n, (40 + 65 * i, -165), [
        {"type": "Button", "size": [56, 56], "onClick": [{"target": "/GameCam.GameCam", "op": op}]},
        {"type": "Sprite", "image": img, "size": [56, 56]}], anchor=(-1, 1))
        for i, (n, op, img) in enumerate([("CamLeft", "CamLeft", "icon_left"), ("CamRight", "CamRight", "icon_right"),
                                          ("CamZoomIn", "CamZoomIn", "icon_zoom_in"), ("CamZoomOut", "CamZoomOut", "icon_zoom_out"),
                                          ("CamHome", "CamHome", "icon_home")])]
    return obj("Screen", children=[
        obj("Camera", children=cams),
        # The crane's button and the coupling buttons stand on the right, above the cab.
        button("LoadBtn", (-125, 120), (210, 56), "Load cargo", [(SCHOOL, "ShowCrane")], 22, shortcuts="load_cargo", anchor=(1, 0),
               active=False),
        button("AttachBtn", (-125, 250), (170, 50), "Couple", [(CARGO, "AttachTrailer")], 20, shortcuts="couple", anchor=(1, 0), active=False),
        button("DetachBtn", (-125, 250), (170, 50), "Uncouple", [(CARGO, "DetachTrailer")], 20, shortcuts="uncouple", anchor=(1, 0),
               active=False),
        obj("HitchTakenNote", (-125, 250), active=False, anchor=(1, 0), children=[
            fill("Back", (0, 0), (170, 50), PANEL), text("Text", (0, 0), "Hitch taken", 15, "center")]),
        crane_panel(),
        lesson_panel(),
        ring(),
        lesson_menu(),
        done_screen()])

# ---- A film's screen -----------------------------------------------------------------------

def film_screen():
    return obj("Screen", children=[
        # Over the cab: the film's cab is its script's, touches land here and do nothing; the
        # clear cover over it keeps it and the cab from the keyboard's focus.
        obj("Pane", comps=[{"type": "Button", "size": list(COVER), "color": [0, 0, 0, 0]}]),
        fill("Cover", (0, 0), COVER, [0, 0, 0, 0]),
        # Top middle, clear of the cab's speed bars on the left.
        obj("Top", (40, 0), anchor=(0, 1), children=[
            fill("Back", (0, -70), (680, 124), PANEL),
            text("Film", (-325, -22), "FILM", 15, color=BRASS + [1]),
            text("Title", (-270, -22), "", 17, color=BRASS + [1]),
            text("Time", (325, -22), "", 15, "right"),
            text("Caption", (-325, -66), "", 22, width=640)]),
        obj("Buttons", anchor=(1, 1), children=[
            button("PauseBtn", (-75, -170), (130, 44), "Pause", [(FILM, "TogglePause")], 18, OLIVE, "default"),
            button("SkipBtn", (-75, -222), (130, 44), "Skip", [(FILM, "Skip")], 18, PANEL_LIGHT, "cancel"),
            button("WebBtn", (-100, -274), (180, 44), "Watch on the web", [(FILM, "OpenWeb")], 16, PANEL_LIGHT, active=False)]),
        obj("End", anchor=(0, 1), children=[
            fill("Back", (0, -160), (420, 54), PANEL_LIGHT),
            text("Text", (0, -160), "The end - back to where you were", 18, "center")], active=False),
        ring()])

# ---- The films -----------------------------------------------------------------------------

# Each film: its operation (the scene and its script, films/NAME.json and films/NAME.txt, are
# named after it), its title, the truck (parameter set, class, model) and where its front wheel
# stands, the film's length, and its captions: the time each begins, the control of the cab it
# speaks of ("" none) and its text. The script drives; the captions say what it does.
FILMS = [
    ("InstrFilmStartEng", "Starting the engine and moving off", ("A", 0, 0), 0, 20, [
        (0, "EngIgnSwitch", "The quarter-ton in the yard, its engine off. First turn the ignition key."),
        (2.5, "EngCrnkBtn", "Hold START: the starter turns the engine over until it runs on its own."),
        (5, "Tacho", "The engine is running: it idles at about 470 rpm on the tachometer."),
        (8, "PedalClutchSlider", "Push the clutch pedal all the way down before you choose a gear."),
        (10, "TRN4", "First gear: the lower middle slot of the gate. The knob moves there."),
        (12.5, "PedalThrottleSlider", "Some throttle, and let the clutch come up slowly: the truck moves off."),
        (16.5, "Speedo", "Moving in first gear, the engine running. That is all there is to it.")]),
    ("InstrFilmShiftSyncTrans", "Shifting the synchromesh gearbox", ("A", 0, 0), 220, 28, [
        (0, "", "The quarter-ton's second and third gears have synchronisers: they match the speeds themselves."),
        (3, "TRN4", "Engine running, clutch down, first gear, throttle, clutch up: moving off."),
        (9.5, "TRN5", "Up to second: throttle off, clutch down, press second. The gearbox comes out of gear."),
        (11.2, "TRN5", "Let the button go and press it again: the synchroniser brings it in at once."),
        (15.5, "TRN6", "Third the same way: clutch down, two presses, clutch up, throttle."),
        (21.5, "TRN5", "And back down to second: clutch down, two presses, clutch up."),
        (24.5, "TRNLever", "Second gear is in: the knob stands in its slot.")]),
    ("InstrFilmShiftNonSyncTrans", "Shifting the gearbox without synchroniser", ("B", 1, 0), 220, 31, [
        (0, "", "The half-ton's gearbox has no synchroniser: a gear goes in only when the speeds match."),
        (3, "TrnOutSlider", "GEARBOX: the speed the chosen gear would turn the gearbox at. CLUTCH: the engine's side."),
        (7, "TRN1", "Moving off in first, as always: clutch down, first gear, throttle, clutch up."),
        (12.5, "TRN2", "Up to second: throttle off, clutch down, press second: out of gear."),
        (13.4, "CluOutSlider", "Clutch up in neutral: the engine slows. As the CLUTCH bar meets GEARBOX: clutch down, second."),
        (15, "TRN2", "It went in without a grind: the speeds matched."),
        (20, "TRN1", "Down to first: clutch down, a little brake, press first: out of gear. Clutch up."),
        (22.5, "CluOutSlider", "First turns the gearbox faster: a touch of throttle brings CLUTCH up to GEARBOX."),
        (23.4, "TRN1", "Clutch down, press first: in. That is double-declutching."),
        (26, "TRNLever", "First gear is in, the truck rolling on.")]),
    ("InstrFilmEngageFWD_TRF", "The transfer's low range and the front drive", ("A", 0, 0), 841, 26, [
        (0, "", "A steep, muddy grade: in the high range with the rear wheels alone the truck would stall on it."),
        (4, "EngCrnkBtn", "Engine running, the truck standing at the foot of the grade."),
        (6.5, "TRF0", "Standing still, press LO: the transfer's low range, half the speed and twice the pull."),
        (9, "FWD1", "The low range brings the front drive in with it: the knob stands on 4WD."),
        (12, "PedalThrottleSlider", "Clutch down, first gear, throttle, and the clutch up slowly."),
        (15.5, "FWDLever", "All four wheels pull: the truck climbs the mud."),
        (22, "FWDLever", "Over the top: low range, front drive in.")]),
]

def film(op, title, truck, at, length, captions):
    letter, cls, model = truck
    klass = ["TRK0025", "TRK0050", "TRK0075", "TRK0150", "TRK0250"][cls]
    # Not "Trucks": a run of the scene alone would choose the first class's truck there.
    root = "Practice/%s/M%d" % (klass, model)
    names = ["C%d" % i for i in range(len(captions))]
    return {"version": 1, "fixedDeltaTime": 0.02, "gravity": [0, -9.81], "layers": ["Terrain", "Cargo", "UI"],
            "include": ["../../trucks/set_%s.json" % letter, "../ground.json", "../film_ui.json"],
            "objects": [
                {"name": "Film", "components": [
                    {"type": "PracticeDrive", "Truck": root, "truckClass": cls, "truckModel": model},
                    {"type": "FilmPlayer", "title": title, "TitleText": "Screen/Top/Title.TextLabel",
                     "Caption": "Screen/Top/Caption.TextLabel", "TimeText": "Screen/Top/Time.TextLabel",
                     "PauseText": "Screen/Buttons/PauseBtn.TextLabel", "WebBtn": "Screen/Buttons/WebBtn",
                     "EndPanel": "Screen/End", "Highlight": "Screen/Ring", "endAt": length, "closeAfter": 3,
                     "captionAt": [c[0] for c in captions],
                     "Captions": ["Film/Captions/" + n for n in names],
                     "CaptionControls": [root + "/Cab/" + c[1] if c[1] else None for c in captions]}],
                 "children": [{"name": "Captions", "active": False, "children": [
                     {"name": n, "components": [{"type": "TextLabel", "text": c[2]}]} for n, c in zip(names, captions)]}]},
                {"name": "Main Camera", "position": [at, 2, -1],
                 "components": [{"type": "Camera", "orthographicSize": 5.5, "backgroundColor": [0.40, 0.58, 0.80],
                                 "fitAspect": 1.7778}]},
                {"name": "GameCam", "components": [{"type": "GameCam", "Cam": "Main Camera.Camera"}]},
                {"template": "PracticeGround"},
                {"name": "Practice", "children": [{"name": klass, "children": [
                    {"template": "Truck" + letter, "name": "M%d" % model, "position": [at, r3(height(at))]}]}]},
                {"template": "FilmScreen"}]}

# ---- Files ---------------------------------------------------------------------------------

FILES = [("ground", "The practice ground of the driving school.", ["Terrain", "Cargo"],
          ["../routes/signs.json", "../cargo/cargo.json", "../backdrop.json"], "PracticeGround", ground),
         ("school_ui", "The driving school's screen.", ["UI"], [], "SchoolScreen", school_screen),
         ("film_ui", "An instruction film's screen.", ["UI"], [], "FilmScreen", film_screen)]

CHECK = "--check" in sys.argv[1:]

def main():
    stale = []
    docs = []
    for name, what, layers, include, template, make in FILES:
        doc = {"version": 1, "layers": layers}
        if include: doc["include"] = include
        doc["templates"] = {template: make()}
        docs.append((name, what, doc))
    for op, title, truck, at, length, captions in FILMS:
        docs.append(("films/" + op, "Instruction film: " + title.lower() + ", driven by " + op + ".txt.",
                     film(op, title, truck, at, length, captions)))
    for name, what, doc in docs:
        out = "// " + what + " Written by make_school.py: edit that, not this.\n" + \
            json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
        path = os.path.join(HERE, name + ".json")
        if CHECK:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == out
            except OSError:
                same = False
            if not same: stale.append(path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(out)
    for path in stale:
        print(path + ": differs from what make_school.py writes; run python3 content/school/make_school.py", file=sys.stderr)
    sys.exit(1 if stale else 0)

if __name__ == "__main__":
    main()
