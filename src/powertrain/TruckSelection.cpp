#include "powertrain/TruckSelection.h"

#include <charconv>

#include "game/GameCtlState.h"
#include "platform/World.h"
#include "powertrain/ParameterSet.h"
#include "powertrain/TRK_Powertrain.h"
#include "powertrain/TruckRig.h"

namespace sl {

namespace {

bool parseIndex(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= 0;
}

}  // namespace

std::optional<TruckSelection> parseTruckSelection(const std::string& text, std::string& error) {
    const size_t colon = text.find(':');
    TruckSelection sel;
    if (colon == std::string::npos || !parseIndex(text.substr(0, colon), sel.classIndex) ||
        !parseIndex(text.substr(colon + 1), sel.modelIndex)) {
        error = "--truck: expected CLASS:MODEL (two whole numbers, e.g. 4:0), got '" + text + "'";
        return std::nullopt;
    }
    if (!parameterSetFor(sel.classIndex, sel.modelIndex)) {
        error = "--truck " + text +
                ": no drivable truck there (classes 0..4; models 0, 0-3, 0-1, 0-3, 0-7 by class)";
        return std::nullopt;
    }
    return sel;
}

std::string selectTruck(World& world, const TruckSelection& sel) {
    const std::string wanted = truckObjectName(sel.classIndex, sel.modelIndex);
    GameObject* chosen = world.findPathAny(wanted);
    if (!chosen || !chosen->getComponent<TRK_Powertrain>())
        return "the scene has no truck object '" + wanted + "' with a TRK_Powertrain";
    for (size_t i = 0; i < world.rootCount(); ++i) {
        GameObject* o = world.root(i);
        if (o->getComponent<TRK_Powertrain>()) o->setActive(o == chosen);
    }
    GameCtlState& ctl = world.global<GameCtlState>();
    ctl.TRKClassBarCnt = sel.classIndex;
    ctl.TRKCnt = sel.modelIndex;
    ctl.TRKActiveRb = chosen->getComponent<RigidBody>();
    return {};
}

}  // namespace sl
