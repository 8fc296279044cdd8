#include "powertrain/TruckRig.h"

#include <sstream>

#include "platform/scene/SceneLoader.h"
#include "platform/world/World.h"
#include "powertrain/ParameterSet.h"
#include "powertrain/TRK_Powertrain.h"
#include "powertrain/TruckSelection.h"
#include "shared/GameCtlState.h"
#include "shared/TruckBody.h"

namespace sl {

namespace {
const char* const kClassNames[] = {"TRK0025", "TRK0050", "TRK0075", "TRK0150", "TRK0250"};

// Every object of the subtree that carries a powertrain.
void collectTrucks(GameObject& o, std::vector<GameObject*>& out) {
    if (o.getComponent<TRK_Powertrain>()) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) collectTrucks(*o.child(i), out);
}
}  // namespace

std::string truckClassName(int32_t classIndex) {
    return classIndex >= 0 && classIndex < 5 ? kClassNames[classIndex] : "";
}

std::string truckObjectName(int32_t classIndex, int32_t modelIndex) {
    return truckClassName(classIndex) + "/M" + std::to_string(modelIndex);
}

std::string truckSetName(int32_t classIndex, int32_t modelIndex) {
    const ParameterSet* set = parameterSetFor(classIndex, modelIndex);
    return set ? std::string(1, set->letter) : std::string();
}

TruckRig loadTruck(World& world, const std::string& contentDir, int32_t classIndex, int32_t modelIndex, float x,
                   float groundY) {
    const std::string set = truckSetName(classIndex, modelIndex);
    if (set.empty()) return {};
    // A scene of its own: the set's file included, its template placed as <class>/M<model>.
    std::ostringstream scene;
    scene.precision(9);
    scene << "{\"version\": 1, \"include\": [\"set_" << set << ".json\"], \"objects\": [{\"name\": \""
          << truckClassName(classIndex) << "\", \"children\": [{\"template\": \"Truck" << set << "\", \"name\": \"M"
          << modelIndex << "\", \"position\": [" << x << ", " << groundY << "]}]}]}";
    loadSceneText(world, scene.str(), contentDir + "/trucks/" + truckClassName(classIndex) + "_M" + std::to_string(modelIndex) + ".json");
    TruckRig rig;
    rig.root = world.findPathAny(truckObjectName(classIndex, modelIndex));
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
    const std::string wanted = truckObjectName(sel.classIndex, sel.modelIndex);
    std::vector<GameObject*> trucks;
    for (size_t i = 0; i < world.rootCount(); ++i) collectTrucks(*world.root(i), trucks);
    GameObject* chosen = nullptr;
    for (GameObject* t : trucks) {
        const std::string& p = t->path();
        if (p == wanted || (p.size() > wanted.size() && p.compare(p.size() - wanted.size(), wanted.size(), wanted) == 0 &&
                            p[p.size() - wanted.size() - 1] == '/'))
            chosen = t;
    }
    if (!chosen) return "the scene has no truck " + wanted + " with a TRK_Powertrain";
    for (GameObject* t : trucks) t->setActive(t == chosen);
    GameCtlState& ctl = world.global<GameCtlState>();
    ctl.TRKClassBarCnt = sel.classIndex;
    ctl.TRKCnt = sel.modelIndex;
    ctl.TRKActiveRb = truckBodyOf(*chosen);
    return {};
}

}  // namespace sl
