# Writes testdrive.json from the trucks' physical scale (keep it in step with src/powertrain/TruckRig.cpp)
# and the cab layout. Run: python3 content/make_testdrive.py
import json, math, os

# Per parameter set: chassis mass, size, wheel radius, wheel mass, wheelbase, tandem, damping, Hz, zeta, tau, axles
S = {
 'A': (640, (3.0,0.6), 0.42, 15, 2.1, 0.0, 0.017, 3.0, 0.7, 0.1, 2),
 'B': (1100,(3.6,0.7), 0.45, 20, 2.5, 0.0, 0.013, 3.0, 0.7, 0.1, 2),
 'C': (1400,(3.8,0.7), 0.45, 25, 2.6, 0.0, 0.013, 3.0, 0.7, 0.1, 2),
 'D': (2400,(4.4,0.8), 0.48, 35, 3.0, 0.0, 0.008, 3.0, 0.7, 0.1, 2),
 'E': (2300,(5.0,0.8), 0.45, 30, 2.9, 1.1, 0.008, 3.0, 0.7, 0.1, 3),
 'F': (3800,(6.0,0.9), 0.50, 45, 3.4, 1.2, 0.0055,3.0, 0.7, 0.1, 3),
}
CLASSES = [('TRK0025', ['A']), ('TRK0050', ['B']*4), ('TRK0075', ['C']*2), ('TRK0150', ['D','D','E','E']), ('TRK0250', ['F']*8)]

# The side-view pictures (src/scenery/ArtBank.cpp, truck()): length, height, hood, cab, axles.
ART = {'TRK0025': (3.4, 1.75, 1.1, 0.9, 2, 1.75), 'TRK0050': (4.3, 2.05, 1.3, 1.1, 2, 2.2),
       'TRK0075': (5.0, 2.2, 1.4, 1.2, 2, 2.45), 'TRK0150': (6.0, 2.35, 1.5, 1.3, 2, 2.65),
       'TRK0250': (6.9, 2.45, 1.6, 1.35, 3, 2.85)}
# The picture each set wears: its class's, the three-axle sets the three-axle one.
PICTURE = {'A': 'TRK0025', 'B': 'TRK0050', 'C': 'TRK0075', 'D': 'TRK0150', 'E': 'TRK0250', 'F': 'TRK0250'}
# Transfer and front-drive button captions per set (which gear each button asks for).
TRF_TEXT = {'A': ('LO', 'HI'), 'B': ('', ''), 'C': ('', ''), 'D': ('LO', 'HI'), 'E': ('HI', 'LO'), 'F': ('LO', 'HI')}
FWD_TEXT = {'A': ('2WD', '4WD'), 'B': ('2WD', '4WD'), 'C': ('2WD', '4WD'), 'D': ('4WD', '2WD'), 'E': ('2WD', '4WD'), 'F': ('4WD', '2WD')}

PT = "../.TRK_Powertrain"
def bind(op, target=PT): return [{"target": target, "op": op}]
def r2(v): return round(v, 3)

FACE = [0.94, 0.91, 0.80]
INK = [0.10, 0.10, 0.09]
BRASS = [0.78, 0.64, 0.30]

# ---- The cab -------------------------------------------------------------------------------
# UI units: a 1280 x 720 canvas, y up. Every control carries a UiAnchor, so its place is
# measured from an edge or corner of the real screen. The cab object itself is scaled by K and
# placed at CAB: in its frame, the gear, transfer, front-drive and handbrake positions the
# powertrain moves the levers to line up with the shift-pattern picture.
K = 1.5
CAB = (-42.75, 257.5)
BL, BR, BC, TL = [-1, -1], [1, -1], [0, -1], [-1, 1]

def place(desired):
    """Local position under the cab for a wanted place relative to the anchor."""
    return [r2((desired[0] - CAB[0]) / K), r2((desired[1] - CAB[1]) / K)]

def ui(name, anchor, pos, comps, panel=False, active=True):
    o = {"name": name, "layer": "UI", "position": list(pos) if panel else place(pos),
         "components": [{"type": "UiAnchor", "anchor": anchor}] + comps}
    if not active: o["active"] = False
    return o

def sz(w, h, panel=False): return [r2(w), r2(h)] if panel else [r2(w / K), r2(h / K)]

def label(name, anchor, pos, text, size, color=FACE, align="center", panel=False):
    return ui(name, anchor, pos, [{"type": "TextLabel", "text": text, "fontSize": r2(size if panel else size / K),
                                   "color": color, "align": align}], panel)

def slider(name, anchor, pos, size, initial, press=None, release=None, changed=None, interactable=True, vertical=True):
    c = {"type": "Slider", "initialValue": initial, "size": sz(*size), "vertical": vertical, "interactable": interactable}
    if press: c["onPress"] = bind(press)
    if release: c["onRelease"] = bind(release)
    if changed: c["onValueChanged"] = bind(changed)
    return ui(name, anchor, pos, [c])

def button(name, anchor, pos, size, press=None, release=None, click=None, image=None, text=None, font=0,
           color=None, panel=False):
    c = {"type": "Button", "size": sz(*size, panel)}
    if press: c["onPress"] = bind(press)
    if release: c["onRelease"] = bind(release)
    if click: c["onClick"] = bind(click)
    if color is not None: c["color"] = color
    comps = [c]
    if image: comps.append({"type": "Sprite", "image": image, "size": sz(*size, panel)})
    if text: comps.append({"type": "TextLabel", "text": text, "fontSize": r2(font if panel else font / K), "color": FACE})
    return ui(name, anchor, pos, comps, panel)

def sprite(name, anchor, pos, image, size, panel=False, active=True):
    return ui(name, anchor, pos, [{"type": "Sprite", "image": image, "size": sz(*size, panel)}], panel, active)

TRN_SLOTS = [(50,-106.5),(10,-74),(10,-139),(50,-74),(50,-139),(90,-74),(90,-139)]
PATTERNS = {1, 2, 4, 5, 6}   # the shift-pattern pictures the sets use

def cab(letter):
    trf, fwd = TRF_TEXT[letter], FWD_TEXT[letter]
    ch = [
        # Pedals, bottom left and right; the hand throttle beside the throttle pedal.
        slider("PedalClutchSlider", BL, (62, 103), (84, 150), 1.0, press="PEDClutchPres", release="PEDClutchRels"),
        label("ClutchTxt", BL, (62, 14), "CLUTCH", 15),
        slider("PedalBrakeSlider", BL, (158, 103), (84, 150), 1.0, press="PEDBrakePres", release="PEDBrakeRels", changed="PEDBrakePres"),
        label("BrakeTxt", BL, (158, 14), "BRAKE", 15),
        slider("PedalThrottleSlider", BR, (-62, 103), (84, 150), 0.0, press="PEDThrottlePres", release="PEDThrottleRels", changed="PEDThrottlePres"),
        label("ThrottleTxt", BR, (-62, 14), "THROTTLE", 15),
        slider("LeverThrottleSlider", BR, (-152, 103), (52, 150), 0.0, press="LEVHandThrottlePres", changed="LEVHandThrottlePres"),
        label("HandThrottleTxt", BR, (-152, 14), "HAND", 15),
        # Ignition key and starter.
        button("EngIgnSwitch", BR, (-235, 138), (74, 74), click="EngIgnSwitchClick", image="ignition_key"),
        button("EngCrnkBtn", BR, (-235, 52), (74, 74), press="EngCrnkBtnPres", release="EngCrnkBtnRels", image="button_start",
               text="START", font=15),
        # Gauges.
        sprite("Speedo", BC, (-345, 95), "gauge_speedo", (172, 172)),
        label("MphTxt", BC, (-345, 52), "MPH", 14, INK),
        sprite("Tacho", BC, (235, 95), "gauge_tacho", (172, 172)),
        label("RpmTxt", BC, (235, 52), "RPM x100", 13, INK),
        sprite("TachoNeedleNS", BC, (235, 95), "needle_ns", (22, 150)),
        sprite("TachoNeedle", BC, (235, 95), "needle", (22, 150)),
        sprite("SpeedoNeedle", BC, (-345, 95), "needle", (22, 150)),
        # The lever gate: picture, gear buttons (see-through: the picture shows the gears),
        # transfer and front-drive buttons, handbrake, then the knobs over them.
        sprite("ShiftPattern", BC, (10, -105), "shift_pattern_2", (220, 110), panel=True),
    ]
    for i, p in enumerate(TRN_SLOTS):
        ch.append(button("TRN%d" % i, BC, p, (36, 30), press="TRN%dBtnClick" % i, release="TRNXBtnRels",
                         color=[1, 1, 1, 0], panel=True))
    for i, p in enumerate([(-40, -89), (-40, -139)]):
        ch.append(button("TRF%d" % i, BC, p, (30, 26), press="TRF%dBtnClick" % i, release="TRNXBtnRels",
                         text=trf[i] or None, font=10, panel=True))
    for i, p in enumerate([(-72, -109), (-72, -142)]):
        ch.append(button("FWD%d" % i, BC, p, (30, 24), press="FWD%dBtnClick" % i, release="TRNXBtnRels",
                         text=fwd[i], font=8.5, panel=True))
    ch += [
        button("HandBrakeLever", BC, (-117, -122), (26, 60), click="HandBrakeClick", image="handbrake_lever", panel=True),
        sprite("TRFLever", BC, (-40, -139), "knob", (22, 22), panel=True),
        sprite("FWDLever", BC, (-72, -139), "knob", (22, 22), panel=True),
        sprite("TRNLever", BC, (50, -106.5), "knob", (26, 26), panel=True),
        {"name": "ShiftPatternSprites", "layer": "UI", "active": False, "children": [
            sprite("P%d" % i, BC, (10, -105), "shift_pattern_%d" % (i if i in PATTERNS else 2), (220, 110), panel=True)
            for i in range(7)]},
        # Speed bars and step times, top left, on a dark plate.
        sprite("ReadoutPlate", TL, (172, -70), "plate", (330, 128)),
    ]
    for i, (n, t) in enumerate([("EngSpdSlider", "ENGINE"), ("CluOutSlider", "CLUTCH"), ("TrnOutSlider", "GEARBOX")]):
        y = -26 - 26 * i
        ch.append(label(n + "Txt", TL, (20, y), t, 14, align="left"))
        ch.append(slider(n, TL, (222, y), (200, 16), 0.0, interactable=False, vertical=False))
    ch += [
        label("StepTxt", TL, (20, -110), "STEP", 14, BRASS, "left"),
        label("LoopTimeInd", TL, (70, -110), "0.000", 14, align="left"),
        label("StepMaxTxt", TL, (150, -110), "MAX", 14, BRASS, "left"),
        label("LoopTimeIndMax", TL, (195, -110), "0.000", 14, align="left"),
    ]
    return {"name": "Cab", "layer": "UI", "position": list(CAB), "scale": [K, K], "children": ch}

groups = [["eng0","eng1","eng2","eng3","starter"]]*3
sounds = []
for g in range(3):
    for k in range(5):
        clip = groups[g][k]
        sounds.append({"name": "AudSrcEng%d" % (g*5+k), "components": [{"type": "AudioSource", "clip": clip, "loop": k < 4, "playOnAwake": k < 4}]})
def snd(name, clip, loop=False, play=False):
    return {"name": name, "components": [{"type": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": play}]}
sounds += [snd("AudSrcTrn0","gear_whine",True,True), snd("AudScrTrf0","transfer_whine",True,True),
           snd("AudSrcTRNShift0","shift0"), snd("AudSrcTRNShift1","shift1"), snd("AudSrcTRNShift2","shift2"),
           snd("AudSrcGeargrind","grind",True), snd("AudScrIgnSwt","ignition"), snd("AudSrcHandbrakeOn","handbrake_on"),
           snd("AudScrHandbrakeOff","handbrake_off"), snd("AudSrcCrkSwt","ignition")]

templates = {"Sounds": {"name": "Sounds", "children": sounds}}
for L in S: templates["Cab" + L] = cab(L)

def pt_fields(tau):
    f = {"type": "TRK_Powertrain", "TauPT1Trq": tau}
    for n in ["PedalThrottleSlider","PedalBrakeSlider","PedalClutchSlider","LeverThrottleSlider","EngSpdSlider","CluOutSlider","TrnOutSlider"]:
        f[n] = "Cab/%s.Slider" % n
    for n in ["EngIgnSwitch","HandBrakeLever","ShiftPattern","TRNLever","TRFLever","FWDLever","SpeedoNeedle","TachoNeedle","TachoNeedleNS"]:
        f[n] = "Cab/%s" % n
    f["ShiftPatternSprites"] = ["Cab/ShiftPatternSprites/P%d" % i for i in range(7)]
    f["TRNGearBtnGO"] = ["Cab/TRN%d" % i for i in range(7)]
    f["TRFGearBtnGO"] = ["Cab/TRF0", "Cab/TRF1"]
    f["FWDGearBtnGO"] = ["Cab/FWD0", "Cab/FWD1"]
    f["LoopTimeInd"] = "Cab/LoopTimeInd.TextLabel"
    f["LoopTimeIndMax"] = "Cab/LoopTimeIndMax.TextLabel"
    f["AudSrcEng"] = ["Sounds/AudSrcEng%d.AudioSource" % i for i in range(15)]
    for n in ["AudSrcTrn0","AudScrTrf0","AudSrcGeargrind","AudScrIgnSwt","AudSrcHandbrakeOn","AudScrHandbrakeOff","AudSrcCrkSwt"]:
        f[n] = "Sounds/%s.AudioSource" % n
    f["AudSrcTRNShift"] = ["Sounds/AudSrcTRNShift%d.AudioSource" % i for i in range(3)]
    return f

def body_picture(L, front, rear_mid, ride):
    """The class picture scaled so that its fenders sit over the wheels; where the driver sits."""
    ln, ht, hood, cabl, axles, tarp = ART[PICTURE[L]]
    W, H = int(ln * 100) + 8, int(max(ht, tarp) * 100) + 8
    cab_start = ln - hood - cabl
    xf = ln - hood * 0.5
    xr = 1.525 if axles == 3 else cab_start * 0.35 + 0.3
    s = (front - rear_mid) / (xf - xr)
    mcx, mcy = (W / 2 - 4) / 100, (H / 2 - 4) / 100
    centre = [r2(front + (mcx - xf) * s), r2(-ride + (mcy - 0.47) * s)]
    size = [r2(W / 100 * s), r2(H / 100 * s)]
    seat = [r2(front + (cab_start + cabl * 0.5 - xf) * s), r2(-ride + (ht * 0.78 - 0.47) * s)]
    return PICTURE[L], centre, size, seat, s

# The truck: a root holding the powertrain, cab and sounds (it stays where it is placed, so the
# cab on the UI layer keeps to the screen), the chassis with its wheels and the driver figure.
for L,(M,(w,h),r,mw,wb,tand,damp,hz,zeta,tau,axles) in S.items():
    ride = 0.35 + h/2
    cx = -wb/2 - (tand/2 if axles == 3 else 0.0)
    front = -cx
    rear_mid = front - wb - (tand / 2 if axles == 3 else 0.0)
    def wheel(name, lx):
        return {"name": name, "position": [round(lx,4), round(-ride,4)], "components": [
            {"type": "RigidBody", "mass": mw, "canSleep": False},
            {"type": "CircleCollider", "radius": r, "friction": 1.0},
            {"type": "Sprite", "image": "wheel", "size": [2*r, 2*r], "order": 3}]}
    def joint(wheelpath, lx):
        return {"type": "WheelJoint", "connectedBody": wheelpath + ".RigidBody", "anchor": [round(lx,4), round(-ride,4)],
                "connectedAnchor": [0,0], "frequency": hz, "dampingRatio": zeta}
    pic, centre, size, seat, s = body_picture(L, front, rear_mid, ride)
    comps = [{"type": "RigidBody", "mass": M, "linearDamping": damp, "canSleep": False},
             {"type": "BoxCollider", "size": [w, h]}]
    children = [{"name": "Body", "position": centre, "components": [{"type": "Sprite", "image": "truck_" + pic, "size": size, "order": 1}]},
                {"name": "Driver", "position": seat, "components": [{"type": "Sprite", "image": "driver", "size": [r2(0.55 * s), r2(0.92 * s)], "order": 0}]}]
    if axles == 2:
        children += [wheel("TRK_Whl1", front), wheel("TRK_Whl2", front - wb)]
        comps += [joint("Chassis/TRK_Whl1", front), joint("Chassis/TRK_Whl2", front - wb)]
    else:
        children.append(wheel("TRK_Whl1", front))
        comps.append(joint("Chassis/TRK_Whl1", front))
        children.append({"name": "TRK_Tandem", "components": [joint("Chassis/TRK_Tandem/TRK_Whl2", front - wb), joint("Chassis/TRK_Tandem/TRK_Whl3", front - wb - tand)],
                         "children": [wheel("TRK_Whl2", front - wb), wheel("TRK_Whl3", front - wb - tand)]})
    children.append({"name": "TrailerHitch", "position": [round(-w/2,4), round(-h/2+0.1,4)]})
    chassis = {"name": "Chassis", "position": [round(cx,4), round(r + ride,4)], "components": comps, "children": children}
    templates["Truck" + L] = {"components": [pt_fields(tau), {"type": "DriverBlockZRotation", "Driver": "Chassis/Driver"}],
                              "children": [chassis, {"template": "Cab" + L}, {"template": "Sounds"}]}

# The road: flat start, gentle hills, flat, a 12 % grade, a plateau, down again, a long flat.
pts = [(-50,0),(60,0)]
for i in range(1, 41):   # 400 m of gentle hills, 3 % at most
    xx = 60 + i*10
    pts.append((xx, round(1.5*math.sin(i*10*2*math.pi/200), 3)))
pts += [(600, 0), (660, 7.2), (760, 7.2), (820, 0), (12000, 0)]
road = []
for p in pts: road += [p[0], p[1]]

trucks = []
for cname, letters in CLASSES:
    models = []
    for m, L in enumerate(letters):
        o = {"template": "Truck" + L, "name": "M%d" % m}
        if not (cname == "TRK0025" and m == 0): o["active"] = False
        models.append(o)
    trucks.append({"name": cname, "children": models})

# The backdrop: rows of tiles that the truck carries along, the farther the more (ParallaxX);
# the sky also keeps to the camera's height (Parallax). Tiles reach about 5 km of driving.
REACH = 5000
def backdrop(name, image, effect, z, tile, height, y, follow_camera=False):
    span = REACH * (1 - effect) + 60
    n = int(math.ceil(span / tile)) + 2
    tiles = [{"name": "T%d" % i, "position": [r2(-30 + i * (tile - 0.02)), 0],
              "components": [{"type": "Sprite", "image": image, "size": [tile, height]}]} for i in range(n)]
    comp = ({"type": "Parallax", "Camera": "/Main Camera", "parallaxEffect": effect} if follow_camera
            else {"type": "ParallaxX", "parallaxEffect": effect})
    return {"name": name, "position": [0, y, z], "components": [comp], "children": tiles}

cam_buttons = []
for i, (op, icon) in enumerate([("CamLeft", "icon_left"), ("CamRight", "icon_right"), ("CamZoomIn", "icon_zoom_in"),
                                ("CamZoomOut", "icon_zoom_out"), ("CamHome", "icon_home")]):
    cam_buttons.append({"name": op, "layer": "UI", "position": [-370 + 80 * i, -48], "components": [
        {"type": "UiAnchor", "anchor": [1, 1]},
        {"type": "Button", "size": [70, 70], "onClick": bind(op, "/GameCam.GameCam")},
        {"type": "Sprite", "image": icon, "size": [70, 70]}]})

scene = {
  "version": 1, "fixedDeltaTime": 0.02, "gravity": [0, -9.81], "layers": ["Terrain", "UI"],
  "templates": templates,
  "objects": [
    {"name": "TestDrive", "components": [{"type": "TestDrive", "driving": True}]},
    {"name": "Main Camera", "position": [0, 2, -1], "components": [
        {"type": "Camera", "orthographicSize": 5.5, "backgroundColor": [0.62, 0.74, 0.84]}]},
    {"name": "GameCam", "components": [{"type": "GameCam", "Cam": "Main Camera.Camera"}]},
    {"name": "Backdrop", "children": [
        backdrop("Sky", "sky", 1.0, 90, 90, 17, 2, follow_camera=True),
        backdrop("Clouds", "clouds", 0.95, 80, 26, 6.5, 6.5),
        backdrop("HillsFar", "hills_far", 0.85, 70, 30, 8, 1.8),
        backdrop("HillsNear", "hills_near", 0.7, 60, 24, 6, 0.6),
        backdrop("Treeline", "treeline", 0.5, 50, 20, 3.75, -0.3)]},
    {"name": "Road", "layer": "Terrain", "components": [{"type": "TerrainCollider", "points": road, "friction": 1.0}]},
    # The dashboard strip first: UI objects draw in scene order.
    {"name": "Dashboard", "layer": "UI", "position": [0, 95], "components": [
        {"type": "UiAnchor", "anchor": [0, -1]}, {"type": "Sprite", "image": "dash_strip", "size": [4000, 190]}]},
    {"name": "TitlePlate", "layer": "UI", "position": [0, -27], "components": [
        {"type": "UiAnchor", "anchor": [0, 1]}, {"type": "Sprite", "image": "plate", "size": [400, 40]}]},
    {"name": "Title", "layer": "UI", "position": [0, -27], "components": [
        {"type": "UiAnchor", "anchor": [0, 1]},
        {"type": "TextLabel", "text": "SUPPLY LINES  \u00b7  TEST DRIVE", "fontSize": 20, "color": [0.96, 0.94, 0.86]}]},
    {"name": "Trucks", "children": trucks},
    {"name": "CameraButtons", "layer": "UI", "children": cam_buttons},
  ],
}
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'testdrive.json'), 'w').write(
  "// Test drive: a flat start, 400 m of gentle hills, a 12 % grade up to a plateau and down again,\n"
  "// then a long flat; one truck of every drivable model under Trucks/<class>/M<model>, only\n"
  "// TRK0025/M0 active (--truck CLASS:MODEL picks another). Cab objects carry their field's name.\n"
  "// Generated by make_testdrive.py: edit that, not this.\n"
  + json.dumps(scene, indent=1, ensure_ascii=False) + "\n")
print(len(json.dumps(scene)))
