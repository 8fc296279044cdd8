// LoadUnload on the type table: its scene fields, the watchable state of the crane and the
// coupling, and the operations the scene binds to its controls.
#include "cargo/LoadUnload.h"
#include "cargo/UnloadPanel.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {

// Builds one type entry for the cargo component: a factory, the operations by name, the directly
// bound scene fields, and properties whose lambdas compute or look up a value. A property given
// one lambda has only a getter; the per-route item and start lists also get a setter, so values
// can be written into the component. Their names are generated from the route table, so the set of
// properties follows its count. The unload panel's registration is run afterwards on the same
// registry.
void registerCargoComponents(ComponentRegistry& registry, const RouteTableRef& routes) {
    registry.add<LoadUnload>("LoadUnload", [&routes](TypeBuilder<LoadUnload>& b) {
        // The factory holds its own copy of the table reference, so making a component later does
        // not depend on the caller's argument still existing.
        b.make([routes] { return std::make_unique<LoadUnload>(routes); });
        // InitLoadUnload starts its timer with the string "CheckDistToTrailer", spelled as it is
        // here; change both together.
        b.op("InitLoadUnload", &LoadUnload::InitLoadUnload)
            .op("CalcTotalCargo", &LoadUnload::CalcTotalCargo)
            .op("CraneGrab", &LoadUnload::CraneGrab)
            .op("CraneSelectNext", &LoadUnload::CraneSelectNext)
            .op("CraneRelease", &LoadUnload::CraneRelease)
            .op("ExitLoading", &LoadUnload::ExitLoading)
            .op("CheckDistToTrailer", &LoadUnload::CheckDistToTrailer)
            .op("AttachTrailer", &LoadUnload::AttachTrailer)
            .op("DetachTrailer", &LoadUnload::DetachTrailer)
            .op("UnloadCargo", &LoadUnload::UnloadCargo)
            .op("UpdateCargoStatus", &LoadUnload::UpdateCargoStatus)
            .op("RstNotDelivCargo", &LoadUnload::RstNotDelivCargo);

        b.field("joystickCrane", &LoadUnload::joystickCrane)
            .field("JoystickCraneXpos", &LoadUnload::JoystickCraneXpos)
            .field("JoystickCraneYpos", &LoadUnload::JoystickCraneYpos)
            .field("CraneGrabBtn", &LoadUnload::CraneGrabBtn)
            .field("CraneReleaseBtn", &LoadUnload::CraneReleaseBtn)
            .field("SpriteCargo", &LoadUnload::SpriteCargo)
            .field("SpriteCargoOld", &LoadUnload::SpriteCargoOld)
            .field("CargoDummy", &LoadUnload::CargoDummy)
            .field("CargoGrabbed", &LoadUnload::CargoGrabbed)
            .field("CraneMenu", &LoadUnload::CraneMenu)
            .field("TRKTrailerHitchGO", &LoadUnload::TRKTrailerHitchGO)
            .field("TRKTrailerHitchPos", &LoadUnload::TRKTrailerHitchPos)
            .field("TRLCargoHingejoint", &LoadUnload::TRLCargoHingejoint)
            .field("TRLcloseToTruck_i", &LoadUnload::TRLcloseToTruck_i)
            .field("AttachTrailerBtn", &LoadUnload::AttachTrailerBtn)
            .field("DetachTrailerBtn", &LoadUnload::DetachTrailerBtn)
            .field("HitchTakenNote", &LoadUnload::HitchTakenNote)
            .field("CrgInfoText", &LoadUnload::CrgInfoText)
            .field("CrgInfoSprite", &LoadUnload::CrgInfoSprite)
            .field("CrgInfoSpriteMaxDim", &LoadUnload::CrgInfoSpriteMaxDim)
            .field("CrgInfoSpriteScaleFac", &LoadUnload::CrgInfoSpriteScaleFac);
        // The count is kept as a uint8_t; the braces widen it and would refuse to compile if the
        // conversion could lose values.
        b.property<int32_t>("TRLcloseToTruckCnt", [](const LoadUnload& l) { return int32_t{l.closeToTruckCount()}; });
        b.property<int32_t>("LayerCargo", [](const LoadUnload& l) { return l.cargoLayer(); });
        b.property<std::vector<GameObject*>>("TRLTrailerHitch", [](const LoadUnload& l) { return l.TRLTrailerHitch; });
        // The class-wide selection, as the selected and the last hit object (none: null).
        b.property<GameObject*>("SelectedCargo", [](const LoadUnload& l) -> GameObject* {
            const RigidBody* rb = l.state().SelectedCargo;
            return rb ? &rb->gameObject() : nullptr;
        });
        b.property<GameObject*>("hit", [](const LoadUnload& l) -> GameObject* {
            const Collider* c = l.state().hit;
            return c ? &c->gameObject() : nullptr;
        });
        // awake selects CargoDummy, so with a dummy in the scene this is true before any item is
        // touched. It turns false once CraneRelease or ExitLoading sets the selection to null.
        b.property<bool>("CargoSelected", [](const LoadUnload& l) { return l.state().SelectedCargo != nullptr; });

        // Per route of the table and category: the items and their start x ("LVL01Cargo0" ..).
        for (int r = 1; r <= routes->count(); ++r) {
            const std::string rr = "LVL" + routeDigits(r);
            for (size_t c = 0; c < static_cast<size_t>(kCargoCategories); ++c) {
                const std::string cc = std::to_string(c);
                // The accessors capture r and c by value because they run after these loops have
                // ended. Route 1 with category 6 gives "LVL01Cargo6", which reaches entry 0 of the
                // per-route lists and entry 6 of its cargo.
                b.property<std::vector<GameObject*>>(
                    rr + "Cargo" + cc, [r, c](const LoadUnload& l) { return l.cargo(r).at(c).Cargo; },
                    [r, c](LoadUnload& l, const std::vector<GameObject*>& v) { l.cargo(r).at(c).Cargo = v; });
                // Start positions written here last only until InitLoadUnload runs for that route,
                // which records the current x of each item over them.
                b.property<std::vector<float>>(
                    rr + "CargoStartPos" + cc, [r, c](const LoadUnload& l) { return l.startPos(r).at(c).CargoStartPos; },
                    [r, c](LoadUnload& l, const std::vector<float>& v) { l.startPos(r).at(c).CargoStartPos = v; });
            }
            // Empty until CalcTotalCargo has run; after that, slots 0 to 6 hold the categories and
            // slot 7 their sum.
            b.property<std::vector<float>>("Route" + routeDigits(r) + "TotalCrgLbsTemp",
                                           [r](const LoadUnload& l) { return l.totalLbsTemp(r); });
        }
    });
    registerUnloadPanel(registry);
}

}  // namespace sl
