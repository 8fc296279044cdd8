/*
 * Drives two kinds of scenery layer through a small World and checks where they end up as the
 * truck moves. The tests place their objects before activate(), publish the truck's x after it,
 * and read positions once a frame has run, since the layers move during frame().
 */
#include <gtest/gtest.h>

#include "SceneryTestWorld.h"
#include "TestNames.h"
#include "scenery/Parallax.h"
#include "scenery/ParallaxX.h"

namespace sl {
namespace {

struct LayerCase {
    float startX;
    float factor;
    float truckX;
    // startX + truckX * factor, worked out by hand: in the last case 5 + (-10 * 1.5) = -10.
    float expectedX;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayerCase.
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << "start " << c.startX << ", factor " << c.factor << ", truck " << c.truckX;
}

class ParallaxLayers : public ::testing::TestWithParam<LayerCase> {};

TEST_P(ParallaxLayers, ShiftByTruckTravelTimesFactor) {
    const LayerCase c = GetParam();
    auto reg = test::sceneryRegistry();
    World world(*reg);
    GameObject& camObj = world.createObject("Main Camera");
    camObj.setPosition({0.0f, 6.5f, -10.0f});
    GameObject& hills = world.createObject("Hills");
    hills.setPosition({c.startX, 2.0f, 5.0f});
    auto& p = hills.addComponent<Parallax>();
    // This layer is lifted from its own y of 2 to the camera's 6.5; the ParallaxX layer gets no
    // camera and keeps its 2.
    p.Camera = &camObj;
    p.parallaxEffect = c.factor;
    GameObject& trees = world.createObject("Trees");
    trees.setPosition({c.startX, 2.0f, 4.0f});
    auto& px = trees.addComponent<ParallaxX>();
    px.parallaxEffect = c.factor;
    world.activate();
    test::setTruckX(p, c.truckX);
    world.frame(0.016f);

    EXPECT_FLOAT_EQ(p.startpos, c.startX);
    EXPECT_FLOAT_EQ(p.RbWheelPosXpublic, c.truckX);
    EXPECT_EQ(hills.position(), (Vec3{c.expectedX, 6.5f, 5.0f}));   // camera height, own z
    EXPECT_EQ(trees.position(), (Vec3{c.expectedX, 2.0f, 4.0f}));   // own height
}

INSTANTIATE_TEST_SUITE_P(Factors, ParallaxLayers,
                         ::testing::Values(LayerCase{0.0f, 0.5f, 100.0f, 50.0f},   // half speed
                                           LayerCase{10.0f, 0.0f, 250.0f, 10.0f},  // fixed in the world
                                           LayerCase{-3.0f, 1.0f, 40.0f, 37.0f},   // carried along
                                           LayerCase{5.0f, 1.5f, -10.0f, -10.0f}),
                         sltest::PrintedName());

TEST(Parallax, LayersStandStillWhileTheTruckDoesNotMoveEvenIfTheCameraDoes) {
    auto reg = test::sceneryRegistry();
    World world(*reg);
    GameObject& camObj = world.createObject("Main Camera");
    GameObject& layer = world.createObject("Far");
    layer.setPosition({12.0f, 0.0f, 0.0f});
    auto& p = layer.addComponent<ParallaxX>();
    p.parallaxEffect = 0.8f;
    world.activate();
    test::setTruckX(p, 30.0f);
    world.frame(0.016f);
    const Vec3 before = layer.position();
    camObj.setPosition({500.0f, 20.0f, 0.0f});
    // Several frames, so a shift added per frame instead of measured from the start would show as
    // drift.
    for (int i = 0; i < 5; ++i) world.frame(0.016f);
    EXPECT_EQ(layer.position(), before);
    EXPECT_FLOAT_EQ(before.x, 12.0f + 24.0f);
}

}  // namespace
}  // namespace sl
