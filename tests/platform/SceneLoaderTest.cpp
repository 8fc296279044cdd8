// Scene files into real worlds: values of every kind, templates, references, bindings, and
// the refusal of bad files with file, place and reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SceneTestTypes.h"
#include "TestFolder.h"
#include "TestNames.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"

using namespace sl;
using sltest::Gadget;

namespace {

// Ends in a slash because file names are appended directly. The refusal test also expects messages
// about fixture files to begin with this text.
const std::string kScenes = std::string(SL_FIXTURES_DIR) + "/scenes/";

// Gives each test its own registry and an empty world, so objects and shared values from one scene
// cannot reach the next test.
class SceneLoader : public ::testing::Test {
protected:
    // Has to stay above world: members are built in order of declaration, and the world is
    // constructed from this registry.
    ComponentRegistry reg = sltest::makeTestRegistry();
    World world{reg};

    // Returns the first Gadget on the object, where a type derived from Gadget counts too. It
    // throws rather than returning null, since a reference must refer to something and ASSERT
    // macros cannot be used in a function that returns a value; the exception ends the test as a
    // failure. Inactive objects are found as well, as Yard/Crane shows.
    Gadget& gadget(const std::string& path) {
        GameObject* o = world.findPathAny(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) throw std::runtime_error("no object " + path);
        Gadget* g = o->getComponent<Gadget>();
        if (!g) throw std::runtime_error("no Gadget on " + path);
        return *g;
    }
};

TEST_F(SceneLoader, SetsEveryKindOfFieldTransformsAndSettingsWithoutActivating) {
    // Depot stands before Yard and yet refers to Yard/Crane, so references can only be resolved
    // once the objects of the whole file exist. Counter is written like a field of the Gadget, but
    // its value ends up in the world's shared GadgetShared.
    loadSceneText(world, R"({
      "version": 1,
      "fixedDeltaTime": 0.01,
      "layers": ["UI"],
      "objects": [
        {"name": "Depot", "position": [1, 2, 3], "rotation": 90, "scale": [2, 0.5], "layer": "UI",
         "components": [{"type": "Gadget", "flag": true, "count": -7, "radius": 0.25, "label": "dépôt",
           "weights": [1, 2.5], "ids": [4, 5], "offset": [0.5, -1], "anchor": [1, 2],
           "tint": "#ff8000", "torque": [[1000, 200], [3000, 350]],
           "target": "Yard/Crane", "items": ["Yard", "/Yard/Crane", null],
           "buddy": "Yard/Crane.Gadget", "crew": ["Yard/Crane.Gadget", "Depot.Gadget"],
           "Counter": 12}]},
        {"name": "Yard", "active": false, "children": [
          {"name": "Crane", "components": [{"type": "Gadget", "tint": [0, 0.5, 1, 0.25], "enabled": false}]}
        ]}
      ]
    })", "inline.json");

    ASSERT_EQ(world.rootCount(), 2u);
    // Loading only builds and fills the objects. Activation is a separate step for the caller, so
    // at this point no component has been created in the sense of created().
    EXPECT_FALSE(world.activated());
    Gadget& g = gadget("Depot");
    EXPECT_FALSE(g.created());
    EXPECT_TRUE(g.flag);
    EXPECT_EQ(g.count, -7);
    EXPECT_FLOAT_EQ(g.radius, 0.25f);
    EXPECT_EQ(g.label, "dépôt");
    EXPECT_EQ(g.weights, (std::vector<float>{1.0f, 2.5f}));
    EXPECT_EQ(g.ids, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(g.offset, (Vec2{0.5f, -1.0f}));
    // Two numbers are enough for a three-part vector; z becomes 0.
    EXPECT_EQ(g.anchor, (Vec3{1.0f, 2.0f, 0.0f}));
    // In #ff8000 the middle pair is hex 80, which is 128, so green is 128/255. With no alpha given
    // the colour is opaque.
    EXPECT_EQ(g.tint, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    // The curve's keys are [1000, 200] and [3000, 350]; evaluated exactly at the last key it gives
    // that key's value.
    EXPECT_FLOAT_EQ(g.torque.evaluate(3000.0f), 350.0f);
    EXPECT_EQ(g.torque.keys().size(), 2u);

    GameObject* crane = world.findPathAny("Yard/Crane");
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(g.target, crane);
    // The leading slash in "/Yard/Crane" makes no difference for an object outside templates. A
    // null entry is kept as a null pointer, so the list still has three entries and the positions
    // match the file.
    EXPECT_EQ(g.items, (std::vector<GameObject*>{world.findPathAny("Yard"), crane, nullptr}));
    Gadget& c = gadget("Yard/Crane");
    EXPECT_EQ(g.buddy, &c);
    // A component may refer to itself: Depot's own Gadget is the second entry.
    EXPECT_EQ(g.crew, (std::vector<Gadget*>{&c, &g}));
    EXPECT_EQ(c.tint, (Color{0.0f, 0.5f, 1.0f, 0.25f}));
    // The enabled flag is a key of the component like its fields, and it is separate from the
    // active flag of the object, checked on Yard below.
    EXPECT_FALSE(c.enabled());
    EXPECT_EQ(world.global<sltest::GadgetShared>().Counter, 12);

    GameObject* depot = world.findPathAny("Depot");
    EXPECT_EQ(depot->localPosition(), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(depot->localRotation(), 90.0f);
    EXPECT_EQ(depot->localScale(), (Vec2{2.0f, 0.5f}));
    EXPECT_EQ(world.layerName(depot->layer()), "UI");
    EXPECT_FALSE(world.findPathAny("Yard")->activeSelf());
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.01f);
}

TEST_F(SceneLoader, TemplateInstancesAreDistinctAndTakeTheirOverrides) {
    // Three layers of values meet here: what Wheel sets, what Truck overrides on its own wheels,
    // and what Heavy overrides on its truck. Light uses the same templates without overrides and
    // shows whether anything of Heavy's leaks into them.
    loadSceneText(world, R"({
      "templates": {
        "Wheel": {"components": [{"type": "Gadget", "radius": 0.5}]},
        "Truck": {"children": [
          {"name": "Chassis", "components": [{"type": "Gadget", "label": "chassis"}], "children": [
            {"template": "Wheel", "name": "Whl1", "position": [-1, 0]},
            {"template": "Wheel", "name": "Whl2", "position": [1, 0], "overrides": {"Gadget.radius": 0.55}}
          ]},
          {"name": "Cab", "components": [{"type": "Gadget"}]}
        ]}
      },
      "objects": [
        {"template": "Truck", "name": "Light"},
        {"template": "Truck", "name": "Heavy", "position": [20, 0],
         "overrides": {"Chassis/Whl1.Gadget.radius": 0.7, "Chassis.position": [0, 1.5], "Cab.active": false,
                       "Chassis/Whl2.Gadget.label": "rear"},
         "children": [{"name": "Crate", "components": [{"type": "Gadget", "label": "extra"}]}],
         "components": [{"type": "Gadget", "label": "heavy root"}]}
      ]
    })", "trucks.json");

    // Templates do not become objects by themselves; only the two instances are roots.
    ASSERT_EQ(world.rootCount(), 2u);
    // Whl1 of Light keeps Wheel's 0.5 and Whl2 takes Truck's 0.55. On Heavy the outermost override
    // wins for Whl1, giving 0.7.
    EXPECT_FLOAT_EQ(gadget("Light/Chassis/Whl1").radius, 0.5f);
    EXPECT_FLOAT_EQ(gadget("Light/Chassis/Whl2").radius, 0.55f);
    EXPECT_FLOAT_EQ(gadget("Heavy/Chassis/Whl1").radius, 0.7f);
    EXPECT_FLOAT_EQ(gadget("Heavy/Chassis/Whl2").radius, 0.55f);  // the inner override stays
    EXPECT_EQ(gadget("Heavy/Chassis/Whl2").label, "rear");
    // Heavy's "rear" went to its own instance only; the template, and so Light, keeps the empty
    // default.
    EXPECT_EQ(gadget("Light/Chassis/Whl2").label, "");
    EXPECT_NE(&gadget("Light/Chassis/Whl1"), &gadget("Heavy/Chassis/Whl1"));

    // Without a position the object stands at the origin of its parent. Heavy's override moves its
    // own Chassis to y 1.5 and leaves this one alone.
    EXPECT_EQ(world.findPathAny("Light/Chassis")->localPosition(), (Vec3{}));
    EXPECT_EQ(world.findPathAny("Heavy/Chassis")->localPosition(), (Vec3{0.0f, 1.5f, 0.0f}));
    EXPECT_EQ(world.findPathAny("Heavy")->localPosition(), (Vec3{20.0f, 0.0f, 0.0f}));
    EXPECT_EQ(world.findPathAny("Heavy/Chassis/Whl2")->localPosition(), (Vec3{1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(world.findPathAny("Light/Cab")->activeSelf());
    EXPECT_FALSE(world.findPathAny("Heavy/Cab")->activeSelf());

    // Children and components written beside "template" are added to what the template brings and
    // do not replace it: Heavy still has its Chassis and Cab.
    EXPECT_EQ(gadget("Heavy/Crate").label, "extra");
    EXPECT_EQ(gadget("Heavy").label, "heavy root");
    // Chassis and Cab, and nothing of what was added to Heavy.
    EXPECT_EQ(world.findPathAny("Light")->childCount(), 2u);
    EXPECT_EQ(world.findPathAny("Light")->components().size(), 0u);
}

TEST_F(SceneLoader, ReferencesResolveInTheirInstanceOrFromTheRoot) {
    // The path forms covered: a plain path starts at the instance, "/" at the root of the scene,
    // "." is the instance itself, ".." its parent, and ".Type" a component on the object where the
    // path starts. Both trucks come from one template, so a path resolved against the wrong
    // instance would show up as a pointer into the other truck.
    loadSceneText(world, R"({
      "templates": {
        "Truck": {"children": [
          {"name": "Chassis", "components": [{"type": "Gadget", "buddy": "Cab.Gadget", "target": "/Depot",
                                              "crew": [".Special"]}]},
          {"name": "Cab", "components": [{"type": "Gadget", "target": "."}], "children": [
            {"template": "Seat", "overrides": {"Gadget.buddy": "../../Chassis.Gadget", "Gadget.target": ".."},
             "components": [{"type": "Gadget", "buddy": "../.Gadget"}]}
          ]}
        ], "components": [{"type": "Special"}]},
        "Seat": {"components": [{"type": "Gadget", "crew": [".Gadget"]}]}
      },
      "objects": [
        {"name": "Boss", "components": [{"type": "Gadget", "buddy": "T2/Chassis.Gadget", "crew": ["Depot.Gadget"]}]},
        {"template": "Truck", "name": "T1"},
        {"template": "Truck", "name": "T2", "overrides": {"Cab.Gadget.buddy": "/Boss.Gadget"},
         "components": [{"type": "Gadget", "buddy": "Cab/Seat.Gadget"}]},
        {"name": "Depot", "components": [{"type": "Special"}]}
      ]
    })", "refs.json");

    // Inside a template, a relative path starts at that instance.
    EXPECT_EQ(gadget("T1/Chassis").buddy, &gadget("T1/Cab"));
    // T2's own Cab, although T1 has a Cab at the same path and was built first.
    EXPECT_EQ(gadget("T2/Chassis").buddy, &gadget("T2/Cab"));
    // The "." is written on Cab but means the instance the template made, so it leads to T1 and
    // not to the Cab.
    EXPECT_EQ(gadget("T1/Cab").target, world.findPathAny("T1"));
    // T2 carries two components that count as Gadgets. The template's Special comes first, so it
    // is both what ".Special" finds and what gadget() returns.
    EXPECT_EQ(gadget("T2/Chassis").crew, (std::vector<Gadget*>{&gadget("T2")}));
    // Absolute paths, forward references, and a derived type found under its base's name.
    EXPECT_EQ(gadget("T1/Chassis").target, world.findPathAny("Depot"));
    // Boss stands before T2 in the file, so this path leads forward to an object built later.
    EXPECT_EQ(gadget("Boss").buddy, &gadget("T2/Chassis"));
    // Depot has only a Special; asking for a Gadget there finds it, because a Special is a Gadget.
    EXPECT_EQ(gadget("Boss").crew, (std::vector<Gadget*>{&gadget("Depot")}));
    // Overrides and extra components start at the instance they are given to; ".." climbs.
    EXPECT_EQ(gadget("T2/Cab").buddy, &gadget("Boss"));
    // The buddy was set by an override on T2 alone, so T1's Cab keeps the null default.
    EXPECT_EQ(gadget("T1/Cab").buddy, nullptr);
    // Index 0 is the template's Special and index 1 the Gadget added on the instance: added
    // components follow those of the template.
    EXPECT_EQ(world.findPathAny("T2")->getComponents<Gadget>().at(1)->buddy, &gadget("T2/Cab/Seat"));
    Gadget& seat = gadget("T1/Cab/Seat");
    // The override "../../Chassis.Gadget" starts at the Seat instance: the first ".." is Cab, the
    // second is T1, and from there it goes down to Chassis.
    EXPECT_EQ(seat.buddy, &gadget("T1/Chassis"));
    EXPECT_EQ(seat.target, world.findPathAny("T1/Cab"));
    // Inside Seat's own template ".Gadget" is the Seat, though that Seat was made within a Truck.
    EXPECT_EQ(seat.crew, (std::vector<Gadget*>{&seat}));
    // The Gadget added to Seat starts at Seat too, so "../.Gadget" climbs one step to the Gadget
    // on Cab.
    EXPECT_EQ(world.findPathAny("T1/Cab/Seat")->getComponents<Gadget>().at(1)->buddy, &gadget("T1/Cab"));
}

TEST_F(SceneLoader, BindingsCallTheBoundOperation) {
    // Horn's Ping is bound twice on purpose: equal entries must be kept and called twice, not
    // merged into one.
    loadSceneText(world, R"({"objects": [
      {"name": "Button", "components": [{"type": "Gadget",
         "onPress": [{"target": "Horn.Gadget", "op": "Ping"}, {"target": "Horn.Gadget", "op": "Ping"},
                     {"target": "Lamp.Gadget", "op": "Accelerate"}]}]},
      {"name": "Horn", "components": [{"type": "Gadget"}]},
      {"name": "Lamp", "components": [{"type": "Gadget"}]}
    ]})", "bindings.json");
    // Loading leaves the world inactive, so it is activated before an operation is invoked in it.
    world.activate();
    ASSERT_TRUE(world.invoke(gadget("Button"), "Fire"));
    EXPECT_EQ(gadget("Horn").pings, 2);
    EXPECT_EQ(gadget("Lamp").count, 1);
    // The operations run on the bound targets; the Button that fires them is left unchanged.
    EXPECT_EQ(gadget("Button").pings, 0);
}

TEST_F(SceneLoader, IncludedTemplatesAndLayersAreUsable) {
    // Read from disk, because an include is found relative to the scene's folder. The numbers
    // expected below are written in the fixture and have to change together with it.
    loadScene(world, kScenes + "with_include.json");
    EXPECT_FLOAT_EQ(gadget("Cart/Front").radius, 0.6f);
    EXPECT_FLOAT_EQ(gadget("Cart/Rear").radius, 0.5f);
    // The buddy path resolves within the wheel's own instance, for a template taken from an
    // included file just as for one written in the scene.
    EXPECT_EQ(gadget("Cart/Rear").buddy, &gadget("Cart/Rear"));
    EXPECT_EQ(world.layerName(world.findPathAny("Cart/Front")->layer()), "Wheels");
}

TEST_F(SceneLoader, AFileIncludedByTwoPartsIsReadOnce) {
    // The expected two roots and the shared layer hold only if the common part is taken once,
    // although two parts of this scene include it.
    loadScene(world, kScenes + "with_shared_parts.json");
    EXPECT_FLOAT_EQ(gadget("Cart/Front").radius, 0.6f);
    EXPECT_FLOAT_EQ(gadget("Barrow/Only").radius, 0.5f);
    EXPECT_EQ(world.layerName(world.findPathAny("Barrow/Only")->layer()), "Wheels");
    ASSERT_EQ(world.rootCount(), 2u);  // the included file's objects come first, once
    EXPECT_EQ(world.root(0)->name(), "Cart");
}

TEST_F(SceneLoader, OverridesReachTheComponentOfATypeByItsIndex) {
    // Hub's Gadgets, counted in file order, are "first" [0], the Special [1] and "third" [2];
    // Other is skipped. A type without an index means the first, so "Hub.Gadget.radius" sets [0].
    // Special[0] counts Specials only and therefore reaches the same component as Gadget[1].
    loadSceneText(world, R"({
      "templates": {"Axle": {"children": [{"name": "Hub", "components": [
        {"type": "Gadget", "label": "first"}, {"type": "Other"}, {"type": "Special"},
        {"type": "Gadget", "label": "third"}]}]}},
      "objects": [{"template": "Axle", "name": "A", "overrides": {
        "Hub.Gadget.radius": 2, "Hub.Gadget[1].radius": 3, "Hub.Gadget[2].radius": 4, "Hub.Special[0].flag": true}}]
    })", "axle.json");
    const auto gadgets = world.findPathAny("A/Hub")->getComponents<Gadget>();
    ASSERT_EQ(gadgets.size(), 3u);  // the Special counts as a Gadget
    EXPECT_FLOAT_EQ(gadgets[0]->radius, 2.0f);
    EXPECT_FLOAT_EQ(gadgets[1]->radius, 3.0f);
    // Confirms that the middle one is the Special, so the radius set through Gadget[1] and the
    // flag set through Special[0] met on one component.
    EXPECT_NE(dynamic_cast<sltest::Special*>(gadgets[1]), nullptr);
    EXPECT_TRUE(gadgets[1]->flag);
    EXPECT_FLOAT_EQ(gadgets[2]->radius, 4.0f);
    EXPECT_EQ(gadgets[2]->label, "third");
    // The flag went to the Special and not to the first Gadget on the object.
    EXPECT_FALSE(gadgets[0]->flag);
}

TEST_F(SceneLoader, TemplateParametersTakeTheArgumentsOfEachInstance) {
    // A parameter whose default is null has to be given by the instance; another default is used
    // when no argument comes. BigCart declares no parameters of its own, yet C can pass "at" to
    // it, and the argument goes on to Cart.
    loadSceneText(world, R"({
      "templates": {
        "Wheel": {"params": {"radius": null, "label": "plain"},
                  "components": [{"type": "Gadget", "radius": "$radius", "label": "$label"}]},
        "Cart": {"params": {"size": null, "at": [0, 0], "tag": "$not a parameter"},
                 "children": [
                   {"template": "Wheel", "name": "Front", "position": "$at", "args": {"radius": "$size"}},
                   {"template": "Wheel", "name": "Rear", "args": {"radius": 0.25, "label": "$tag"},
                    "overrides": {"Gadget.weights": ["$size", 2]}}]},
        "BigCart": {"template": "Cart", "args": {"size": 0.75, "at": [1, 0]}}
      },
      "objects": [
        {"template": "Cart", "name": "A", "args": {"size": 0.5}},
        {"template": "BigCart", "name": "B"},
        {"template": "BigCart", "name": "C", "args": {"at": [3, 4]}}
      ]
    })", "carts.json");
    // The value travels two levels: A gives size 0.5, Cart hands "$size" to the wheel as radius,
    // and the wheel puts "$radius" into its Gadget.
    EXPECT_FLOAT_EQ(gadget("A/Front").radius, 0.5f);
    EXPECT_EQ(gadget("A/Front").label, "plain");  // the default
    EXPECT_EQ(world.findPathAny("A/Front")->localPosition(), (Vec3{}));
    EXPECT_FLOAT_EQ(gadget("A/Rear").radius, 0.25f);
    EXPECT_EQ(gadget("A/Rear").label, "$not a parameter");  // only "$name" strings are replaced
    // Parameters are also replaced inside an array within an override: "$size" becomes 0.5 and the
    // literal 2 stays.
    EXPECT_EQ(gadget("A/Rear").weights, (std::vector<float>{0.5f, 2.0f}));
    // A template that instantiates another passes its arguments on; an instance's win.
    EXPECT_FLOAT_EQ(gadget("B/Front").radius, 0.75f);
    EXPECT_EQ(world.findPathAny("B/Front")->localPosition(), (Vec3{1, 0, 0}));
    // C replaces only "at"; its size still comes from BigCart's 0.75. Arguments are merged one by
    // one, not as a whole set.
    EXPECT_FLOAT_EQ(gadget("C/Front").radius, 0.75f);
    EXPECT_EQ(world.findPathAny("C/Front")->localPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(gadget("C/Rear").weights, (std::vector<float>{0.75f, 2.0f}));
}

// A scene that must be refused. Every fragment in expected has to appear in the message, in
// whatever order, so a row can check the place and the reason without fixing the full wording.
struct BadScene {
    const char* name;
    std::string text;  ///< inline text, or a fixture file name when it ends in ".json"
    std::vector<std::string> expected;  ///< fragments of the message
};

// Prints the name alone; the text of a row can run to megabytes.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.name; }

// Has no members: the test builds its registry and world itself, as it needs an object in the
// world before loading.
class BadSceneFiles : public ::testing::TestWithParam<BadScene> {};

// Stops in the middle of the component, right after a comma, so the text that follows must hold at
// least one field and must not end in a comma itself.
const std::string kGadget = R"({"objects": [{"name": "A", "components": [{"type": "Gadget", )";
// The Gadget under test is always $.objects[0].components[0]. Object B carries only an Other,
// which gives the reference rows an object that exists but has no Gadget, and a component of the
// wrong type.
std::string gadgetWith(const std::string& fields) { return kGadget + fields + "}]}, {\"name\": \"B\", \"components\": [{\"type\": \"Other\"}]}]}"; }

// Returns an empty string for n = 0.
std::string repeated(const std::string& piece, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// Objects inside objects, n deep, written in "children".
std::string nestedChildren(size_t n) {
    // Each piece opens one object and one array, and each "]}" closes that pair, so the text is
    // valid JSON and only its depth can be refused. The brackets nest two levels per object, far
    // past the limit of 100 for n = 8500.
    return R"({"objects": [)" + repeated(R"({"name": "A", "children": [)", n) + repeated("]}", n) + "]}";
}

// Templates D1 is D0, D2 is D1, ... Dn-1; one object of Dn-1.
std::string templateChain(size_t n) {
    // The JSON stays a few levels deep however long the chain is, so this passes the parser's
    // limit on nesting and reaches the separate limit of 32 on template instances.
    std::string t = R"({"templates": {"D0": {"components": [{"type": "Gadget"}]})";
    for (size_t i = 1; i < n; ++i) t += ", \"D" + std::to_string(i) + "\": {\"template\": \"D" + std::to_string(i - 1) + "\"}";
    // n must be at least 1, since n - 1 is unsigned and would wrap around for 0.
    return t + R"(}, "objects": [{"template": "D)" + std::to_string(n - 1) + "\"}]}";
}

// Templates T0 ... Tn-1, each three objects deep with the next template at the bottom.
std::string deepThroughTemplates(size_t n) {
    // One template adds three levels of objects: the instance itself, a and b. With n = 25 that
    // makes 75, over the limit of 64 objects, while 25 nested instances stay under the limit of
    // 32. So the row tests the object depth and not the template depth; a change of either limit
    // means choosing n again.
    std::string t = R"({"templates": {)";
    for (size_t i = 0; i < n; ++i) {
        t += (i ? ", " : "") + std::string("\"T") + std::to_string(i) + R"(": {"children": [{"name": "a", "children": [{"name": "b")";
        // The last template has no successor to name, so its b stays without children.
        if (i + 1 < n) t += R"(, "children": [{"template": "T)" + std::to_string(i + 1) + "\"}]";
        t += "}]}]}";
    }
    return t + R"(}, "objects": [{"template": "T0"}]})";
}

// Templates of ten children each, levels deep: 10^levels objects.
std::string tenfoldTemplates(size_t levels) {
    // Small text, huge result: seven templates for levels = 6, but 10^6 objects at the lowest
    // level alone. Nesting stays well within the depth limits, so the refusal has to come from the
    // limit of 100000 objects.
    std::string t = R"({"templates": {"L0": {"components": [{"type": "Gadget"}]})";
    for (size_t i = 1; i <= levels; ++i) {
        t += ", \"L" + std::to_string(i) + "\": {\"children\": [";
        // The children are named c0 to c9 because siblings of one name are refused, which would
        // hide the limit this text is meant to reach.
        for (int c = 0; c < 10; ++c)
            t += (c ? ", " : "") + std::string(R"({"name": "c)") + std::to_string(c) + R"(", "template": "L)" + std::to_string(i - 1) + "\"}";
        t += "]}";
    }
    // A single object of the top template sets off the whole expansion.
    return t + R"(}, "objects": [{"template": "L)" + std::to_string(levels) + "\"}]}";
}

// Writes n zeros as a flat array, and still one zero for n = 0. For 2000000 that is about 6 MB, a
// value far too long to be repeated whole in a message.
std::string flatArray(size_t n) {
    std::string a = "[0";
    for (size_t i = 1; i < n; ++i) a += ", 0";
    return a + "]";
}

TEST_P(BadSceneFiles, AreRefusedWithFilePlaceAndReasonAndLeaveNothingBehind) {
    const BadScene& c = GetParam();
    ComponentRegistry reg = sltest::makeTestRegistry();
    World world(reg);
    // An object from before the load. It has to survive the failed load, while whatever the bad
    // scene had already built is gone.
    world.createObject("Earlier");
    // Tells a fixture name from inline text by its ending. The length check comes first, so that
    // the substr and the look at the first character stay within the string.
    const bool isFile = c.text.size() > 5 && c.text.substr(c.text.size() - 5) == ".json" && c.text[0] != '{';
    try {
        // Only a SceneError counts as a refusal. An exception of another type, such as one from
        // the JSON library, is not caught here and fails the test.
        if (isFile) loadScene(world, kScenes + c.text);
        else loadSceneText(world, c.text, "bad.json");
        // Returns from the test at once, so an accepted scene is reported by this failure alone
        // and not by the checks further down.
        FAIL() << "accepted";
    } catch (const SceneError& e) {
        const std::string msg = e.what();
        // rfind from position 0 is a test for "starts with". For fixtures only the folder is
        // compared, because an error inside an included file names that file and not the scene
        // that was loaded.
        EXPECT_EQ(msg.rfind(isFile ? kScenes : std::string("bad.json"), 0), 0u) << msg;
        // A refused value is shown cut short, however large it is.
        EXPECT_LT(msg.size(), 1500u) << msg.substr(0, 1500);
        // A missing fragment does not stop the loop, so one run reports them all together with the
        // message.
        for (const std::string& f : c.expected) EXPECT_NE(msg.find(f), std::string::npos) << "missing '" << f << "' in: " << msg;
    }
    // Only "Earlier" is left: a refused scene takes its own objects away again and touches nothing
    // that was there before.
    EXPECT_EQ(world.rootCount(), 1u);
    // The "validation" row sets Counter to 5 beside a bad radius, so this shows that shared values
    // are not changed by a scene that fails late.
    EXPECT_EQ(world.global<sltest::GadgetShared>().Counter, 0);
    // The world's default step, unchanged by the rows that give a bad one.
    EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
}

// Most places are JSON paths; errors of the parser give line and column, counted from 1, as in
// column 14 for the number after {"gravity": [. A fault inside a template names both the template
// and the instance in brackets. The numeric rows lie past the type they are meant for: 3000000000
// is over the int maximum of 2147483647, 1e300 is over a float's range but fits a double, and
// 1e400 fits neither.
INSTANTIATE_TEST_SUITE_P(SceneLoader, BadSceneFiles, ::testing::Values(
    BadScene{"syntax", "bad_syntax.json", {"line 4, column", "syntax error"}},
    BadScene{"not_an_object", "[1, 2]", {"bad.json: $: a scene file holds a JSON object"}},
    BadScene{"unknown_top_key", R"({"objets": []})", {"$.objets: unknown key"}},
    BadScene{"newer_version", R"({"version": 2, "objects": []})", {"$.version: format version 2 is newer"}},
    BadScene{"bad_time_step", R"({"fixedDeltaTime": 0})", {"$.fixedDeltaTime:", "(0, 1]"}},
    BadScene{"no_name", R"({"objects": [{"position": [0, 0]}]})", {"$.objects[0]: an object needs a \"name\""}},
    BadScene{"unknown_object_key", R"({"objects": [{"name": "A", "positon": [0, 0]}]})", {"$.objects[0].positon: unknown key"}},
    BadScene{"bad_position", R"({"objects": [{"name": "A", "position": [0]}]})", {"$.objects[0].position: expected [x, y]"}},
    BadScene{"undeclared_layer", R"({"objects": [{"name": "A", "layer": "Cargo"}]})", {"$.objects[0].layer", "'Cargo' is not declared"}},
    BadScene{"unknown_type", R"({"objects": [{"name": "A", "components": [{"type": "Gizmo"}]}]})",
             {"$.objects[0].components[0].type: unknown component type 'Gizmo'"}},
    BadScene{"unknown_field", gadgetWith(R"("radus": 1)"), {"$.objects[0].components[0].radus: unknown field 'radus' of Gadget"}},
    BadScene{"read_only_field", gadgetWith(R"("pingCount": 1)"), {"components[0].pingCount", "read-only"}},
    BadScene{"float_as_string", gadgetWith(R"("radius": "big")"), {"components[0].radius: expected a number, got a string"}},
    BadScene{"int_with_fraction", gadgetWith(R"("count": 2.5)"), {"components[0].count: expected an int"}},
    BadScene{"int_too_big", gadgetWith(R"("count": 3000000000)"), {"components[0].count: number out of range"}},
    BadScene{"float_too_big", gadgetWith(R"("radius": 1e300)"), {"components[0].radius: number out of range"}},
    BadScene{"bool_as_int", gadgetWith(R"("flag": 1)"), {"components[0].flag: expected true or false"}},
    BadScene{"array_element", gadgetWith(R"("weights": [1, "x"])"), {"components[0].weights[1]: expected a number"}},
    BadScene{"bad_hex_colour", gadgetWith(R"("tint": "#12345")"), {"components[0].tint: expected a colour"}},
    BadScene{"colour_out_of_range", gadgetWith(R"("tint": [0, 0, 2])"), {"components[0].tint[2]: colour channels lie in 0..1"}},
    BadScene{"curve_key", gadgetWith(R"("torque": [[0, 1], [2]])"), {"components[0].torque[1]: a curve key is [t, v]"}},
    BadScene{"dangling_object", gadgetWith(R"("target": "Nowhere/Shed")"), {"components[0].target: no object 'Nowhere/Shed'"}},
    BadScene{"dangling_in_array", gadgetWith(R"("items": ["B", "B/Gone"])"), {"components[0].items[1]: no object 'B/Gone'"}},
    BadScene{"component_missing", gadgetWith(R"("buddy": "B.Gadget")"), {"components[0].buddy: object 'B' has no Gadget component"}},
    BadScene{"component_wrong_type", gadgetWith(R"("buddy": "B.Other")"), {"components[0].buddy:", "wrong type"}},
    BadScene{"component_ref_without_type", gadgetWith(R"("buddy": "B")"), {"components[0].buddy: a component reference is OBJECT.Type"}},
    BadScene{"binding_unknown_op", gadgetWith(R"("onPress": [{"target": "A.Gadget", "op": "Explode"}])"),
             {"components[0].onPress[0].op: Gadget has no operation 'Explode'"}},
    BadScene{"binding_dangling", gadgetWith(R"("onPress": [{"target": "C.Gadget", "op": "Ping"}])"),
             {"components[0].onPress[0].target: no object 'C'"}},
    BadScene{"validation", gadgetWith(R"("radius": 0, "Counter": 5)"), {"bad.json: $.objects[0].components[0].radius: radius must be positive"}},
    BadScene{"unknown_template", R"({"objects": [{"template": "Tank"}]})", {"$.objects[0].template: unknown template 'Tank'"}},
    BadScene{"template_cycle", R"({"templates": {"A": {"children": [{"template": "B"}]}, "B": {"template": "A"}},
             "objects": [{"template": "A"}]})", {"template cycle: A -> B -> A"}},
    BadScene{"override_unknown_object", R"({"templates": {"T": {"children": [{"name": "Cab"}]}},
             "objects": [{"template": "T", "overrides": {"Cabin.active": false}}]})",
             {"$.objects[0].overrides[\"Cabin.active\"]: no object 'Cabin'"}},
    BadScene{"override_missing_component", R"({"templates": {"T": {"children": [{"name": "Cab"}]}},
             "objects": [{"template": "T", "overrides": {"Cab.Gadget.radius": 2}}]})", {"object 'Cab' has no Gadget component"}},
    BadScene{"override_index_past_the_last", R"({"templates": {"T": {"components": [{"type": "Gadget"}, {"type": "Gadget"}]}},
             "objects": [{"template": "T", "overrides": {"Gadget[2].radius": 2}}]})",
             {"$.objects[0].overrides[\"Gadget[2].radius\"]: object 'T' has 2 Gadget components, no [2]"}},
    BadScene{"override_bad_index", R"({"templates": {"T": {"components": [{"type": "Gadget"}]}},
             "objects": [{"template": "T", "overrides": {"Gadget[-1].radius": 2}}]})", {"Type[i], with i a whole number"}},
    BadScene{"argument_not_declared", R"({"templates": {"W": {"params": {"r": 1}, "components": [{"type": "Gadget", "radius": "$r"}]}},
             "objects": [{"template": "W", "args": {"rr": 2}}]})", {"$.objects[0].args.rr: template 'W' has no parameter 'rr'"}},
    BadScene{"argument_missing", R"({"templates": {"W": {"params": {"r": null}, "components": [{"type": "Gadget", "radius": "$r"}]}},
             "objects": [{"template": "W"}]})", {"$.objects[0]: template 'W' needs parameter 'r'"}},
    BadScene{"parameter_not_declared", R"({"templates": {"W": {"params": {"r": 1}, "components": [{"type": "Gadget", "radius": "$radius"}]}},
             "objects": [{"template": "W"}]})",
             {"$.templates.W.components[0].radius (in $.objects[0]): template 'W' has no parameter 'radius'"}},
    BadScene{"argument_of_the_wrong_kind", R"({"templates": {"W": {"params": {"r": 1}, "components": [{"type": "Gadget", "radius": "$r"}]}},
             "objects": [{"template": "W", "args": {"r": "big"}}]})",
             {"$.templates.W.components[0].radius (in $.objects[0]): expected a number, got a string"}},
    BadScene{"args_without_template", R"({"objects": [{"name": "A", "args": {}}]})", {"$.objects[0].args: args need"}},
    BadScene{"override_without_template", R"({"objects": [{"name": "A", "overrides": {}}]})", {"$.objects[0].overrides: overrides need"}},
    // A value that fails validation points at the override that set it, inside the instance it made.
    BadScene{"validation_of_override", R"({"templates": {"Wheel": {"components": [{"type": "Gadget", "radius": 0.5}]}},
             "objects": [{"template": "Wheel", "name": "W", "overrides": {"Gadget.radius": -1}}]})",
             {"$.objects[0].overrides[\"Gadget.radius\"]: radius must be positive"}},
    BadScene{"validation_in_template", R"({"templates": {"Wheel": {"components": [{"type": "Gadget", "radius": 0}]}},
             "objects": [{"name": "Truck", "children": [{"template": "Wheel"}]}]})",
             {"$.templates.Wheel.components[0].radius (in $.objects[0].children[0]): radius must be positive"}},
    BadScene{"include_cycle", "bad_include_cycle_a.json", {"include cycle:", "bad_include_cycle_b.json ->"}},
    BadScene{"error_in_included_file", "bad_uses_bad_part.json",
             {"bad_included_part.json: $.templates.Lamp.components[0].brightness", "unknown field"}},
    BadScene{"missing_file", "no_such_scene.json", {"cannot read the file"}},
    // Hostile files: bounded depth, expansion and message size; every library error has a place.
    BadScene{"objects_nested_8500_deep", nestedChildren(8500), {"bad.json: line 1, column", "nested deeper than 100 levels"}},
    BadScene{"objects_nested_deep_through_templates", deepThroughTemplates(25),
             {"objects nested deeper than 64 levels"}},
    BadScene{"template_chain_8300_long", templateChain(8300), {".template", "template instances nested deeper than 32"}},
    BadScene{"array_nested_3600_deep", gadgetWith(R"("weights": )" + repeated("[", 3600) + repeated("]", 3600)),
             {"nested deeper than 100 levels"}},
    BadScene{"huge_value_in_refusal", R"({"objects": [{"name": "A", "position": )" + flatArray(2000000) + "}]}",
             {"$.objects[0].position: expected [x, y] or [x, y, z], got [0, 0, 0", "..."}},
    BadScene{"million_objects", tenfoldTemplates(6), {"more than 100000 objects"}},
    BadScene{"number_beyond_double", R"({"gravity": [1e400, 0]})", {"bad.json: line 1, column 14: number out of range (1e400)"}},
    BadScene{"time_step_a_tenth_microsecond", R"({"fixedDeltaTime": 1e-7})", {"$.fixedDeltaTime:", "at least 0.0001"}},
    BadScene{"time_step_1e-30", R"({"fixedDeltaTime": 1e-30})", {"$.fixedDeltaTime:", "at least 0.0001"}},
    BadScene{"time_step_too_long", R"({"fixedDeltaTime": 2})", {"$.fixedDeltaTime:", "(0, 1]"}},
    BadScene{"key_twice", "{\"objects\": [],\n \"objects\": []}", {"bad.json: line 2, column 2: key \"objects\" is written twice", "first at line 1, column 2"}},
    BadScene{"field_twice", gadgetWith(R"("radius": 1, "radius": 2)"), {"key \"radius\" is written twice"}},
    BadScene{"siblings_of_one_name", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "A"}]})",
             {"$.objects[2]: two objects side by side are named 'A' (the other at $.objects[0])"}},
    BadScene{"children_of_one_name", R"({"objects": [{"name": "T", "children": [{"name": "W"}, {"name": "W"}]}]})",
             {"$.objects[0].children[1]: two objects side by side are named 'W'"}},
    BadScene{"instances_of_one_name", R"({"templates": {"Wheel": {}}, "objects": [{"template": "Wheel"}, {"template": "Wheel"}]})",
             {"two objects side by side are named 'Wheel'"}},
    BadScene{"include_climbs_out", R"({"include": ["../../../../../../../../etc/passwd"]})",
             {"$.include[0]: '../../../../../../../../etc/passwd' lies outside the content folders"}},
    BadScene{"include_a_device", R"({"include": ["/dev/zero"]})", {"$.include[0]: '/dev/zero': a device, not a regular file"}},
    BadScene{"include_a_folder", R"({"include": ["/tmp"]})", {"$.include[0]: '/tmp': a folder, not a regular file"}}),
    sltest::PrintedName());

}  // namespace

namespace {

// Only regular files of bounded size are read, the scene itself and what it includes: a pipe
// or a folder is refused at once, without waiting on it or reading it.
TEST(SceneFiles, OnlyRegularFilesOfBoundedSizeAreRead) {
    // The folder holds one example of each kind that is refused, plus a good part that shows the
    // same folder is otherwise usable.
    const std::filesystem::path dir = sltest::freshTestFolder("sl_scene_files");
    // Opening a pipe for reading waits until someone writes to it, and nobody does here. A loader
    // that opened it before looking at its kind would hang instead of failing.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    {
        // The inner block closes the stream, so that no buffered text is written after the file
        // has been resized.
        std::ofstream big(dir / "big.json");
        big << "{}";
    }
    // One byte over the limit, the smallest size that must be refused. The text begins as a valid
    // "{}", so the size is what has to stop it.
    std::filesystem::resize_file(dir / "big.json", kSceneMaxFileBytes + 1);  // sparse: no time spent
    std::ofstream(dir / "part.json") << R"({"objects": [{"name": "Part"}]})";
    struct Case {
        std::string scene;  // file to load; "" = scene.json including `include`
        std::string include;
        std::string expected;
    };
    // The first three load the bad path directly and the others through an include. The place
    // $.include[0] appears only for includes, as a scene named by the caller has no place in a
    // file. Bad kinds and sizes are shown with the full path, a location outside the folders with
    // the path as written.
    const Case cases[] = {
        {"pipe.json", "", "pipe.json: a pipe, not a regular file"},
        {".", "", ": a folder, not a regular file"},
        {"big.json", "", "big.json: the file is larger than 16 MiB"},
        {"", "pipe.json", "scene.json: $.include[0]: '" + (dir / "pipe.json").string() + "': a pipe, not a regular file"},
        {"", "big.json", "$.include[0]: '" + (dir / "big.json").string() + "': the file is larger than 16 MiB"},
        {"", "../../part.json", "$.include[0]: '../../part.json' lies outside the content folders"},
    };
    // Registry and world are made anew for each case, so the check for no roots cannot be upset by
    // an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene + c.include);
        ComponentRegistry reg = sltest::makeTestRegistry();
        World world(reg);
        // Overwrites the scene.json of the case before. The stream closes at the end of the
        // statement, before the file is loaded.
        if (c.scene.empty()) std::ofstream(dir / "scene.json") << R"({"include": [")" << c.include << R"("]})";
        try {
            loadScene(world, (dir / (c.scene.empty() ? "scene.json" : c.scene)).string());
            // Does not return, unlike FAIL, so the remaining cases still run and the trace tells
            // which one was accepted.
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        // No object may be left from a scene that was refused, whether it failed itself or through
        // its include.
        EXPECT_EQ(world.rootCount(), 0u);
    }
    // A part inside the folder is read.
    ComponentRegistry reg = sltest::makeTestRegistry();
    World world(reg);
    // The counterpart to the refusals: a path with "./" still lies in the scene's folder and must
    // not be taken for one that leaves it.
    std::ofstream(dir / "scene.json") << R"({"include": ["./part.json"]})";
    loadScene(world, (dir / "scene.json").string());
    EXPECT_NE(world.findPath("Part"), nullptr);
}

// An include is judged where its links lead: a link in the content folders to a file or a
// folder outside them is refused, one to a file inside them is read, whichever of the files
// of its folder the scene includes first.
TEST(SceneFiles, IncludesAreJudgedWhereTheirLinksLead) {
    const std::filesystem::path top = sltest::freshTestFolder("sl_scene_links");
    // The two folders are apart below top: content is game/content and outside is elsewhere, so
    // nothing in outside can be reached from content except through a link or by climbing.
    const std::filesystem::path content = top / "game" / "content", outside = top / "elsewhere";
    std::filesystem::create_directories(content / "parts");
    std::filesystem::create_directories(outside);
    std::ofstream(content / "parts" / "inside.json") << R"({"objects": [{"name": "Inside"}]})";
    std::ofstream(outside / "part.json") << R"({"objects": [{"name": "Outside"}]})";
    // By its written path this link lies in the content folder; only following it shows that the
    // file does not.
    std::filesystem::create_symlink(outside / "part.json", content / "parts" / "to_outside.json");
    std::filesystem::create_symlink(content / "parts" / "inside.json", content / "parts" / "to_inside.json");
    // Here the link is a folder in the middle of the path, while part.json itself is an ordinary
    // file. Looking only at the last part of the path would miss it.
    std::filesystem::create_directory_symlink(outside, content / "parts" / "out");
    struct Case {
        // Listed in the order in which the scene includes them; the index in the refusal refers to
        // this order.
        std::vector<std::string> includes;
        std::string refused;  // "" = read
        const char* object;
    };
    // Two cases include a good file of the parts folder first, so a judgement made for that folder
    // or file must not be carried over to the link that follows. The link alone is tested too, and
    // the last case shows that links as such are allowed.
    const Case cases[] = {
        {{"parts/inside.json", "parts/to_outside.json"}, "$.include[1]: 'parts/to_outside.json' lies outside the content folders", nullptr},
        {{"parts/to_outside.json"}, "$.include[0]: 'parts/to_outside.json' lies outside the content folders", nullptr},
        {{"parts/inside.json", "parts/out/part.json"}, "$.include[1]: 'parts/out/part.json' lies outside the content folders", nullptr},
        {{"parts/to_inside.json"}, "", "Inside"},
    };
    for (const Case& c : cases) {
        std::string list;
        // Builds the inside of a JSON array: the first entry opens with a quote only, later ones
        // with a comma before it, as in "a", "b".
        for (const std::string& i : c.includes) list += (list.empty() ? "\"" : ", \"") + i + "\"";
        SCOPED_TRACE(list);
        std::ofstream(content / "scene.json") << R"({"include": [)" << list << "]}";
        ComponentRegistry reg = sltest::makeTestRegistry();
        World world(reg);
        try {
            // The third argument names the content folders that includes must lie in; here it is
            // the single folder that also holds the scene.
            loadScene(world, (content / "scene.json").string(), {content.string()});
            // Reaching this line means the scene was read, which is right only for a case that
            // expects no refusal.
            EXPECT_EQ(c.refused, "") << "read";
            EXPECT_NE(world.findPath(c.object), nullptr);
        } catch (const SceneError& e) {
            EXPECT_NE(c.refused, "") << e.what();
            // Without an expected text the refusal is already reported by the check above, and
            // there is no message to compare.
            if (!c.refused.empty()) {
                EXPECT_NE(std::string(e.what()).find(c.refused), std::string::npos) << e.what();
            }
        }
    }
}

}  // namespace
