/*
 * Builds the scene's objects, creates their components on activate() and then drives them from
 * fixedStep() and frame(). A created component joins the sorted step lists and the list of pending
 * starts; startWaiting() starts it once it is active, and from then on runEach() calls its
 * routines. The lists hold raw pointers to components that the objects own. A counter of activity
 * changes lets a step pass over the pending list while nothing in it can have become ready.
 */
#include "platform/world/World.h"

#include <algorithm>
#include <atomic>

namespace sl {

namespace detail {
// fetch_add returns the old value, so the first type gets 0 and the next 1. The atomic counter
// keeps the numbers distinct when worlds on several threads ask at once.
size_t newGlobalSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}
}  // namespace detail

namespace {

// Component::isActiveAndEnabled, here where the object's flag is in sight: a step asks it of
// every component it goes through.
bool activeAndEnabled(const Component* c) { return c->enabled() && c->gameObject().activeInHierarchy(); }

bool waiting(const Component* c) { return !activeAndEnabled(c); }

/// Empties a scratch list when its use ends, however it ends.
struct ClearOnExit {
    std::vector<Component*>& list;
    ~ClearOnExit() { list.clear(); }
};

}  // namespace

// Creation numbers are unique, so two components never tie: order 5 with seq 1 comes before order
// 5 with seq 2, and both come before order 6 with seq 0.
bool World::stepsBefore(const Component* a, const Component* b) {
    if (a->type().order != b->type().order) return a->type().order < b->type().order;
    return a->seq < b->seq;
}

void World::insertInStepOrder(std::vector<Component*>& list, Component* c) {
    // The binary search needs a list already in step order. A component put back later keeps its
    // seq and so returns to its old place.
    list.insert(std::upper_bound(list.begin(), list.end(), c, stepsBefore), c);
}

// Members are built in the order the class declares them, not in the order of this list: ownScenes
// uses logSink, which is therefore declared before it.
World::World(const ComponentRegistry& registry, WorldServices services)
    : types(registry),
      logSink(services.log ? services.log : &ownLog),
      prefStore(services.prefs ? services.prefs : &ownPrefs),
      web(services.browser ? services.browser : &ownBrowser),
      pictures(services.images ? services.images : &ownImages),
      adService(services.ads ? services.ads : &ownAds),
      scenes(services.sideScenes ? services.sideScenes : &ownScenes),
      phys(std::make_unique<Physics>()),
      sound(std::make_unique<AudioSystem>()),
      uiSys(std::make_unique<UiSystem>(*this)) {}

World::~World() {
    // These callbacks run before the world frees its objects, so a component can still reach the
    // others. Components that were never created are not in stepOrder and get neither callback.
    for (auto it = stepOrder.rbegin(); it != stepOrder.rend(); ++it) {
        Component* c = *it;
        if (c->live) {
            c->live = false;
            c->onDisable();
        }
        c->onDestroy();
    }
    stepOrder.clear();
    pendingStart.clear();
    // Children before parents, last created first.
    while (!roots.empty()) roots.pop_back();
}

GameObject& World::createObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject& ref = *obj;
    if (parent) {
        obj->parentObject = parent;
        parent->childList.push_back(std::move(obj));
    } else {
        roots.push_back(std::move(obj));
    }
    // A new object starts inactive in the tree and follows its parent.
    ref.activeInTree = false;
    // Under an active parent the flag goes from false to true, which counts as an activity change;
    // under an inactive one the call returns at once.
    ref.updateActiveInTree(parent ? parent->activeInTree : true);
    return ref;
}

void World::removeRootsFrom(size_t first) {
    // After activation the step lists point at the components, and nothing here takes them out.
    if (isActivated) throw std::logic_error("objects cannot be taken back once the world runs");
    // Last created first, children before parents (as at teardown).
    while (roots.size() > first) roots.pop_back();
}

namespace {

GameObject* findDeep(GameObject& o, const std::string& name) {
    // Everything below an inactive object is inactive too, so the whole branch can be left out.
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* f = findDeep(*o.child(i), name)) return f;
    return nullptr;
}
}  // namespace

GameObject* World::find(const std::string& name) const {
    for (const auto& r : roots)
        if (GameObject* f = findDeep(*r, name)) return f;
    return nullptr;
}

GameObject* World::findPathAny(const std::string& path) const {
    if (path.empty()) return nullptr;
    std::string rest = path[0] == '/' ? path.substr(1) : path;
    const size_t slash = rest.find('/');
    const std::string first = rest.substr(0, slash);
    for (const auto& r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r.get();
        // Roots may share a name: when the rest of the path fails under one, the next is tried.
        if (GameObject* f = r->findDescendant(rest.substr(slash + 1))) return f;
    }
    return nullptr;
}

GameObject* World::findPath(const std::string& path) const {
    // Among objects of the same name, the first active one along the path.
    std::string rest = !path.empty() && path[0] == '/' ? path.substr(1) : path;
    std::vector<std::string> parts;
    size_t start = 0;
    // Unlike in findDescendant(), empty parts are kept: "Truck/" asks for a child with an empty
    // name.
    while (true) {
        const size_t slash = rest.find('/', start);
        parts.push_back(rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::vector<GameObject*> level;
    for (const auto& r : roots) level.push_back(r.get());
    GameObject* cur = nullptr;
    for (const std::string& part : parts) {
        cur = nullptr;
        for (GameObject* o : level)
            if (o->name() == part && o->activeInHierarchy()) {
                cur = o;
                break;
            }
        // There is no way back to an earlier level: if the first active "Truck" lacks the child, a
        // second "Truck" is not tried.
        if (!cur) return nullptr;
        level.clear();
        for (size_t i = 0; i < cur->childCount(); ++i) level.push_back(cur->child(i));
    }
    return cur;
}

Component* World::findOnly(const std::string& typeName) const {
    const ComponentType* t = types.find(typeName);
    if (!t) return nullptr;
    Component* found = nullptr;
    for (Component* c : stepOrder) {
        if (!c->isActiveAndEnabled() || !t->isA(*c)) continue;
        // Several matches give the same answer as none; ComponentTarget::get() counts again to
        // tell the two apart.
        if (found) return nullptr;
        found = c;
    }
    return found;
}

int World::layer(const std::string& name) {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    // Ids run from 0 to 31. With the table full, a new name gets 0, the id of "Default".
    if (layers.size() >= 32) return 0;
    layers.push_back(name);
    return static_cast<int>(layers.size() - 1);
}

std::string World::layerName(int id) const {
    return id >= 0 && static_cast<size_t>(id) < layers.size() ? layers[static_cast<size_t>(id)] : std::string();
}

void World::activate() {
    if (isActivated) return;
    // Set before anything is created, so that objects which an awake() adds or activates get their
    // components at once.
    isActivated = true;
    // Collect in scene order, then create by type order.
    std::vector<Component*> all;
    std::vector<GameObject*> stack;
    // Pushed in reverse, here and for the children below, so that the stack gives them back in
    // scene order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->componentList) all.push_back(c.get());
        for (size_t i = o->childList.size(); i-- > 0;) stack.push_back(o->childList[i].get());
    }
    // The sort must be stable to keep scene order within a type order: a, b, c with orders 2, 1, 2
    // become b, a, c.
    std::stable_sort(all.begin(), all.end(),
                     [](const Component* a, const Component* b) { return a->type().order < b->type().order; });
    // Both tests are made again here, because an earlier awake() may have created this component
    // already or switched its object off.
    for (Component* c : all)
        if (!c->awoken && c->gameObject().activeInHierarchy()) componentCreated(*c);
}

void World::componentCreated(Component& c) {
    c.awoken = true;
    // Comes before the insertions below, which sort by it.
    c.seq = creationSeq++;
    insertInStepOrder(stepOrder, &c);
    if (c.type().stepsFixed) {
        insertInStepOrder(fixedOrder.list, &c);
        fixedOrder.copyKept = false;
    }
    if (c.type().stepsLate) {
        insertInStepOrder(lateOrder.list, &c);
        lateOrder.copyKept = false;
    }
    insertInStepOrder(pendingStart, &c);
    // Makes startPending() look through the list again, now that it has a new entry.
    activityChanged();
    // Each ancestor counts the listener, so that moving one of them walks down to it. Done before
    // awake(), so moves made there are reported too.
    if (c.type().watchesTransform)
        for (GameObject* o = &c.gameObject(); o; o = o->parentObject) ++o->transformWatchers;
    c.awake();
    // awake() may have changed the enabled flag or already gone live through setEnabled(), so the
    // current state decides.
    if (c.enabledFlag && c.gameObject().activeInHierarchy() && !c.live) {
        c.live = true;
        c.onEnable();
    }
}

void World::startWaiting() {
    if (std::all_of(pendingStart.begin(), pendingStart.end(), waiting)) {
        // Remembers when the list was found all waiting; startPending() skips it until the epoch
        // moves on.
        pendingAllWaitingAt = activityEpoch;
        return;
    }
    // start() may activate objects, which adds to the list; take it in rounds. The list is kept in
    // step order, so each round starts its components in that order.
    std::vector<Component*> nested;  // for a start() that steps the world itself
    // A filled startBatch means an outer call is still going through it, so a nested call must use
    // its own list.
    std::vector<Component*>& batch = startBatch.empty() ? startBatch : nested;
    for (int round = 0; round < 100 && !pendingStart.empty(); ++round) {
        // The swap empties pendingStart, so components created by a start() collect there for the
        // next round.
        batch.swap(pendingStart);
        const ClearOnExit done{batch};
        for (Component* c : batch) {
            if (c->started) continue;
            if (waiting(c)) {
                insertInStepOrder(pendingStart, c);  // starts when it is next active
                continue;
            }
            // Set before the call, so that a start() which steps the world finds its own component
            // already taking part.
            c->started = true;
            c->start();
        }
        // Without this, components that can only wait would be passed round until the limit of
        // 100.
        if (std::all_of(pendingStart.begin(), pendingStart.end(), waiting)) break;
    }
    // If the limit was reached with ready components left, kNoEpoch makes the next step try again.
    pendingAllWaitingAt = std::all_of(pendingStart.begin(), pendingStart.end(), waiting) ? activityEpoch : kNoEpoch;
}

void World::runEach(StepList& steps, void (Component::*routine)()) {
    // A routine may create components, which joins them to the list: go through a copy, so that
    // every component runs once. The copy is kept until the list changes; a routine that steps
    // the world itself gets a copy of its own.
    if (steps.running) {
        const std::vector<Component*> nested = steps.list;
        // Activity is checked just before each call, so a component switched off by an earlier one
        // is skipped.
        for (Component* c : nested)
            if (c->started && activeAndEnabled(c)) (c->*routine)();
        return;
    }
    // componentCreated() only marks the copy as outdated. The loop below may be going through it
    // at that moment, so it is refilled at the next outer call.
    if (!steps.copyKept) {
        steps.copy.assign(steps.list.begin(), steps.list.end());
        steps.copyKept = true;
    }
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running{steps.running};
    for (Component* c : steps.copy)
        if (c->started && activeAndEnabled(c)) (c->*routine)();
}

void World::fixedStep() {
    if (!isActivated) activate();
    // While time stands still nothing below runs: no starts, physics, timers or adverts.
    if (clock.timeScale <= 0.0f) return;
    startPending();
    runEach(fixedOrder, &Component::fixedUpdate);
    phys->step(clock.fixedDeltaTime);
    ++clock.stepCount;
    // The step's length in nanoseconds, worked out again only when the step is set anew.
    if (!sameBits(clock.fixedDeltaTime, nanosFor.seconds)) nanosFor = {clock.fixedDeltaTime, stepNanos(clock.fixedDeltaTime)};
    // Worked out from the step count rather than summed up, so rounding errors do not build up
    // over a long run.
    clock.time = timeAfterSteps(clock.stepCount, nanosFor.nanos);
    // A timer that falls due while its component is inactive does not call the operation.
    timerList.runDue(clock.time, [this](Component& c, const std::string& op) {
        if (c.isActiveAndEnabled()) invoke(c, op);
    });
    // Advert notifications arrive here, on the main thread, never inside the call that asked.
    adService->advance(clock.fixedDeltaTime);
    flushPrefs();
}

void World::togglePause() {
    if (clock.timeScale > 0.0f) {
        scaleBeforePause = clock.timeScale;
        clock.timeScale = 0.0f;
    } else {
        // Also reached when the game itself had set the scale to 0: time then resumes at the last
        // saved scale, 1 if none was saved.
        clock.timeScale = scaleBeforePause;
    }
    sound->setPaused(clock.timeScale == 0.0f);
    playerPause = clock.timeScale == 0.0f;
}

void World::frame(float dt) {
    if (!isActivated) activate();
    clock.unscaledDeltaTime = dt;
    // A dt of 0.02 at time scale 0.5 gives 0.01. During a pause it is 0, yet starts and
    // lateUpdate() still run and the sound gets the real dt.
    clock.deltaTime = dt * clock.timeScale;
    ++clock.frameCount;
    startPending();
    runEach(lateOrder, &Component::lateUpdate);
    sound->advance(dt);
    flushPrefs();
}

bool World::invoke(Component& c, const std::string& op) {
    const auto* fn = c.type().operation(op);
    if (!fn) return false;
    (*fn)(c);
    flushPrefs();
    return true;
}

void World::invokeRepeating(Component& c, const std::string& op, float delay, float period) {
    // Delays count from game time, which fixedStep() does not advance at scale 0, so a pause holds
    // the timers too.
    timerList.invokeRepeating(c, op, clock.time, delay, period);
}

void World::cancelInvoke(Component& c, const std::string& op) { timerList.cancel(c, op); }

bool World::isInvoking(const Component& c, const std::string& op) const { return timerList.isInvoking(c, op); }

void World::flushPrefs() {
    if (prefStore->dirty()) prefStore->flush();
}

}  // namespace sl
