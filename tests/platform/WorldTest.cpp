// Component lifecycle, activation, timers and class-wide state on a real world.
#include <gtest/gtest.h>

#include "platform/world/World.h"

using namespace sl;

namespace {

// Reached through world().global, so the probes of one world write into one list, and its order is
// the order of the calls across objects.
struct Trace {
    std::vector<std::string> events;
};

// Logs each lifecycle call as "tag:call". The tag is read when the call happens, so tests set it
// before activation; otherwise awake would be logged under "p".
class Probe : public Component {
public:
    std::string tag = "p";
    int32_t steps = 0;
    void awake() override { log("awake"); }
    void start() override { log("start"); }
    void fixedUpdate() override {
        ++steps;
        log("step");
    }
    void lateUpdate() override { log("late"); }
    void onEnable() override { log("enable"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }
    void Tick() { log("tick"); }

private:
    void log(const std::string& what) { world().global<Trace>().events.push_back(tag + ":" + what); }
};

// Behaves just like Probe; it is a type of its own so that it can be registered with another
// order.
class Early : public Probe {};

// Backs the class-wide "Counter" field: one value per world, not one per component.
struct Shared {
    int32_t Counter = 0;
};

// Order -10 puts Early ahead of Probe in each phase, wherever their objects stand in the scene.
ComponentRegistry makeRegistry() {
    ComponentRegistry r;
    r.add<Probe>("Probe", [](TypeBuilder<Probe>& b) {
        b.field("tag", &Probe::tag).field("steps", &Probe::steps).op("Tick", &Probe::Tick);
        b.classWide("Counter", &Shared::Counter);
    });
    r.add<Early>("Early", [](TypeBuilder<Early>& b) { b.order(-10).field("tag", &Early::tag); });
    return r;
}

}  // namespace

// B is created after A but its Early goes first. Awake and enable run as a pair for each component
// on activation, while the starts wait for the first step and are all done before any component
// steps. C is inactive, so it leaves no trace.
TEST(World, CreatesByTypeOrderThenSceneOrderAndStartsBeforeFirstStep) {
    ComponentRegistry reg = makeRegistry();
    World w(reg);
    auto& a = w.createObject("A").addComponent<Probe>();
    a.tag = "a";
    auto& b = w.createObject("B").addComponent<Early>();
    b.tag = "b";
    auto& hidden = w.createObject("C");
    hidden.setActive(false);
    hidden.addComponent<Probe>().tag = "c";
    w.activate();
    w.fixedStep();
    w.frame(0.016f);
    EXPECT_EQ(w.global<Trace>().events,
              (std::vector<std::string>{"b:awake", "b:enable", "a:awake", "a:enable", "b:start", "a:start",
                                        "b:step", "a:step", "b:late", "a:late"}));
}

// The child's own flag stays true throughout; the inactive parent alone keeps its component from
// being created.
TEST(World, InactiveObjectsAreNotCalledAndAreCreatedOnFirstActivation) {
    ComponentRegistry reg = makeRegistry();
    World w(reg);
    GameObject& parent = w.createObject("Parent");
    GameObject& child = parent.createChild("Child");
    auto& p = child.addComponent<Probe>();
    parent.setActive(false);
    w.activate();
    w.fixedStep();
    EXPECT_FALSE(p.created());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(w.find("Child"), nullptr);

    // Creation happens inside setActive, before any step; start still waits for the next step.
    parent.setActive(true);
    EXPECT_TRUE(p.created());
    w.fixedStep();
    parent.setActive(false);
    w.fixedStep();
    // The step taken after the parent was switched off again does not count.
    EXPECT_EQ(p.steps, 1);
    EXPECT_EQ(w.global<Trace>().events,
              (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:step", "p:disable"}));
    // findPathAny also sees inactive objects, findPath only active ones.
    EXPECT_EQ(w.findPathAny("Parent/Child"), &child);
    EXPECT_EQ(w.findPath("Parent/Child"), nullptr);
}

TEST(World, TimersRunInGameTimeAndStopAtTimeScaleZero) {
    ComponentRegistry reg = makeRegistry();
    World w(reg);
    auto& p = w.createObject("A").addComponent<Probe>();
    w.activate();
    // First run after 1.0 s, then every 0.5 s. At 0.02 s a step that is step 50, then every 25
    // steps.
    w.invokeRepeating(p, "Tick", 1.0f, 0.5f);
    auto ticks = [&] {
        return std::count(w.global<Trace>().events.begin(), w.global<Trace>().events.end(), "p:tick");
    };
    for (int i = 0; i < 49; ++i) w.fixedStep();  // 0.98 s
    EXPECT_EQ(ticks(), 0);
    w.fixedStep();  // 1.00 s
    EXPECT_EQ(ticks(), 1);
    w.time().timeScale = 0.0f;
    // Steps at time scale zero add no game time, so 500 of them neither run the timer nor use up
    // its wait.
    for (int i = 0; i < 500; ++i) w.fixedStep();
    EXPECT_EQ(ticks(), 1);
    EXPECT_NEAR(w.time().time, 1.0, 1e-6);
    w.time().timeScale = 1.0f;
    for (int i = 0; i < 50; ++i) w.fixedStep();  // 2.00 s: ticks at 1.5 and 2.0
    EXPECT_EQ(ticks(), 3);
    w.cancelInvoke(p, "Tick");
    EXPECT_FALSE(w.isInvoking(p, "Tick"));
    // Another second would have brought runs at 2.5 and 3.0 s had the timer not been cancelled.
    for (int i = 0; i < 50; ++i) w.fixedStep();
    EXPECT_EQ(ticks(), 3);
}

namespace {

// Notes the step count at each of its timer's runs.
class Chime : public Component {
public:
    // Step numbers rather than times, so the comparison is exact.
    std::vector<long long> at;
    void Ring() { at.push_back(world().time().stepCount); }
};

}  // namespace

TEST(World, GameTimeCountsWholeStepsSoTimersKeepToTheirStepsForHours) {
    ComponentRegistry reg;
    reg.add<Chime>("Chime", [](TypeBuilder<Chime>& b) { b.op("Ring", &Chime::Ring); });
    World w(reg);
    auto& c = w.createObject("A").addComponent<Chime>();
    w.activate();
    w.invokeRepeating(c, "Ring", 1.0f, 0.5f);
    // An hour and a half of 0.02 s steps: a sum of float steps falls a step behind by the hour.
    for (int i = 0; i < 270000; ++i) w.fixedStep();
    // 270000 steps of 0.02 s, compared without a tolerance because the time must not drift.
    EXPECT_EQ(w.time().time, 5400.0);
    ASSERT_EQ(c.at.size(), 10799u);
    // Runs go from 1.0 s to 5400.0 s every 0.5 s, which makes 10799. The last, i = 10798, falls on
    // step 50 + 25 * 10798 = 270000.
    for (size_t i = 0; i < c.at.size(); ++i) ASSERT_EQ(c.at[i], 50 + 25 * static_cast<long long>(i)) << "run " << i;
}

// Both worlds share one registry and one field description; the component passed to set or get
// decides whose value is used.
TEST(World, ClassWideFieldsBelongToOneWorld) {
    ComponentRegistry reg = makeRegistry();
    World w1(reg), w2(reg);
    auto& p1 = w1.createObject("A").addComponent<Probe>();
    auto& p2 = w2.createObject("A").addComponent<Probe>();
    const FieldDesc* f = reg.find("Probe")->field("Counter");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->set(p1, int32_t{7}), "");
    EXPECT_EQ(std::get<int32_t>(f->get(p1)), 7);
    EXPECT_EQ(std::get<int32_t>(f->get(p2)), 0);
}

// Scale, then rotation, then offset: (1, 0) becomes (2, 0), then (0, 2), then (10, 2). Setting the
// world position undoes this in reverse: (12, 0) less the parent's (10, 0) is (2, 0), turned back
// (0, -2), halved (0, -1).
TEST(World, TransformsComposeThroughTheHierarchy) {
    ComponentRegistry reg = makeRegistry();
    World w(reg);
    GameObject& parent = w.createObject("P");
    parent.setLocalPosition({10, 0, 1});
    parent.setLocalRotation(90);
    parent.setLocalScale({2, 2});
    GameObject& child = parent.createChild("C");
    child.setLocalPosition({1, 0, 0});
    EXPECT_NEAR(child.position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(child.position().y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child.rotation(), 90.0f);
    child.setPosition({12, 0, 1});
    EXPECT_NEAR(child.localPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.localPosition().y, -1.0f, 1e-5f);
}

namespace {

/// At its first step, activates the object named by its tag (which holds a component that steps
/// before it).
class Spawner : public Probe {
public:
    // Logs its own step first, so the target's awake follows it in the trace. The lookup must be
    // findPathAny, as the target is still inactive. Later steps activate it again, which does
    // nothing.
    void fixedUpdate() override {
        Probe::fixedUpdate();
        if (GameObject* o = world().findPathAny(tag + "Target")) o->setActive(true);
    }
    void lateUpdate() override {
        Probe::lateUpdate();
        if (GameObject* o = world().findPathAny(tag + "LateTarget")) o->setActive(true);
    }
};

}  // namespace

// The targets are of type Early, so they belong ahead of the spawner that wakes them in the middle
// of a pass. Their turn in that pass has gone by: sTarget starts in the frame and first steps in
// the second step, and sLateTarget misses that frame's late call. Putting them in ahead of s must
// not make s run twice either, hence exactly 2 steps.
TEST(World, ComponentsCreatedDuringAStepOrAFrameStartNextAndRunNothingTwice) {
    ComponentRegistry reg = makeRegistry();
    reg.add<Spawner>("Spawner", [](TypeBuilder<Spawner>& b) { b.field("tag", &Spawner::tag); });
    World w(reg);
    auto& s = w.createObject("S").addComponent<Spawner>();
    s.tag = "s";
    for (const char* name : {"sTarget", "sLateTarget"}) {
        GameObject& target = w.createObject(name);
        target.setActive(false);
        target.addComponent<Early>().tag = name;
    }
    w.activate();
    w.fixedStep();
    w.frame(0.02f);
    w.fixedStep();
    EXPECT_EQ(s.steps, 2);
    EXPECT_EQ(w.global<Trace>().events,
              (std::vector<std::string>{"s:awake", "s:enable", "s:start", "s:step", "sTarget:awake", "sTarget:enable",
                                        "sTarget:start", "sTarget:late", "s:late", "sLateTarget:awake",
                                        "sLateTarget:enable", "sLateTarget:start", "sTarget:step", "sLateTarget:step",
                                        "s:step"}));
}

TEST(World, WorldPosesFollowEveryMoveOfTheObjectOrAnAncestor) {
    // A tree moved piece by piece, read between the moves, must read as the same tree built at
    // once from the final local transforms.
    ComponentRegistry reg = makeRegistry();
    World w(reg);
    std::vector<GameObject*> objs{&w.createObject("Root")};
    // Object i hangs under object (i - 1) / 2, a full binary tree of four levels, so one move can
    // affect up to 15 poses.
    for (int i = 1; i < 15; ++i) objs.push_back(&objs[static_cast<size_t>((i - 1) / 2)]->createChild("N" + std::to_string(i)));
    uint32_t seed = 12345;
    // A fixed seed repeats the same edits on every run. The shift drops the low bits, which repeat
    // after few draws in this kind of generator.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // From -10 to 10 in steps of 0.01; times 18 it covers -180 to 180 degrees.
    auto value = [&] { return static_cast<float>(next() % 2001) / 100.0f - 10.0f; };
    for (int edit = 0; edit < 300; ++edit) {
        GameObject& o = *objs[next() % objs.size()];
        switch (next() % 6) {
            case 0: o.setLocalPosition({value(), value(), value()}); break;
            case 1: o.setLocalRotation(value() * 18.0f); break;
            // Scales run from 0.5 to 5.5. They must not reach zero, since setPosition and
            // setRotation below have to work back through the ancestors.
            case 2: o.setLocalScale({value() / 4.0f + 3.0f, value() / 4.0f + 3.0f}); break;
            case 3: o.setPosition({value(), value(), value()}); break;
            case 4: o.setRotation(value() * 18.0f); break;
            default: o.setLocalPosition(o.localPosition()); break;  // the same again
        }
        // Reads between edits matter: a world pose remembered from here would be out of date after
        // the next move of an ancestor, and the comparison would show it.
        for (int reads = 0; reads < 3; ++reads) (void)objs[next() % objs.size()]->position();
        // Compares after every 50th edit, six times in all.
        if (edit % 50 != 49) continue;
        World fresh(reg);
        std::vector<GameObject*> copy{&fresh.createObject("Root")};
        for (size_t i = 1; i < objs.size(); ++i) copy.push_back(&copy[(i - 1) / 2]->createChild(objs[i]->name()));
        for (size_t i = 0; i < objs.size(); ++i) {
            // Only local transforms are copied, so the fresh tree works out its world poses
            // without any history of moves or reads.
            copy[i]->setLocalPosition(objs[i]->localPosition());
            copy[i]->setLocalRotation(objs[i]->localRotation());
            copy[i]->setLocalScale(objs[i]->localScale());
        }
        for (size_t i = 0; i < objs.size(); ++i) {
            SCOPED_TRACE(objs[i]->path() + " after edit " + std::to_string(edit));
            // Exact equality, not nearness: the same local values must give the same floats
            // whatever edits came before.
            EXPECT_EQ(objs[i]->position(), copy[i]->position());
            EXPECT_EQ(objs[i]->rotation(), copy[i]->rotation());
            EXPECT_EQ(objs[i]->lossyScale(), copy[i]->lossyScale());
            EXPECT_EQ(objs[i]->transformPoint({1.0f, 2.0f}), copy[i]->transformPoint({1.0f, 2.0f}));
        }
    }
}
