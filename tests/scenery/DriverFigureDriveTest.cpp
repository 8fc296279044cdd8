// The driver figure of every content truck is a loose body in the cab: a bump in the road tips
// it, it stays tipped, and DriverBlockZRotation's timer sets it upright again; it never leaves
// its seat, and it barely changes how the truck drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../powertrain/DriveSupport.h"
#include "../powertrain/PowertrainTestSupport.h"
#include "TestNames.h"
#include "platform/physics/Physics.h"
#include "scenery/DriverBlockZRotation.h"

using namespace sl;
using namespace sl::test;

namespace {

// Flat, then a kerb-like bump 0.25 m high and 1.2 m long at x 12, then flat again.
std::vector<float> bumpRoad() {
    return {-50.0f, 0.0f, 12.0f, 0.0f, 12.4f, 0.25f, 12.8f, 0.25f, 13.2f, 0.0f, 2000.0f, 0.0f};
}

struct Figure {
    GameObject* driver = nullptr;
    RigidBody* body = nullptr;
    Vec2 seat;  // where the figure's hips sit in the chassis's frame
};

Figure figureOf(DriveFixture& d) {
    Figure f;
    f.driver = d.rig.root->findDescendant("Chassis/Driver");
    if (!f.driver) return f;
    f.body = f.driver->getComponent<RigidBody>();
    f.seat = d.rig.body->gameObject().inverseTransformPoint(f.driver->position().xy());
    return f;
}

// How far the figure's hips are from their seat, in the chassis's frame.
float offSeat(DriveFixture& d, const Figure& f) {
    const Vec2 now = d.rig.body->gameObject().inverseTransformPoint(f.driver->position().xy());
    return std::hypot(now.x - f.seat.x, now.y - f.seat.y);
}

// What the figure did on a drive: off in first, along the road past x 16 before the timer's run
// at 12 s, a gentle stop, then through the timer's run and five seconds standing.
struct FigureDrive {
    bool cleared = false;      // past x 16 before 11 s
    float maxTilt = 0.0f;      // the largest lean from the cab, degrees
    float beforeTimer = 0.0f;  // the lean just before the timer's run
    float afterTimer = 0.0f;   // just after it
    float standing = 0.0f;     // five seconds later, standing
    float maxOff = 0.0f;       // the furthest the hips left their seat, m
    float upright = 0.0f;      // the angle the timer sets
};

FigureDrive driveWithFigure(const Selection& sel, const std::vector<float>& road) {
    FigureDrive out;
    DriveFixture d(sel.cls, sel.model, road);
    const Figure f = figureOf(d);
    auto* block = d.rig.root->getComponent<DriverBlockZRotation>();
    EXPECT_TRUE(f.driver && f.body && f.body != d.rig.body) << "the figure carries a body of its own";
    EXPECT_TRUE(block && block->m_Rigidbody == f.body);
    if (!f.body || !block) return out;
    out.upright = block->m_RigidbodyRotationOrig;
    auto watch = [&](float seconds) {
        const int n = static_cast<int>(seconds / 0.02f);
        for (int i = 0; i < n; ++i) {
            d.steps(1);
            out.maxTilt = std::max(out.maxTilt, std::fabs(f.driver->localRotation()));
            out.maxOff = std::max(out.maxOff, offSeat(d, f));
        }
    };
    d.startEngine();
    if (!d.moveOff(0.7f, 1.0f)) return out;
    while (d.rig.body->position().x < 16.0f && d.world.time().time < 11.0f) watch(0.02f);
    out.cleared = d.rig.body->position().x >= 16.0f;
    d.throttle(0.0f);
    d.clutchDown();
    d.pt->PedalBrakeSlider->setValue(0.3f);
    d.op("PEDBrakePres");
    while (d.world.time().time < 11.9f) watch(0.02f);
    out.beforeTimer = f.driver->localRotation();
    watch(0.2f);
    out.afterTimer = f.driver->localRotation();
    watch(5.0f);
    out.standing = f.driver->localRotation();
    std::printf("[ truck %c ] figure leaned %.1f deg at most, %.1f deg before the timer, %.1f after; hips %.3f m off\n",
                sel.letter, out.maxTilt, out.beforeTimer, out.afterTimer, out.maxOff);
    return out;
}

class DriverFigure : public ::testing::TestWithParam<Selection> {};

TEST_P(DriverFigure, ABumpTipsItUntilTheTimerSetsItUprightAndItKeepsItsSeat) {
    const Selection sel = GetParam();
    const FigureDrive r = driveWithFigure(sel, bumpRoad());
    ASSERT_TRUE(r.cleared) << sel.letter << " did not clear the bump in time";
    EXPECT_GT(r.maxTilt, 5.0f) << sel.letter << ": the bump did not tip the figure";
    EXPECT_GT(std::fabs(r.beforeTimer), 5.0f) << sel.letter << ": the figure did not stay tipped";
    EXPECT_LE(r.maxTilt, 16.0f) << sel.letter << ": the figure leaned past its stops";
    EXPECT_NEAR(r.afterTimer, r.upright, 0.5f) << sel.letter << ": not set upright";
    EXPECT_NEAR(r.standing, r.upright, 0.5f) << sel.letter << ": upright, it stays so while the truck stands";
    EXPECT_LT(r.maxOff, 0.02f) << sel.letter << ": the figure left its seat";
}

TEST_P(DriverFigure, SmoothDrivingLeavesItUpright) {
    const Selection sel = GetParam();
    const FigureDrive r = driveWithFigure(sel, flatRoad());
    ASSERT_TRUE(r.cleared) << sel.letter;
    EXPECT_LT(r.maxTilt, 3.0f) << sel.letter;
    EXPECT_LT(r.maxOff, 0.02f) << sel.letter;
}

TEST_P(DriverFigure, BarelyChangesHowTheTruckDrives) {
    const Selection sel = GetParam();
    auto driveFor = [&](bool withFigure) {
        DriveFixture d(sel.cls, sel.model, gradeRoad());
        if (!withFigure) d.rig.root->findDescendant("Chassis/Driver")->setActive(false);
        d.startEngine();
        d.moveOff(0.8f, 1.5f);
        d.seconds(20.0f);
        return d.rig.body->position().x;
    };
    const float with = driveFor(true), without = driveFor(false);
    std::printf("[ truck %c ] 20 s from standstill up the grade: %.2f m with the figure, %.2f m without\n", sel.letter,
                with, without);
    EXPECT_NEAR(with, without, 0.03f * std::fabs(without)) << sel.letter;
}

INSTANTIATE_TEST_SUITE_P(EverySet, DriverFigure, ::testing::ValuesIn(kAllSets), sltest::PrintedName());

}  // namespace
