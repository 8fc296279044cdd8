/*
 * Moves a kinematic body at a constant speed and feeds its position and speed into the GameSeams
 * readout. Go and Halt just set a flag, which the next fixedUpdate turns into a velocity; that
 * same step refreshes SpeedMph, which the readout returns.
 */
#include "game/DriveStandIn.h"

#include <cmath>

#include "game/GameSeams.h"
#include "platform/ComponentType.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace sl {

namespace {

// Miles per hour in one metre per second: the default CruiseSpeed of 10 reads as about 22.4 mph.
constexpr float kMphPerMetrePerSecond = 2.23693629f;

}  // namespace

void DriveStandIn::awake() {
    // A real powertrain in the same scene publishes the readout itself; never override it.
    GameSeams& seams = world().global<GameSeams>();
    if (!seams.truckPosX) seams.truckPosX = [this] { return Body ? Body->position().x : 0.0f; };
    if (!seams.truckSpeedMph) seams.truckSpeedMph = [this] { return SpeedMph; };
}

void DriveStandIn::Go() { going = true; }

void DriveStandIn::Halt() { going = false; }

void DriveStandIn::fixedUpdate() {
    if (!Body) return;
    Body->setVelocity({going ? CruiseSpeed : 0.0f, 0.0f});
    // The absolute value keeps the readout from going negative if the body moves along -x.
    SpeedMph = std::fabs(Body->velocity().x) * kMphPerMetrePerSecond;
}

std::string DriveStandIn::validate() const {
    if (!Body) return "Body must name the stand-in's rigid body";
    if (Body->bodyType != "kinematic") return "Body must be a kinematic body (it is moved by velocity, not forces)";
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too.
    if (!(CruiseSpeed >= 0.0f)) return "CruiseSpeed must be 0 or more";
    return {};
}

void registerDriveStandIn(ComponentRegistry& registry) {
    registry.add<DriveStandIn>("DriveStandIn", [](TypeBuilder<DriveStandIn>& b) {
        b.field("Body", &DriveStandIn::Body)
            .field("CruiseSpeed", &DriveStandIn::CruiseSpeed);
        // Given a getter alone, because fixedUpdate computes the value.
        b.property<float>("SpeedMph", [](const DriveStandIn& d) { return d.SpeedMph; });
        b.op("Go", &DriveStandIn::Go).op("Halt", &DriveStandIn::Halt);
    });
}

}  // namespace sl
