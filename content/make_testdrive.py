# Writes testdrive.json from the trucks' physical scale (keep it in step with src/powertrain/TruckRig.cpp).
# Run: python3 content/make_testdrive.py
import json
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
PT = "../.TRK_Powertrain"
def bind(op): return [{"target": PT, "op": op}]

def slider(name, initial, press=None, release=None, changed=None, interactable=True, pos=(0,0)):
    c = {"type": "Slider", "initialValue": initial, "size": [30, 120], "vertical": True, "interactable": interactable}
    if press: c["onPress"] = bind(press)
    if release: c["onRelease"] = bind(release)
    if changed: c["onValueChanged"] = bind(changed)
    return {"name": name, "position": list(pos), "components": [c]}

def button(name, pos, press=None, release=None, click=None, size=(34, 26)):
    c = {"type": "Button", "size": list(size)}
    if press: c["onPress"] = bind(press)
    if release: c["onRelease"] = bind(release)
    if click: c["onClick"] = bind(click)
    return {"name": name, "position": list(pos), "components": [c, {"type": "Sprite", "image": "cab_button", "size": list(size)}]}

def sprite(name, image, pos=(0,0), size=(20,20), active=True):
    o = {"name": name, "position": list(pos), "components": [{"type": "Sprite", "image": image, "size": list(size)}]}
    if not active: o["active"] = False
    return o

trn_slots = [(50,-106.5),(10,-74),(10,-139),(50,-74),(50,-139),(90,-74),(90,-139)]
cab_children = [
  slider("PedalThrottleSlider", 0.0, press="PEDThrottlePres", release="PEDThrottleRels", changed="PEDThrottlePres", pos=(560,-250)),
  slider("PedalBrakeSlider", 1.0, press="PEDBrakePres", release="PEDBrakeRels", changed="PEDBrakePres", pos=(500,-250)),
  slider("PedalClutchSlider", 1.0, press="PEDClutchPres", release="PEDClutchRels", pos=(440,-250)),
  slider("LeverThrottleSlider", 0.0, press="LEVHandThrottlePres", changed="LEVHandThrottlePres", pos=(-160,-250)),
  slider("EngSpdSlider", 0.0, interactable=False, pos=(200,-250)),
  slider("CluOutSlider", 0.0, interactable=False, pos=(230,-250)),
  slider("TrnOutSlider", 0.0, interactable=False, pos=(260,-250)),
]
for i,(x,y) in enumerate(trn_slots):
    cab_children.append(button("TRN%d" % i, (x,y), press="TRN%dBtnClick" % i, release="TRNXBtnRels"))
for i,(x,y) in enumerate([(-40,-89),(-40,-105)]):
    cab_children.append(button("TRF%d" % i, (x,y), press="TRF%dBtnClick" % i, release="TRNXBtnRels"))
for i,(x,y) in enumerate([(-72,-114),(-72,-139)]):
    cab_children.append(button("FWD%d" % i, (x,y), press="FWD%dBtnClick" % i, release="TRNXBtnRels"))
cab_children += [
  button("EngIgnSwitch", (-200,-120), click="EngIgnSwitchClick"),
  button("EngCrnkBtn", (-200,-160), press="EngCrnkBtnPres", release="EngCrnkBtnRels"),
  button("HandBrakeLever", (-117,-122), click="HandBrakeClick"),
  sprite("TRNLever", "lever_knob", (50,-106.5)),
  sprite("TRFLever", "lever_knob", (-40,-139)),
  sprite("FWDLever", "lever_knob", (-72,-139)),
  sprite("SpeedoNeedle", "needle", (300,-120), (6,60)),
  sprite("TachoNeedle", "needle", (380,-120), (6,60)),
  sprite("TachoNeedleNS", "needle_thin", (380,-120), (4,60)),
  sprite("ShiftPattern", "shift_pattern_0", (50,-106.5), (120,90)),
  {"name": "ShiftPatternSprites", "active": False, "children": [sprite("P%d" % i, "shift_pattern_%d" % i) for i in range(7)]},
  {"name": "LoopTimeInd", "position": [560,-330], "components": [{"type": "TextLabel", "text": "0.000", "fontSize": 14}]},
  {"name": "LoopTimeIndMax", "position": [560,-345], "components": [{"type": "TextLabel", "text": "0.000", "fontSize": 14}]},
]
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

templates = {
  "Cab": {"name": "Cab", "layer": "UI", "children": cab_children},
  "Sounds": {"name": "Sounds", "children": sounds},
}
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

for L,(M,(w,h),r,mw,wb,tand,damp,hz,zeta,tau,axles) in S.items():
    ride = 0.35 + h/2
    cx = -wb/2 - (tand/2 if axles == 3 else 0.0)
    front = -cx
    def wheel(name, lx):
        return {"name": name, "position": [round(lx,4), round(-ride,4)], "components": [
            {"type": "RigidBody", "mass": mw, "canSleep": False},
            {"type": "CircleCollider", "radius": r, "friction": 1.0},
            {"type": "Sprite", "image": "wheel", "size": [2*r, 2*r], "order": 2}]}
    def joint(wheelpath, lx):
        return {"type": "WheelJoint", "connectedBody": wheelpath + ".RigidBody", "anchor": [round(lx,4), round(-ride,4)],
                "connectedAnchor": [0,0], "frequency": hz, "dampingRatio": zeta}
    comps = [{"type": "RigidBody", "mass": M, "linearDamping": damp, "canSleep": False},
             {"type": "BoxCollider", "size": [w, h]},
             {"type": "Sprite", "image": "truck_body", "size": [w, h], "order": 1}]
    children = []
    if axles == 2:
        children += [wheel("TRK_Whl1", front), wheel("TRK_Whl2", front - wb)]
        comps += [joint("TRK_Whl1", front), joint("TRK_Whl2", front - wb)]
    else:
        children.append(wheel("TRK_Whl1", front))
        comps.append(joint("TRK_Whl1", front))
        children.append({"name": "TRK_Tandem", "components": [joint("TRK_Tandem/TRK_Whl2", front - wb), joint("TRK_Tandem/TRK_Whl3", front - wb - tand)],
                         "children": [wheel("TRK_Whl2", front - wb), wheel("TRK_Whl3", front - wb - tand)]})
    children += [{"name": "TrailerHitch", "position": [round(-w/2,4), round(-h/2+0.1,4)]}, {"template": "Cab"}, {"template": "Sounds"}]
    comps.append(pt_fields(tau))
    templates["Truck" + L] = {"position": [round(cx,4), round(r + ride,4)], "components": comps, "children": children}

# The road: flat start, gentle hills, flat, a 12 % grade, a plateau, down again, a long flat.
pts = [(-50,0),(60,0)]
import math
x = 60
for i in range(1, 41):   # 400 m of gentle hills, 3 % at most
    xx = 60 + i*10
    pts.append((xx, round(1.5*math.sin(i*10*2*math.pi/200), 3)))
x = 460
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

scene = {
  "version": 1, "fixedDeltaTime": 0.02, "gravity": [0, -9.81], "layers": ["Terrain", "UI"],
  "templates": templates,
  "objects": [
    {"name": "TestDrive", "components": [{"type": "TestDrive", "driving": True}]},
    {"name": "Road", "layer": "Terrain", "components": [{"type": "TerrainCollider", "points": road, "friction": 1.0}]},
    {"name": "Trucks", "children": trucks},
  ],
}
open(__import__('os').path.join(__import__('os').path.dirname(__file__), 'testdrive.json'), 'w').write(
  "// Test drive: a flat start, 400 m of gentle hills, a 12 % grade up to a plateau and down again,\n"
  "// then a long flat; one truck of every drivable model under Trucks/<class>/M<model>, only\n"
  "// TRK0025/M0 active (--truck CLASS:MODEL picks another). Cab objects carry their field's name.\n"
  + json.dumps(scene, indent=1) + "\n")
print(len(json.dumps(scene)))
