// What the platform's physics layer costs on top of Box2D: a truck on three motor-driven wheels,
// a hinged trailer and 50 crates on a 2000-vertex road, all awake, stepped through the world's
// fixed step against the same bodies in a bare b2World.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/world/World.h"

namespace {

// One run is 500 steps of 0.02 s, 10 s of driving. Times are measured for a whole run, so main
// divides by this count to get the cost of one step.
constexpr int kStepsPerRun = 500;
constexpr float kDt = 0.02f;
constexpr int kTerrainPoints = 2000;
constexpr int kCrates = 50;
constexpr float kWheelX[3] = {-1.6f, 0.4f, 1.6f};

// Two sine waves added together keep the road within 0.5 of zero height. Points lie 0.5 apart from
// x = -20, so the last of the 2000, index 1999, is at x = 979.5.
float roadHeight(int i) { return 0.4f * std::sin(0.05f * static_cast<float>(i)) + 0.1f * std::sin(0.31f * static_cast<float>(i)); }
float roadX(int i) { return -20.0f + 0.5f * static_cast<float>(i); }
// Ten columns by five rows, from (-2.0, 4.0) up to (3.4, 6.4). Crate 23, for example, is column 3
// of row 2, at (-0.2, 5.2). The 0.6 spacing leaves a 0.1 gap between the 0.5 wide crates, so none
// overlap at the start, and they fall onto the trailer and the back of the chassis.
b2Vec2 cratePos(int i) { return {-2.0f + 0.6f * static_cast<float>(i % 10), 4.0f + 0.6f * static_cast<float>(i / 10)}; }

/// The scene as platform objects and components.
struct PlatformScene {
    sl::ComponentRegistry reg;
    std::unique_ptr<sl::World> world;

    PlatformScene() {
        sl::registerPhysicsComponents(reg);
        world = std::make_unique<sl::World>(reg);
        sl::World& w = *world;
        auto body = [&](const std::string& name, b2Vec2 pos) -> sl::GameObject& {
            sl::GameObject& o = w.createObject(name);
            o.setPosition({pos.x, pos.y, 0.0f});
            // Sleeping bodies would drop out of the solver and make later steps cheaper. The bare
            // scene forbids sleep as well, so both sides solve the same number of bodies in each
            // step.
            o.addComponent<sl::RigidBody>().canSleep = false;
            return o;
        };
        auto& terrain = w.createObject("Ground").addComponent<sl::TerrainCollider>();
        // The points go in as a flat list of x, y pairs from left to right, while the bare scene
        // builds its chain from the same points in reverse.
        for (int i = 0; i < kTerrainPoints; ++i) {
            terrain.points.push_back(roadX(i));
            terrain.points.push_back(roadHeight(i));
        }
        sl::GameObject& chassis = body("Chassis", {5.0f, 2.0f});
        auto& chassisBox = chassis.addComponent<sl::BoxCollider>();
        chassisBox.size = {4.0f, 1.0f};
        chassisBox.density = 200.0f;
        for (int i = 0; i < 3; ++i) {
            sl::GameObject& wheel = body("Wheel" + std::to_string(i), {5.0f + kWheelX[i], 1.1f});
            auto& c = wheel.addComponent<sl::CircleCollider>();
            c.radius = 0.5f;
            c.density = 50.0f;
            auto& j = chassis.addComponent<sl::WheelJoint>();
            j.connectedBody = wheel.getComponent<sl::RigidBody>();
            // The anchor is in the chassis's frame and falls on the wheel's centre: 2.0 - 0.9 =
            // 1.1, the height the wheel was created at. The bare joint can therefore use a zero
            // anchor on the wheel.
            j.anchor = {kWheelX[i], -0.9f};
            j.motorSpeed = -360.0f;
            j.maxMotorTorque = 1500.0f;
        }
        sl::GameObject& trailer = body("Trailer", {0.5f, 2.0f});
        auto& trailerBox = trailer.addComponent<sl::BoxCollider>();
        trailerBox.size = {4.0f, 1.0f};
        trailerBox.density = 100.0f;
        auto& hinge = trailer.addComponent<sl::HingeJoint>();
        hinge.connectedBody = chassis.getComponent<sl::RigidBody>();
        // The trailer's anchor is at x = 0.5 + 2.25 = 2.75, the middle of the 0.5 gap between the
        // trailer's front (2.5) and the chassis's back (3.0). The same point seen from the chassis
        // is 2.75 - 5.0 = -2.25, which the bare scene writes out by hand.
        hinge.anchor = {2.25f, 0.0f};
        hinge.autoConfigureConnectedAnchor = true;
        for (int i = 0; i < kCrates; ++i) {
            sl::GameObject& crate = body("Crate" + std::to_string(i), cratePos(i));
            crate.addComponent<sl::BoxCollider>().size = {0.5f, 0.5f};
        }
        w.activate();
    }
    void step() { world->fixedStep(); }
    float chassisX() const { return world->findPath("Chassis")->position().x; }
};

/// The same bodies made directly in Box2D, in the order the platform makes them.
struct BareScene {
    // Gravity, friction, crate density and suspension are written out here, where the platform
    // scene leaves them to its defaults. A change to those defaults has to be repeated here, or
    // the two runs no longer simulate the same thing.
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* chassis = nullptr;

    BareScene() {
        auto body = [&](b2Vec2 pos) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = pos;
            def.allowSleep = false;
            return world.CreateBody(&def);
        };
        // Box2D clones the shape in CreateFixture, so the local shapes below can be reused for
        // several bodies and go out of scope afterwards.
        auto fixture = [](b2Body* b, const b2Shape& shape, float density) {
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = density;
            fd.friction = 0.6f;
            b->CreateFixture(&fd);
        };
        chassis = body({5.0f, 2.0f});
        b2Body* wheels[3];
        for (int i = 0; i < 3; ++i) wheels[i] = body({5.0f + kWheelX[i], 1.1f});
        b2Body* trailer = body({0.5f, 2.0f});
        std::vector<b2Body*> crates;
        for (int i = 0; i < kCrates; ++i) crates.push_back(body(cratePos(i)));

        // Right to left, so that the ground is solid below the road.
        std::vector<b2Vec2> road;
        for (int i = kTerrainPoints - 1; i >= 0; --i) road.push_back({roadX(i), roadHeight(i)});
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2ChainShape chain;
        const size_t n = road.size();
        // The two extra arguments are ghost vertices, which extend each end segment in a straight
        // line: from 979.5 and 979.0 the first lies at x = 980.0, and the last at -20.5. They let
        // Box2D smooth collisions at the chain's ends as it does at inner vertices.
        chain.CreateChain(road.data(), static_cast<int32>(n), road[0] + (road[0] - road[1]),
                          road[n - 1] + (road[n - 1] - road[n - 2]));
        fixture(ground, chain, 1.0f);
        b2PolygonShape box;
        box.SetAsBox(2.0f, 0.5f);
        fixture(chassis, box, 200.0f);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        for (b2Body* w : wheels) fixture(w, circle, 50.0f);
        fixture(trailer, box, 100.0f);
        b2PolygonShape crateBox;
        crateBox.SetAsBox(0.25f, 0.25f);
        for (b2Body* c : crates) fixture(c, crateBox, 1.0f);

        // The mass comes from the fixture (4 x 1 x 200 = 800), so the fixtures must exist before
        // this line. Each wheel's spring is sized for a third of it, about 266.7.
        const float share = chassis->GetMass() / 3.0f;
        // A spring frequency of 4 Hz as an angular frequency, about 25.1 rad/s. Stiffness is mass
        // times omega squared, and damping is 2 x mass x ratio x omega with a damping ratio of
        // 0.7.
        const float omega = 2.0f * b2_pi * 4.0f;
        for (int i = 0; i < 3; ++i) {
            b2WheelJointDef def;
            def.bodyA = chassis;
            def.bodyB = wheels[i];
            def.localAnchorA.Set(kWheelX[i], -0.9f);
            def.localAnchorB.SetZero();
            // The axis is vertical, but the float cosine of 90 degrees is a tiny nonzero number.
            // Writing (0, 1) instead would change the rounding, and main compares the final
            // positions exactly.
            def.localAxisA.Set(std::cos(90.0f * b2_pi / 180.0f), std::sin(90.0f * b2_pi / 180.0f));
            def.enableMotor = true;
            // Box2D takes radians: -360 degrees per second is one turn a second, about -6.28
            // rad/s. The negative, clockwise spin drives the truck towards positive x.
            def.motorSpeed = -360.0f * (b2_pi / 180.0f);
            def.maxMotorTorque = 1500.0f;
            def.stiffness = share * omega * omega;
            def.damping = 2.0f * share * 0.7f * omega;
            world.CreateJoint(&def);
        }
        b2RevoluteJointDef hinge;
        hinge.bodyA = trailer;
        hinge.bodyB = chassis;
        hinge.localAnchorA.Set(2.25f, 0.0f);
        hinge.localAnchorB.Set(-2.25f, 0.0f);
        world.CreateJoint(&hinge);
    }
    void step() { world.Step(kDt, 8, 3); }
    float chassisX() const { return chassis->GetPosition().x; }
};

// Filled by runScene under the name each benchmark passes, and read by main under the same names.
// Later runs overwrite earlier ones, so the last run's position remains.
std::map<std::string, float> g_finalChassisX;

template <class Scene>
void runScene(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts from a new scene, so every run covers the same 500 steps of the
        // drive. Building it happens with the timer paused.
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerRun; ++i) scene->step();
        state.PauseTiming();
        g_finalChassisX[name] = scene->chassisX();
        // Destroyed here while the timer is still paused. Left to the end of the loop body, the
        // teardown would be counted in the measured time.
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStepsPerRun);
}

void BM_PlatformFixedStep(benchmark::State& state) { runScene<PlatformScene>(state, "platform"); }
void BM_BareBox2DStep(benchmark::State& state) { runScene<BareScene>(state, "bare"); }

// The repetitions are what make the library report a median row, which the reporter below depends
// on. The millisecond unit matters too, since main converts from it.
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_PlatformFixedStep)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

/// Keeps the median of each benchmark to print the overhead at the end.
class OverheadReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the bare function name, without the suffixes for minimum time and repetitions that
    // the printed name carries, so main can look it up directly.
    std::map<std::string, double> medianMs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medianMs[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    OverheadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto bare = reporter.medianMs.find("BM_BareBox2DStep");
    const auto platform = reporter.medianMs.find("BM_PlatformFixedStep");
    // When a command-line filter leaves out either benchmark there is nothing to compare, and the
    // program ends with success.
    if (bare == reporter.medianMs.end() || platform == reporter.medianMs.end()) return 0;
    // Milliseconds per run to microseconds per step: a median of 5 ms gives 5 x 1000 / 500 = 10
    // us.
    const double bareUs = bare->second * 1000.0 / kStepsPerRun;
    const double platformUs = platform->second * 1000.0 / kStepsPerRun;
    const double overhead = 100.0 * (platformUs - bareUs) / bareUs;
    std::printf("\nbare b2World::Step      %8.2f us per step\n", bareUs);
    std::printf("platform World::fixedStep %6.2f us per step\n", platformUs);
    std::printf("overhead                %8.2f %% (limit 10 %%)\n", overhead);
    // Exact float equality is intended as a check that both scenes simulated the same motion,
    // without which the overhead would compare different work. It is only printed and does not
    // affect the exit code.
    std::printf("same trajectory: %s (chassis x %.4f vs %.4f)\n",
                g_finalChassisX["platform"] == g_finalChassisX["bare"] ? "yes" : "no", g_finalChassisX["platform"],
                g_finalChassisX["bare"]);
    // The exit code carries the 10 % limit, so a script can use it: 40 us bare against 43 us is
    // 7.5 % and returns 0, while 45 us is 12.5 % and returns 1.
    return overhead <= 10.0 ? 0 : 1;
}
