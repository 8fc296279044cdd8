// The game's own scene, content/game.json, loaded as the game loads it: it starts on the route
// map with route 1 selected and the first truck active, the garages' catalogues hold every
// drivable truck and trailer model, and each route has its markers and its backdrop.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "game/GameFixture.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneLoader.h"
#include "powertrain/TRK_Powertrain.h"
#include "scenery/ArtBank.h"
#include "scenery/VehicleArt.h"
#include "shared/VehicleCatalogue.h"

using namespace sl;

namespace {

const std::string kGame = std::string(SL_CONTENT_DIR) + "/game.json";

struct GameWorld {
    ComponentRegistry reg = test::gameRegistry();
    PrefStore store;
    World w{reg, WorldServices{nullptr, &store}};
    GameCtl* ctl = nullptr;
    GameWorld() {
        loadScene(w, kGame);
        w.activate();
        ctl = dynamic_cast<GameCtl*>(w.findOnly("GameCtl"));
    }
};

TEST(GameContent, StartsOnTheRouteMapWithRouteOneAndTheFirstTruck) {
    GameWorld g;
    ASSERT_NE(g.ctl, nullptr);
    const GameCtlState& st = g.w.global<GameCtlState>();
    EXPECT_EQ(st.RouteSelected, 1);
    EXPECT_TRUE(g.ctl->M01Screen->activeInHierarchy());
    for (GameObject* s : {g.ctl->M02Screen, g.ctl->M03Screen, g.ctl->M04Screen, g.ctl->M08Screen, g.ctl->DriveScreen,
                          g.ctl->PauseScreen, g.ctl->DriveHud})
        EXPECT_FALSE(s->activeInHierarchy()) << s->path();
    // Only the first truck runs; the others wait in their garage, inactive.
    const std::vector<TRK_Powertrain*> trucks = g.w.findAll<TRK_Powertrain>();
    ASSERT_EQ(trucks.size(), 1u);
    EXPECT_EQ(trucks[0]->gameObject().path(), "Trucks/TRK0025/M0");
    EXPECT_EQ(st.TRKActiveRb, trucks[0]->gameObject().findChild("Chassis")->getComponent<RigidBody>());
    EXPECT_EQ(g.store.getInt("TRK0025modelsBought"), 1);
}

TEST(GameContent, TheGaragesHoldEveryDrivableTruckAndTrailerWithItsDescription) {
    GameWorld g;
    ASSERT_NE(g.ctl, nullptr);
    const VehicleCatalogue& cat = vehicleCatalogue(g.w);
    EXPECT_EQ(cat.file, std::string(SL_CONTENT_DIR) + "/vehicles.json");  // the scene's own
    ASSERT_EQ(g.ctl->TRKClasses.size(), cat.trucks.size());
    for (size_t c = 0; c < cat.trucks.size(); ++c) {
        const TruckClass& row = cat.trucks[c];
        EXPECT_EQ(g.ctl->TRKClasses[c].group->path(), "Trucks/" + row.name);
        ASSERT_EQ(g.ctl->TRKClasses[c].models.size(), row.models.size()) << row.name;
        for (size_t m = 0; m < row.models.size(); ++m) {
            GameObject* model = g.ctl->TRKClasses[c].models[m];
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->name(), "M" + std::to_string(m));
            const TextLabel* d = model->getComponent<TextLabel>();
            ASSERT_NE(d, nullptr) << model->path();
            EXPECT_EQ(d->text, row.models[m].description) << model->path();
            EXPECT_EQ(d->text.rfind("<b>", 0), 0u) << model->path();
            EXPECT_NE(model->findChild("Chassis")->findChild("TrailerHitch"), nullptr) << model->path();
            EXPECT_EQ(g.ctl->TRKprice[c][m], row.models[m].price) << model->path();
        }
    }
    ASSERT_EQ(g.ctl->TRLClasses.size(), cat.trailers.size());
    for (size_t c = 0; c < cat.trailers.size(); ++c) {
        const TrailerClass& row = cat.trailers[c];
        ASSERT_EQ(g.ctl->TRLClasses[c].models.size(), row.models.size()) << row.name;
        for (size_t m = 0; m < row.models.size(); ++m) {
            GameObject* model = g.ctl->TRLClasses[c].models[m];
            ASSERT_NE(model->getComponent<TextLabel>(), nullptr) << model->path();
            EXPECT_EQ(model->getComponent<TextLabel>()->text, row.models[m].description) << model->path();
            EXPECT_EQ(g.ctl->TRLprice[c][m], row.models[m].price) << model->path();
            // Every real trailer couples by its own hinge; "no trailer" has nothing to couple.
            EXPECT_EQ(model->getComponent<HingeJoint>() != nullptr, !row.noTrailer) << model->path();
        }
    }
    for (const VehicleClass& other : g.ctl->TRKOtherClasses) EXPECT_FALSE(other.group->activeSelf()) << other.group->path();
    for (const VehicleClass& other : g.ctl->TRLOtherClasses) EXPECT_FALSE(other.group->activeSelf()) << other.group->path();
}

// The catalogue's yard places (its sets' and trailers' yardAt) put every truck's coupling point
// and every trailer's drawbar end on one line, where the garages frame them (ZeroPoint).
TEST(GameContent, EveryVehicleStandsInTheYardWithItsCouplingPointOnTheGaragesLine) {
    GameWorld g;
    ASSERT_NE(g.ctl, nullptr);
    const float line = g.w.global<GameCtlState>().ZeroPoint->position().x;
    for (const VehicleClass& vc : g.ctl->TRKClasses)
        for (GameObject* m : vc.models) {
            const GameObject* hitch = m->findDescendant("Chassis/TrailerHitch");
            ASSERT_NE(hitch, nullptr) << m->path();
            EXPECT_NEAR(hitch->position().x, line, 1e-4f) << m->path();
        }
    for (const VehicleClass& vc : g.ctl->TRLClasses)
        for (GameObject* m : vc.models) {
            const HingeJoint* drawbar = m->getComponent<HingeJoint>();
            if (vc.noTrailer) continue;
            ASSERT_NE(drawbar, nullptr) << m->path();
            EXPECT_NEAR(m->position().x + drawbar->anchor.x, line, 1e-4f) << m->path();
        }
}

// Each truck and trailer of the catalogue shows a picture of its own, drawn for the outline its
// sprite stretches it to (the same proportions, so that fenders sit over the wheels).
TEST(GameContent, EveryTruckAndTrailerModelShowsAPictureOfItsOwnInItsSpritesProportions) {
    GameWorld g;
    ASSERT_NE(g.ctl, nullptr);
    std::map<std::string, std::string> shownBy;
    auto check = [&](const GameObject& model, const Sprite* sprite) {
        ASSERT_NE(sprite, nullptr) << model.path();
        const auto [it, fresh] = shownBy.emplace(sprite->image, model.path());
        EXPECT_TRUE(fresh) << model.path() << " shows " << sprite->image << " as " << it->second << " does";
        const Image img = makeVehicleArt(vehicleCatalogue(g.w), sprite->image);
        ASSERT_GT(img.width, 0) << model.path() << ": no picture " << sprite->image;
        EXPECT_NEAR(static_cast<float>(img.width) / static_cast<float>(img.height), sprite->size.x / sprite->size.y,
                    0.02f * sprite->size.x / sprite->size.y)
            << model.path() << ": " << sprite->image;
    };
    size_t models = 0;
    for (const VehicleClass& vc : g.ctl->TRKClasses)
        for (GameObject* m : vc.models) {
            const GameObject* body = m->findDescendant("Chassis/Body");
            ASSERT_NE(body, nullptr) << m->path();
            check(*m, body->getComponent<Sprite>());
            ++models;
        }
    for (const VehicleClass& vc : g.ctl->TRLClasses)
        for (GameObject* m : vc.models)
            if (!vc.noTrailer) {
                check(*m, m->getComponent<Sprite>());
                ++models;
            }
    EXPECT_EQ(shownBy.size(), models);
}

// Every route has its own frame and yard; its group (road, yard, signs and backdrop) shows alone
// once it is chosen for a drive.
TEST(GameContent, EveryRouteHasItsLinesInOrderAndEnglandAndFranceHaveTheirOwnBackdrop) {
    GameWorld g;
    ASSERT_NE(g.ctl, nullptr);
    const GameCtlState& st = g.w.global<GameCtlState>();
    const auto n = static_cast<size_t>(gameRoutes()->count());
    ASSERT_EQ(g.ctl->LVLBackgrnds.size(), n);
    for (size_t r = 0; r < n; ++r) {
        EXPECT_LT(st.LVLStartPos[r], st.LVLEndPos[r]) << "route " << r + 1;
        ASSERT_NE(g.ctl->LVLBackgrnds.at(r), nullptr) << "route " << r + 1;
    }
    // Route 1 shows at first; a French route shows its own one instead.
    EXPECT_TRUE(g.ctl->LVLBackgrnds[0]->activeSelf());
    for (size_t r = 1; r < n; ++r) EXPECT_FALSE(g.ctl->LVLBackgrnds[r]->activeSelf()) << "route " << r + 1;
    g.w.global<GameCtlState>().RouteSelected = 4;
    ASSERT_TRUE(g.w.invoke(*g.ctl, "SelectParallaxBackground"));
    EXPECT_FALSE(g.ctl->LVLBackgrnds[0]->activeSelf());
    EXPECT_TRUE(g.ctl->LVLBackgrnds[3]->activeSelf());
    const auto hills = [](const GameObject* route) -> const Sprite* {
        const GameObject* row = route->findChild("Backdrop") ? route->findChild("Backdrop")->findChild("HillsNear") : nullptr;
        const GameObject* tiles = row ? row->findChild("Tiles") : nullptr;
        return tiles ? tiles->getComponent<Sprite>() : nullptr;
    };
    const Sprite* england = hills(g.ctl->LVLBackgrnds[0]);
    const Sprite* france = hills(g.ctl->LVLBackgrnds[3]);
    ASSERT_TRUE(england && france);
    EXPECT_NE(england->image, france->image);
    // Routes 1 to 3 run in England (Reading, Hawthorn, Portland), 4 to 7 in France.
    for (size_t r = 0; r < n; ++r) {
        const Sprite* own = hills(g.ctl->LVLBackgrnds[r]);
        ASSERT_NE(own, nullptr) << "route " << r + 1;
        EXPECT_EQ(own->image, (r < 3 ? england : france)->image) << "route " << r + 1;
    }
}


// Each route lies in its own frame with its own yard: choosing one and opening the truck garage
// moves the vehicles into that yard, at the same place before its start line as in route 1's, on
// its ground, with its backdrop's rows where route 1's stand around the truck.
TEST(GameContent, ChoosingARouteMovesTheVehiclesIntoItsOwnYardUnderItsOwnBackdrop) {
    GameWorld g;
    ASSERT_NE(g.ctl, nullptr);
    const GameCtlState& st = g.w.global<GameCtlState>();
    const GameObject* truck = g.ctl->TRKActive;
    ASSERT_NE(truck, nullptr);
    auto rows = [](const GameObject* route) {
        std::map<std::string, float> x;
        const GameObject* bd = route->findChild("Backdrop");
        for (size_t i = 0; bd && i < bd->childCount(); ++i) x[bd->child(i)->name()] = bd->child(i)->position().x;
        return x;
    };
    g.w.frame(0.02f);
    const float before = truck->position().x - st.LVLStartPos[0];
    const std::map<std::string, float> route1 = rows(g.ctl->LVLBackgrnds[0]);
    ASSERT_EQ(route1.size(), 5u);
    std::set<float> starts;
    const int n = gameRoutes()->count();
    for (int r = 1; r <= n; ++r) {
        ASSERT_TRUE(g.w.invoke(*g.ctl, "M01_MainMenuRoute" + routeDigits(r) + "Btn"));
        ASSERT_TRUE(g.w.invoke(*g.ctl, "MenuShowTrucks"));
        g.w.frame(0.02f);
        const float start = st.LVLStartPos[static_cast<size_t>(r - 1)];
        starts.insert(start);
        EXPECT_NEAR(truck->position().x - start, before, 0.01f) << "route " << r;
        EXPECT_NEAR(g.ctl->TRKActiveStartPos.x - start, -st.LVLStartPos[0], 0.01f) << "route " << r;
        for (size_t i = 0; i < static_cast<size_t>(n); ++i)
            EXPECT_EQ(g.ctl->LVLBackgrnds[i]->activeSelf(), i + 1 == static_cast<size_t>(r)) << r;
        for (const auto& [name, x] : rows(g.ctl->LVLBackgrnds[static_cast<size_t>(r - 1)]))
            EXPECT_NEAR(x - start, route1.at(name) - st.LVLStartPos[0], 0.05f) << "route " << r << " " << name;
    }
    EXPECT_EQ(starts.size(), static_cast<size_t>(n)) << "every route has a yard of its own";
}
}  // namespace

namespace {

/// The game's scene loaded but not activated: what the content file itself holds.
struct GameContent {
    ComponentRegistry reg = test::gameRegistry();
    PrefStore store;
    World w{reg, WorldServices{nullptr, &store}};
    GameContent() { loadScene(w, kGame); }
    /// The component of that type on the root object that holds it in the game scene.
    Component& only(const std::string& type) {
        const std::map<std::string, std::string> holder = {{"GameCtl", "Controller"}, {"LoadUnload", "Cargo"}, {"GameCam", "GameCam"}};
        GameObject* o = w.findPathAny(holder.at(type));
        if (o)
            for (const auto& c : o->components())
                if (c->type().name == type) return *c;
        ADD_FAILURE() << "no " << type;
        static Component* none = nullptr;
        return *none;
    }
    /// An object array field of a component, by name.
    static std::vector<GameObject*> objects(const Component& c, const std::string& field) {
        const FieldDesc* f = c.type().field(field);
        if (!f) return {};
        return std::get<std::vector<GameObject*>>(f->get(c));
    }
};

/// The routes of the game's table.
int routeCount() { return gameRoutes()->count(); }

std::string rr(int r) { return routeDigits(r); }

/// Height of a route's road at world x, from its terrain's points (the road object sits at the
/// route's origin).
float groundAt(const GameObject& road, float x) {
    const std::vector<float>& p = road.getComponent<TerrainCollider>()->points;
    const float ox = road.position().x, oy = road.position().y;
    for (size_t i = 0; i + 3 < p.size(); i += 2) {
        const float x0 = p[i] + ox, x1 = p[i + 2] + ox;
        if (x >= x0 && x <= x1) return oy + p[i + 1] + (p[i + 3] - p[i + 1]) * (x - x0) / (x1 - x0);
    }
    return NAN;
}

/// Lowest and highest y of an item's colliders relative to its own y (its box, and the wheels
/// and trail of a towed gun).
std::pair<float, float> extent(const GameObject& item) {
    float lo = 0, hi = 0;
    auto add = [&](const GameObject& o, float dy) {
        if (const BoxCollider* b = o.getComponent<BoxCollider>()) lo = std::min(lo, dy - b->size.y / 2), hi = std::max(hi, dy + b->size.y / 2);
        if (const CircleCollider* c = o.getComponent<CircleCollider>()) lo = std::min(lo, dy - c->radius), hi = std::max(hi, dy + c->radius);
    };
    add(item, 0);
    for (size_t i = 0; i < item.childCount(); ++i) add(*item.child(i), item.child(i)->localPosition().y);
    return {lo, hi};
}

TEST(GameContent, EveryRouteCarriesAtLeastItsAvailablePoundsInAtMost32ItemsACategory) {
    GameContent g;
    const Component& cargo = g.only("LoadUnload");
    for (int r = 1; r <= routeCount(); ++r) {
        const RouteRow& row = gameRoutes()->row(r);
        for (int c = 0; c < 7; ++c) {
            const std::vector<GameObject*> items = GameContent::objects(cargo, "LVL" + rr(r) + "Cargo" + std::to_string(c));
            const std::string where = "route " + std::to_string(r) + " category " + std::to_string(c);
            EXPECT_LE(items.size(), 32u) << where;
            float lbs = 0;
            for (const GameObject* item : items) {
                ASSERT_NE(item, nullptr) << where;
                lbs += item->getComponent<RigidBody>()->mass / 0.14f;
                EXPECT_FALSE(item->getComponent<TextLabel>()->text.empty()) << item->path();
                EXPECT_FALSE(item->getComponent<Sprite>()->image.empty()) << item->path();
                EXPECT_EQ(item->path().rfind("Routes/Route" + rr(r) + "/", 0), 0u) << item->path();
            }
            if (!row.carries[static_cast<size_t>(c)]) {
                EXPECT_TRUE(items.empty()) << where;
            } else {
                EXPECT_GE(lbs, row.pounds[static_cast<size_t>(c)] - 0.01f) << where;
            }
        }
    }
}

// The put-back after a drive drops an item at height 2 above its start x: the ground there must
// lie below its bottom, and the item must start in the yard, before the start line.
TEST(GameContent, EveryItemStartsInItsYardWithTheGroundBelowItsPutBackHeight) {
    GameContent g;
    const Component& cargo = g.only("LoadUnload");
    const Component& ctl = g.only("GameCtl");
    const std::vector<GameObject*> starts = GameContent::objects(ctl, "LVLStartPosGOArray");
    ASSERT_EQ(starts.size(), static_cast<size_t>(routeCount()));
    for (int r = 1; r <= routeCount(); ++r) {
        const GameObject* road = g.w.findPathAny("Routes/Route" + rr(r) + "/Road");
        ASSERT_NE(road, nullptr) << r;
        for (int c = 0; c < 7; ++c)
            for (const GameObject* item : GameContent::objects(cargo, "LVL" + rr(r) + "Cargo" + std::to_string(c))) {
                const float x = item->position().x;
                const auto [lo, hi] = extent(*item);
                EXPECT_LT(groundAt(*road, x), 2.0f - (hi - lo)) << item->path();
                EXPECT_LT(x, starts[static_cast<size_t>(r - 1)]->position().x) << item->path();
                // Standing on the ground, not in it.
                EXPECT_GE(item->position().y + lo, groundAt(*road, x) - 0.01f) << item->path();
            }
    }
}

// Each route's yard is dressed to its briefing (the farm, the quays, the harbour's ship, the beach's
// obstacles, the depot's drums, the ruins, the Paris houses): a group "Props" of pictures only,
// nothing a truck or an item could meet, each picture in its sprite's proportions and standing on
// the yard's ground or sunk into it; every route shows at least one picture no other yard shows.
TEST(GameContent, EveryYardHasALookOfItsOwnMadeOfPicturesOnly) {
    GameContent g;
    std::map<std::string, std::set<int>> shownOn;
    for (int r = 1; r <= routeCount(); ++r) {
        const GameObject* road = g.w.findPathAny("Routes/Route" + rr(r) + "/Road");
        const GameObject* props = g.w.findPathAny("Routes/Route" + rr(r) + "/Props");
        ASSERT_TRUE(road && props) << "route " << r;
        EXPECT_GE(props->childCount(), 4u) << "route " << r;
        EXPECT_TRUE(props->components().empty()) << props->path();
        for (size_t i = 0; i < props->childCount(); ++i) {
            const GameObject& p = *props->child(i);
            EXPECT_EQ(p.childCount(), 0u) << p.path();
            ASSERT_EQ(p.components().size(), 1u) << p.path() << ": a picture and nothing else";
            const Sprite* s = p.getComponent<Sprite>();
            ASSERT_NE(s, nullptr) << p.path();
            const Image img = makeArt(s->image);
            ASSERT_GT(img.width, 0) << p.path() << ": no picture " << s->image;
            EXPECT_NEAR(static_cast<float>(img.width) / static_cast<float>(img.height), s->size.x / s->size.y,
                        0.02f * s->size.x / s->size.y)
                << p.path() << ": " << s->image;
            const float x = p.position().x;
            EXPECT_LE(p.position().y - s->size.y / 2, groundAt(*road, x)) << p.path() << " floats over the ground";
            shownOn[s->image].insert(r);
        }
    }
    std::set<int> withOwn;
    for (const auto& [image, routes] : shownOn)
        if (routes.size() == 1) withOwn.insert(*routes.begin());
    EXPECT_EQ(withOwn.size(), static_cast<size_t>(routeCount())) << "a route's yard shows only what another's shows too";
}

// Each route's signs lie between its start and end lines, every one with its picture; a STOP
// sign is labelled "STOP", a traffic light "TLIGHT" with its green light as its first two
// children; every route has at least one of each.
TEST(GameContent, EveryRouteHasLabelledStopSignsAndTrafficLightsBetweenItsLines) {
    GameContent g;
    const Component& ctl = g.only("GameCtl");
    const std::vector<GameObject*> starts = GameContent::objects(ctl, "LVLStartPosGOArray");
    const std::vector<GameObject*> ends = GameContent::objects(ctl, "LVLEndPosGOArray");
    for (int r = 1; r <= routeCount(); ++r) {
        const float start = starts.at(static_cast<size_t>(r - 1))->position().x;
        const float end = ends.at(static_cast<size_t>(r - 1))->position().x;
        EXPECT_LT(start, end) << r;
        int stops = 0, lights = 0;
        for (const GameObject* sign : GameContent::objects(ctl, "LVLRoadSigns" + std::to_string(r) + "GO")) {
            ASSERT_NE(sign, nullptr) << r;
            EXPECT_NE(sign->getComponent<Sprite>(), nullptr) << sign->path();
            EXPECT_GT(sign->position().x, start) << sign->path();
            EXPECT_LT(sign->position().x, end) << sign->path();
            const TextLabel* label = sign->getComponent<TextLabel>();
            if (!label) continue;
            if (label->text == "STOP") {
                ++stops;
            } else {
                EXPECT_EQ(label->text, "TLIGHT") << sign->path();
                ++lights;
                ASSERT_GE(sign->childCount(), 2u) << sign->path();
                EXPECT_NE(sign->child(0)->name().find("Green"), std::string::npos) << sign->path();
                EXPECT_NE(sign->child(1)->name().find("Green"), std::string::npos) << sign->path();
            }
        }
        EXPECT_GE(stops, 1) << "route " << r;
        EXPECT_GE(lights, 1) << "route " << r;
    }
}

// Every object the controller and the cargo handling name is in the scene (the few the garages
// and the coupling set while playing excepted).
TEST(GameContent, EveryObjectTheControllerAndTheCargoHandlingNameIsThere) {
    GameContent g;
    const std::set<std::string> setWhilePlaying = {"TRKActive", "TRKActiveRb", "TRKActiveRbPublic", "TRKTrailerHitch",
                                                   "TRLActive", "TRLHingejoint", "ZeroPoint", "SpriteCargo",
                                                   "SpriteCargoOld", "TRKTrailerHitchGO", "TRLCargoHingejoint"};
    for (const std::string type : {"GameCtl", "LoadUnload"}) {
        const Component& c = g.only(type);
        for (const FieldDesc& f : c.type().fields) {
            if (setWhilePlaying.count(f.name) || f.readOnly) continue;
            const FieldValue v = f.get(c);
            std::vector<const void*> named;
            if (f.kind == FieldKind::Object) named.push_back(std::get<GameObject*>(v));
            if (f.kind == FieldKind::ComponentRef) named.push_back(std::get<Component*>(v));
            if (f.kind == FieldKind::ObjectArray)
                for (const GameObject* o : std::get<std::vector<GameObject*>>(v)) named.push_back(o);
            for (const void* o : named) EXPECT_NE(o, nullptr) << type << "." << f.name;
        }
    }
    EXPECT_NE(g.w.find("ZeroPoint"), nullptr);
}

}  // namespace
