// The vehicle catalogue: its rows as the game reads them, the scene piece that places every
// model, and the refusal of a bad row with the file, the place and the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Registration.h"
#include "platform/scene/DataFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"
#include "shared/PrefKeys.h"
#include "shared/VehicleCatalogue.h"

using namespace sl;

namespace {

const std::string kTwoClasses = std::string(SL_FIXTURES_DIR) + "/vehicles/two_classes.json";

// Gives an empty string for a file that cannot be opened.
std::string fileText(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(VehicleCatalogue, ReadsClassesModelsSetsAndFlagsInTheFilesOrder) {
    const auto cat = readVehicleCatalogue(kTwoClasses);
    ASSERT_EQ(cat->trucks.size(), 2u);
    EXPECT_EQ(cat->trucks[1].name, "TRK0250");
    // One count for each class, in file order: TRK0025 has one model and TRK0250 has two.
    EXPECT_EQ(cat->truckModelCounts(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(cat->truck(1, 1)->price, 900);
    EXPECT_EQ(cat->truck(1, 1)->description, "<b>Tanker hauler</b>\nThree axles and a tank.");
    // A lookup is by class index, then model index, both from 0. One past the last model, one past
    // the last class and a negative class each give null instead of throwing, so callers can probe
    // without checking the range first.
    EXPECT_EQ(cat->truck(1, 2), nullptr);
    EXPECT_EQ(cat->truck(2, 0), nullptr);
    EXPECT_EQ(cat->truck(-1, 0), nullptr);
    // Set Y is set X's drive on three axles: what it writes, its own; the rest, X's.
    const ParameterSet* x = cat->parameterSet(0, 0);
    // parameterSet takes a truck's class and model, not the set's own position: the first model of
    // class 1 drives on set Y.
    const ParameterSet* y = cat->parameterSet(1, 0);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(y->name, "Y");
    EXPECT_EQ(y->NrAxles, 3);
    EXPECT_FLOAT_EQ(y->DifGearRatio, 6.5f);
    // Y is written as like X, so a row it writes itself replaces X's whole row, and the two below,
    // which it leaves out, come over from X unchanged. A change to X in the fixture therefore
    // changes Y as well.
    EXPECT_NE(y->EngTrqMax_y, x->EngTrqMax_y);
    EXPECT_EQ(y->EngTrqMax_x, x->EngTrqMax_x);
    EXPECT_EQ(y->TRNGearDesAry, x->TRNGearDesAry);
    // A set can be found by its name too, and that entry also carries what lies outside the
    // powertrain, such as the template its trucks are built from.
    EXPECT_EQ(cat->set("Y")->templ, "TruckF");
    EXPECT_EQ(cat->parameterSet(1, 5), nullptr);
    ASSERT_EQ(cat->trailers.size(), 2u);
    // The class without a trailer takes index 0, so the cart, the first real trailer, is class 1.
    EXPECT_TRUE(cat->trailers[0].noTrailer);
    EXPECT_EQ(cat->trailer(1, 0)->templ, "TrailerOneTon");
    EXPECT_EQ(cat->trailer(1, 0)->price, 700);
    // Saved keys: a bought mask for every truck class and every trailer class with a trailer.
    EXPECT_EQ(boughtMaskKeys(*cat),
              (std::vector<std::string>{"TRK0025modelsBought", "TRK0250modelsBought", "TRL0100modelsBought"}));
}

// A scene that includes a catalogue gets every model placed by its templates, and its world
// that catalogue.
TEST(VehicleCatalogue, AScenePlacesEveryModelFromItsTemplatesAndItsWorldTakesTheCatalogue) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    World w(reg);
    // Checked before loading, so that the catalogue found afterwards can only have come from the
    // scene's include.
    EXPECT_FALSE(hasVehicleCatalogue(w));
    // The scene's text is given here, and the path after it says where that text counts as lying:
    // the include is looked up from that folder, as the catalogue's file name below confirms.
    loadSceneText(w, R"({"include": ["vehicles/two_classes.json"], "layers": ["UI"],
        "objects": [{"template": "GarageTrucks"}, {"template": "GarageTrailers"}]})",
                  std::string(SL_FIXTURES_DIR) + "/garage.json");
    ASSERT_TRUE(hasVehicleCatalogue(w));
    const VehicleCatalogue& cat = vehicleCatalogue(w);
    EXPECT_EQ(cat.file, std::string(SL_FIXTURES_DIR) + "/vehicles/two_classes.json");
    for (size_t c = 0; c < cat.trucks.size(); ++c)
        for (size_t m = 0; m < cat.trucks[c].models.size(); ++m) {
            // For the second model of the second class this is "Trucks/TRK0250/M1".
            const std::string path = "Trucks/" + cat.trucks[c].name + "/M" + std::to_string(m);
            // Finds inactive objects as well, which this loop needs because all the models but one
            // are hidden.
            const GameObject* model = w.findPathAny(path);
            ASSERT_NE(model, nullptr) << path;
            // In the yard where its set stands, only the first model shown, each with its own
            // picture and description and its cab hidden.
            EXPECT_EQ(model->localPosition().xy(), cat.set(cat.trucks[c].models[m].set)->yardAt) << path;
            // Only Trucks/TRK0025/M0 starts active; the first model of the other class is hidden
            // too.
            EXPECT_EQ(model->activeSelf(), c == 0 && m == 0) << path;
            EXPECT_EQ(model->getComponent<TextLabel>()->text, cat.trucks[c].models[m].description) << path;
            EXPECT_EQ(model->findDescendant("Chassis/Body")->getComponent<Sprite>()->image,
                      truckPictureName(cat.trucks[c].name, static_cast<int32_t>(m)))
                << path;
            EXPECT_FALSE(model->findChild("Cab")->activeSelf()) << path;
        }
    // For trailers the check is on the class objects: the class without a trailer is shown and the
    // cart's class is hidden.
    EXPECT_TRUE(w.findPathAny("Trailers/TRL0000")->activeSelf());
    EXPECT_FALSE(w.findPathAny("Trailers/TRL0100")->activeSelf());
    const GameObject* cart = w.findPathAny("Trailers/TRL0100/M0");
    ASSERT_NE(cart, nullptr);
    // A trailer's picture name is built from its class and its model index, so renaming a class in
    // the catalogue means renaming its pictures.
    EXPECT_EQ(cart->getComponent<Sprite>()->image, "trailer_TRL0100_M0");
    EXPECT_EQ(cart->getComponent<TextLabel>()->text, "<b>Cart</b>");
    EXPECT_NE(cart->getComponent<HingeJoint>(), nullptr);
    // Even the class without a trailer has a model object, with a label to show for that choice.
    EXPECT_EQ(w.findPathAny("Trailers/TRL0000/M0")->getComponent<TextLabel>()->text, "<b>None</b>");
}

// What a catalogue may not say, each refused where it is written: one change to the two-class
// catalogue at a time.
TEST(VehicleCatalogue, ABadRowIsRefusedWithItsPlaceAndReason) {
    const std::string good = fileText(kTwoClasses);
    // The unchanged fixture has to be accepted first, or a refusal below could come from a fault
    // already in it and prove nothing about the case.
    ASSERT_NO_THROW(parseVehicleCatalogue(readDataText(good, "v.json")));
    // `from` is text to find in the fixture and `to` what takes its place, an empty `to` removing
    // it. `place` and `reason` are what the message must then name.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* place;
        const char* reason;
    };
    // Each `from` must match the fixture letter for letter, line breaks and indentation included,
    // so reformatting that file breaks cases here. Only its first occurrence is changed, which
    // decides the place expected. Engine speeds must strictly rise: with 200 written twice, the
    // second, at index 5, is the one refused. In the circle case Y is already like X, and making X
    // like Y closes the loop.
    const Case cases[] = {
        {"a class no scene can name", R"("class": "TRK0250")", R"("class": "TRK0300")", "$.trucks[1].class",
         "not a truck class a scene can name"},
        {"a trailer class among the trucks", R"("class": "TRK0250")", R"("class": "TRL0100")", "$.trucks[1].class",
         "not a truck class"},
        {"a class twice", R"("class": "TRK0250")", R"("class": "TRK0025")", "$.trucks[1].class", "listed twice"},
        {"a model of no set", R"({"set": "Y", "price": 600)", R"({"set": "Z", "price": 600)",
         "$.trucks[1].models[0].set", "no set 'Z'"},
        {"a price below nothing", R"("price": 600)", R"("price": -600)", "$.trucks[1].models[0].price", "0 credits or more"},
        {"a misspelt flag", R"("set": "X", "price": 0,)", R"("set": "X", "price": 0, "synchro": true,)",
         "$.trucks[0].models[0].synchro", "unknown key 'synchro'"},
        {"a class without models", R"("models": [{"set": "X", "price": 0, "description": "<b>Runabout</b>\nThe test catalogue's first truck."}])",
         R"("models": [])", "$.trucks[0].models", "at least one model"},
        {"like a set there is not", R"({"like": "X",)", R"({"like": "W",)", "$.sets.Y.powertrain.like", "no set 'W'"},
        {"sets like each other in a circle", R"("EngTrqMax_x": [-500)", R"("like": "Y", "EngTrqMax_x": [-500)",
         "$.sets.X.powertrain.like", "in a circle"},
        {"a gear the gearbox has not", R"("TRNGearDesAry": [-1, -10, -10, 0, 1, 2, 3])",
         R"("TRNGearDesAry": [-1, -10, -10, 0, 1, 2, 4])", "$.sets.X.powertrain.TRNGearDesAry[6]", "a gear of TrnGearRatio"},
        {"a lever slot past the cab's", R"("TrnLeverSlot": [0, 4, 5, 6, 1, 2, 3])", R"("TrnLeverSlot": [0, 4, 5, 7, 1, 2, 3])",
         "$.sets.X.powertrain.TrnLeverSlot[3]", "slots are 0..6"},
        {"engine speeds that do not rise", R"([-500, -1, 0, 1, 200, 300)", R"([-500, -1, 0, 1, 200, 200)",
         "$.sets.X.powertrain.EngTrqMax_x[5]", "must rise"},
        {"a torque row of another length", R"("EngTrqIdl_y": [0, 0, 0, 0, 0, 30, 9, 0, 0, 0, 0, 0, 0, 0])",
         R"("EngTrqIdl_y": [0, 0, 0, 0, 0, 30, 9, 0, 0, 0, 0, 0, 0])", "$.sets.X.powertrain.EngTrqIdl_y", "expected 14 entries"},
        {"a missing number", R"("EngPwrCrk": 160, )", "", "$.sets.X.powertrain", "missing key 'EngPwrCrk'"},
        {"four axles", R"("NrAxles": 3)", R"("NrAxles": 4)", "$.sets.Y.powertrain.NrAxles", "2 axles or 3"},
        {"two models without a trailer", R"("models": [{"price": 0, "description": "<b>None</b>"}])",
         R"("models": [{"price": 0, "description": "<b>None</b>"}, {"price": 0, "description": "<b>None</b>"}])",
         "$.trailers[0].models", "exactly one model"},
        {"a trailer without a look", R"("description": "<b>Cart</b>",
               "look": {"style": "canvas", "size": [3.2, 0.7], "paint": [0.3, 0.3, 0.2]})",
         R"("description": "<b>Cart</b>")", "$.trailers[1].models[0]", "missing key 'look'"},
        {"a newer format", R"("version": 1)", R"("version": 2)", "$.version", "newer than this game reads"},
        {"another kind of table", R"("table": "vehicles")", R"("table": "routes")", "$.table", "expected the table"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that no change carries over into the next.
        std::string text = good;
        const size_t at = text.find(c.from);
        // A pattern gone from the fixture ends the whole test here; otherwise replace would throw
        // on npos without saying which case was stale.
        ASSERT_NE(at, std::string::npos) << c.name << ": the fixture has no " << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        try {
            parseVehicleCatalogue(readDataText(text, "v.json"));
            // Records the failure and goes on, unlike an ASSERT, so one run shows every bad row
            // that was accepted.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const DataError& e) {
            const std::string what = e.what();
            // The place must follow the file name directly, as in "v.json: $.trucks[1].class: ",
            // so a right reason given for the wrong row still fails.
            EXPECT_EQ(what.rfind(std::string("v.json: ") + c.place + ": ", 0), 0u) << c.name << ": " << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << c.name << ": " << what;
        }
    }
}

}  // namespace
