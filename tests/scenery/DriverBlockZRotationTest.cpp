/*
 * Steps a small world by hand to check when the block returns the figure to the local rotation it
 * had at activation. The figure is therefore tilted only after `activate()`; a tilt made earlier
 * would become the angle to restore. The later cases stop game time, or give the figure no body.
 */
#include <gtest/gtest.h>

#include "SceneryTestWorld.h"
#include "scenery/DriverBlockZRotation.h"

namespace sl {
namespace {

TEST(DriverBlockZRotation, SetsTheFigureBackAtTwoSecondsThenEveryTen) {
    auto reg = test::sceneryRegistry();
    World world(*reg);
    GameObject& cab = world.createObject("Cab");
    GameObject& driver = cab.createChild("Driver");
    driver.setLocalRotation(7.0f);
    auto& body = driver.addComponent<RigidBody>();
    // Kinematic, so gravity and contacts cannot turn the figure and blur the angle checks.
    body.bodyType = "kinematic";
    body.gravityScale = 0.0f;
    auto& block = cab.createChild("DriverBlock").addComponent<DriverBlockZRotation>();
    block.Driver = &driver;
    world.activate();
    EXPECT_EQ(block.m_Rigidbody, &body);
    EXPECT_FLOAT_EQ(block.m_RigidbodyRotationOrig, 7.0f);

    // Steps of 0.02 s: step 100 ends at 2.0 s, step 600 at 12.0 s.
    auto runTo = [&](int step) { while (world.time().stepCount < step) world.fixedStep(); };
    driver.setLocalRotation(30.0f);
    // The argument is a total step count, so this stops at 1.98 s, one step before the reset.
    runTo(99);
    EXPECT_FLOAT_EQ(driver.localRotation(), 30.0f) << "not at once";
    runTo(100);
    EXPECT_FLOAT_EQ(driver.localRotation(), 7.0f);
    // Tilted again, because an angle still at 7 would pass the check at step 600 without a second
    // reset.
    driver.setLocalRotation(-25.0f);
    runTo(599);
    EXPECT_FLOAT_EQ(driver.localRotation(), -25.0f);
    runTo(600);
    EXPECT_FLOAT_EQ(driver.localRotation(), 7.0f);
}

TEST(DriverBlockZRotation, PausedGameTimeHoldsTheTimer) {
    auto reg = test::sceneryRegistry();
    World world(*reg);
    GameObject& driver = world.createObject("Driver");
    driver.addComponent<RigidBody>().bodyType = "kinematic";
    auto& block = world.createObject("Block").addComponent<DriverBlockZRotation>();
    block.Driver = &driver;
    world.activate();
    driver.setLocalRotation(15.0f);
    world.time().timeScale = 0.0f;
    // At normal speed these steps would last 10 s, well past the first reset at 2 s.
    for (int i = 0; i < 500; ++i) world.fixedStep();
    EXPECT_FLOAT_EQ(driver.localRotation(), 15.0f);
    world.time().timeScale = 1.0f;
    for (int i = 0; i < 100; ++i) world.fixedStep();
    EXPECT_FLOAT_EQ(driver.localRotation(), 0.0f);
}

TEST(DriverBlockZRotation, NoDriverBodyIsIgnored) {
    auto reg = test::sceneryRegistry();
    World world(*reg);
    GameObject& driver = world.createObject("Driver");
    auto& block = world.createObject("Block").addComponent<DriverBlockZRotation>();
    block.Driver = &driver;
    world.activate();
    driver.setLocalRotation(15.0f);
    // 150 steps make 3 s, past the first reset.
    for (int i = 0; i < 150; ++i) world.fixedStep();
    EXPECT_EQ(block.m_Rigidbody, nullptr);
    EXPECT_FLOAT_EQ(driver.localRotation(), 15.0f);
}

}  // namespace
}  // namespace sl
