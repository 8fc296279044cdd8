/*
 * Puts catalogue trucks and roads into a world and picks the one truck a drive uses. loadTruck
 * turns a class and model index into a small scene text, loads it and finds the new object again
 * by name; selectTruck looks for the same name among the trucks already in the world. Both get
 * that name from truckObjectName, so the names written into the scene text must keep matching it.
 * selectTruck records its choice in the global GameCtlState.
 */
#include "powertrain/TruckRig.h"

#include <sstream>

#include "platform/scene/TableValues.h"
#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"
#include "powertrain/ParameterSet.h"
#include "powertrain/TRK_Powertrain.h"
#include "powertrain/TruckSelection.h"
#include "shared/GameCtlState.h"
#include "shared/TruckBody.h"
#include "shared/VehicleCatalogue.h"

namespace sl {

namespace {

// Every object of the subtree that carries a powertrain.
void collectTrucks(GameObject& o, std::vector<GameObject*>& out) {
    if (o.getComponent<TRK_Powertrain>()) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collectTrucks(*o.child(i), out);
}

}  // namespace

std::string truckClassName(const VehicleCatalogue& catalogue, int32_t classIndex) {
    return classIndex >= 0 && static_cast<size_t>(classIndex) < catalogue.trucks.size()
               ? catalogue.trucks[static_cast<size_t>(classIndex)].name
               : std::string();
}

std::string truckObjectName(const VehicleCatalogue& catalogue, int32_t classIndex, int32_t modelIndex) {
    return truckClassName(catalogue, classIndex) + "/M" + std::to_string(modelIndex);
}

TruckRig loadTruck(World& world, const std::string& contentDir, int32_t classIndex, int32_t modelIndex, float x,
                   float groundY) {
    const VehicleCatalogue& catalogue = vehicleCatalogue(world);
    const TruckModel* model = catalogue.truck(classIndex, modelIndex);
    const TruckSet* set = model ? catalogue.set(model->set) : nullptr;
    // An unknown model and a model whose set is missing both end here, before anything is loaded.
    if (!set) return {};
    // A scene of its own: the set's file included, its template placed as <class>/M<model>.
    const std::string cls = truckClassName(catalogue, classIndex);
    std::ostringstream scene;
    // Nine significant digits carry a float through text and back without changing it.
    scene.precision(9);
    scene << "{\"version\": 1, \"include\": [" << jsonQuoted(set->file) << "], \"objects\": [{\"name\": "
          << jsonQuoted(cls) << ", \"children\": [{\"template\": " << jsonQuoted(set->templ) << ", \"name\": \"M"
          << modelIndex << "\", \"position\": [" << x << ", " << groundY << "]}]}]}";
    loadSceneText(world, scene.str(), contentDir + "/" + cls + "_M" + std::to_string(modelIndex) + ".json");
    TruckRig rig;
    rig.root = world.findPathAny(truckObjectName(catalogue, classIndex, modelIndex));
    if (!rig.root) return {};
    rig.body = truckBodyOf(*rig.root);
    rig.powertrain = rig.root->getComponent<TRK_Powertrain>();
    return rig;
}

GameObject& buildRoad(World& world, const std::vector<float>& points) {
    GameObject& road = world.createObject("Road");
    TerrainCollider& t = road.addComponent<TerrainCollider>();
    t.points = points;
    t.friction = 1.0f;
    return road;
}

std::string selectTruck(World& world, const TruckSelection& sel) {
    const VehicleCatalogue& catalogue = vehicleCatalogue(world);
    // Both refusals return before any truck or global state is touched, so a failed selection
    // leaves the world as it was.
    if (std::string why = drivableTruckRefusal(catalogue, sel); !why.empty()) return why;
    const std::string wanted = truckObjectName(catalogue, sel.classIndex, sel.modelIndex);
    std::vector<GameObject*> trucks;
    for (size_t i = 0; i < world.rootCount(); ++i) collectTrucks(*world.root(i), trucks);
    GameObject* chosen = nullptr;
    for (GameObject* t : trucks) {
        const std::string& p = t->path();
        // The name must be the whole path or follow a slash: for TRK0150/M2, Depot/TRK0150/M2
        // matches but XTRK0150/M2 does not. With several matches the last one found wins.
        if (p == wanted || (p.size() > wanted.size() && p.compare(p.size() - wanted.size(), wanted.size(), wanted) == 0 &&
                            p[p.size() - wanted.size() - 1] == '/'))
            chosen = t;
    }
    if (!chosen) return "the scene has no truck " + wanted + " with a TRK_Powertrain";
    // Compares objects, not names, so exactly one of the collected trucks ends up active.
    for (GameObject* t : trucks) t->setActive(t == chosen);
    GameCtlState& ctl = world.global<GameCtlState>();
    ctl.TRKClassBarCnt = sel.classIndex;
    ctl.TRKCnt = sel.modelIndex;
    ctl.TRKActiveRb = truckBodyOf(*chosen);
    return {};
}

}  // namespace sl
