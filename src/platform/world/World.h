#pragma once
// A game world: the scene's objects, the component types, and the services the engine hands
// every component (time, timers, physics, input, audio, UI, preferences, log, random numbers,
// the browser, pictures from files).
// Class-wide game state lives here too (global<T>()), so that worlds never share state.
#include <stdexcept>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Timers.h"
#include "platform/physics/Physics.h"
#include "platform/services/Ads.h"
#include "platform/services/Browser.h"
#include "platform/services/ImageFiles.h"
#include "platform/services/SideScenes.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/world/GameObject.h"

namespace sl {

/// Services handed to a world at creation, owned by the caller and outliving the world;
/// anything left null gets the world's own null version (a log on standard error, an in-memory
/// store, a browser that opens nothing, no picture files).
struct WorldServices {
    Log* log = nullptr;
    PrefStore* prefs = nullptr;
    Browser* browser = nullptr;     ///< opens web addresses (SystemBrowser in the window)
    ImageFiles* images = nullptr;   ///< pictures from the content folders (FolderImages)
    AdsService* ads = nullptr;      ///< rewarded adverts (every run: HouseAds, see Session)
    SideScenes* sideScenes = nullptr;  ///< plays scenes over the game (the host's SideSceneHost)
};

/// One game world.
class World {
public:
    /// A world over a registry of component types.
    explicit World(const ComponentRegistry& registry, WorldServices services = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The component types.
    const ComponentRegistry& registry() const { return types; }

    /// Creates an object under parent (or at the root). Its components are created when it is
    /// first active after activate() has run.
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    /// Number of root objects.
    size_t rootCount() const { return roots.size(); }
    /// The i-th root object, or nullptr.
    GameObject* root(size_t i) const { return i < roots.size() ? roots[i].get() : nullptr; }
    /// Destroys the root objects from index first on (with their subtrees); only before
    /// activate(), so that a refused scene file can take back what it built.
    void removeRootsFrom(size_t first);
    /// The first active object of that name, in scene order, or nullptr.
    GameObject* find(const std::string& name) const;
    /// The active object at a path of names from the root ("Truck/Chassis"), or nullptr.
    GameObject* findPath(const std::string& path) const;
    /// The object at a path, active or not, or nullptr.
    GameObject* findPathAny(const std::string& path) const;
    /// The one active instance of a component type, or nullptr (also when there are several).
    Component* findOnly(const std::string& typeName) const;
    /// Every active component of type T in creation order.
    template <class T>
    std::vector<T*> findAll() const;

    /// The id of a layer name, adding it when new (at most 32 layers; 0 is "Default").
    int layer(const std::string& name);
    /// The name of a layer id ("" when unknown).
    std::string layerName(int id) const;

    /// Creates the components of every active object (creation order: type order, then scene
    /// order). Until it runs, objects can be built and filled without anything being created.
    void activate();
    /// Whether activate() has run.
    bool activated() const { return isActivated; }
    /// One fixed step: pending starts, every fixedUpdate, the physics step, then the timers due.
    void fixedStep();
    /// After a frame: pending starts and every lateUpdate; dt is the frame's real duration.
    void frame(float dt);
    /// Calls a component's public operation by name; false when it has none.
    bool invoke(Component& c, const std::string& op);
    /// Starts a repeating timer calling op of c after delay, then every period (game time).
    void invokeRepeating(Component& c, const std::string& op, float delay, float period);
    /// Cancels every timer of c for op.
    void cancelInvoke(Component& c, const std::string& op);
    /// Whether a timer of c for op is pending.
    bool isInvoking(const Component& c, const std::string& op) const;

    /// Writes pending preference changes (after every operation, step and frame).
    void flushPrefs();

    Time& time() { return clock; }
    const Time& time() const { return clock; }
    Timers& timers() { return timerList; }
    Physics& physics() { return *phys; }
    Input& input() { return in; }
    const Input& input() const { return in; }
    AudioSystem& audio() { return *sound; }
    UiSystem& ui() { return *uiSys; }
    PrefStore& prefs() { return *prefStore; }
    Log& log() { return *logSink; }
    Browser& browser() { return *web; }
    ImageFiles& images() { return *pictures; }
    /// The advertising service; it delivers its notifications at the end of every fixed step.
    AdsService& ads() { return *adService; }
    /// The player of scenes over this one (the driving school, the films); without a host it
    /// refuses them.
    SideScenes& sideScenes() { return *scenes; }
    Random& random() { return rng; }

    /// World-owned state of type G (class-wide fields), made on first use.
    template <class G>
    G& global();

    /// The player's pause (Escape in the window, `pause` in a script): time scale 0 and the
    /// sound paused, or back to the time scale from before.
    void togglePause();
    /// Whether the player's pause is on (the game's own pause menu stops time without it).
    bool playerPaused() const { return playerPause; }

    /// Asks the host to quit.
    void requestQuit() { quit = true; }
    /// Whether a quit was asked for.
    bool quitRequested() const { return quit; }

    /// Registers a freshly activated component (called by GameObject).
    void componentCreated(Component& c);
    /// Notes that an object's activity or a component's enabling changed (called by GameObject
    /// and Component), which may let a waiting component start.
    void activityChanged() { ++activityEpoch; }
    /// Every created component, in step order.
    const std::vector<Component*>& liveComponents() const { return stepOrder; }

private:
    /// Step order: type order, then creation order.
    static bool stepsBefore(const Component* a, const Component* b);
    static void insertInStepOrder(std::vector<Component*>& list, Component* c);
    /// Starts the components waiting that are ready: components of inactive objects wait for
    /// their start, and most steps nothing starts. While no object's activity and no
    /// component's enabling has changed since the list was last found all waiting, it still is.
    void startPending() {
        if (!pendingStart.empty() && pendingAllWaitingAt != activityEpoch) startWaiting();
    }
    void startWaiting();
    /// The components a fixed step or a frame goes through, in step order, and the copy it
    /// goes through (kept while the list does not change).
    struct StepList {
        std::vector<Component*> list;
        std::vector<Component*> copy;
        bool copyKept = false;
        bool running = false;  // a routine on the way steps the world itself
    };
    /// Calls routine on each component of the list that has started and is active and enabled,
    /// as the list stands when the call begins (components created on the way wait for their
    /// start).
    void runEach(StepList& steps, void (Component::*routine)());
    static constexpr unsigned long long kNoEpoch = ~0ull;

    const ComponentRegistry& types;
    Log ownLog;
    PrefStore ownPrefs;
    NullBrowser ownBrowser;
    NullImages ownImages;
    NullAds ownAds;
    Log* logSink;
    NullSideScenes ownScenes{*logSink};
    PrefStore* prefStore;
    Browser* web;
    ImageFiles* pictures;
    AdsService* adService;
    SideScenes* scenes;
    Time clock;
    Timers timerList;
    Input in;
    Random rng;
    std::unique_ptr<Physics> phys;   // before the objects: bodies go before their world
    std::unique_ptr<AudioSystem> sound;
    std::unique_ptr<UiSystem> uiSys;
    std::vector<std::shared_ptr<void>> globals;  // by detail::globalSlot<G>()
    std::vector<std::string> layers{"Default"};
    std::vector<Component*> stepOrder;
    StepList fixedOrder;                   // the components with a fixedUpdate
    StepList lateOrder;                    // the components with a lateUpdate
    std::vector<Component*> pendingStart;  // created, not started yet, in step order
    std::vector<Component*> startBatch;    // startPending's current round
    unsigned long long creationSeq = 0;
    struct StepNanos {
        float seconds = -1.0f;
        long long nanos = 1;
    } nanosFor;                                       // stepNanos of the fixed step, kept
    unsigned long long activityEpoch = 0;             // counts changes of activity and enabling
    unsigned long long pendingAllWaitingAt = kNoEpoch;  // the epoch pendingStart was all waiting at
    bool isActivated = false;
    bool quit = false;
    bool playerPause = false;
    float scaleBeforePause = 1.0f;
    std::vector<std::unique_ptr<GameObject>> roots;
};

template <class T>
std::vector<T*> World::findAll() const {
    std::vector<T*> out;
    for (Component* c : stepOrder)
        if (auto* t = dynamic_cast<T*>(c); t && c->isActiveAndEnabled()) out.push_back(t);
    return out;
}

namespace detail {
/// A fresh slot number for a type of world-owned state (numbers are shared by every world).
size_t newGlobalSlot();
/// The slot number of G's state: the same in every world, found without a lookup.
template <class G>
size_t globalSlot() {
    static const size_t slot = newGlobalSlot();
    return slot;
}
}  // namespace detail

template <class G>
G& World::global() {
    const size_t i = detail::globalSlot<G>();
    if (i >= globals.size()) globals.resize(i + 1);
    std::shared_ptr<void>& g = globals[i];
    if (!g) g = std::make_shared<G>();
    return *static_cast<G*>(g.get());
}

template <class T>
template <class G, class F>
TypeBuilder<T>& TypeBuilder<T>::classWide(const std::string& name, F G::*member) {
    FieldDesc d;
    d.name = name;
    d.kind = detail::FieldTraits<F>::kind;
    d.classWide = true;
    d.set = [member](Component& c, const FieldValue& v) -> std::string {
        c.world().template global<G>().*member = std::get<F>(v);
        return {};
    };
    d.get = [member](const Component& c) -> FieldValue { return c.world().template global<G>().*member; };
    t.fields.push_back(std::move(d));
    return *this;
}

template <class T>
template <class G, class F>
TypeBuilder<T>& TypeBuilder<T>::classWide(const std::string& name, std::function<F&(G&)> pick) {
    FieldDesc d;
    d.name = name;
    d.kind = detail::FieldTraits<F>::kind;
    d.classWide = true;
    d.set = [pick](Component& c, const FieldValue& v) -> std::string {
        pick(c.world().template global<G>()) = std::get<F>(v);
        return {};
    };
    d.get = [pick](const Component& c) -> FieldValue { return pick(c.world().template global<G>()); };
    t.fields.push_back(std::move(d));
    return *this;
}

}  // namespace sl

namespace sl {

template <class T>
T& GameObject::addComponent() {
    const ComponentType* t = world().registry().find(std::type_index(typeid(T)));
    if (!t) throw std::logic_error("component type is not registered");
    return static_cast<T&>(addComponent(*t));
}

}  // namespace sl
