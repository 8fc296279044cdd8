#pragma once
// The one table per component type: its name, how to make it, its public operations and its
// scene-settable fields. Scene files, bindings, timers, the runner and telemetry all use it.
// Beside the types, the kinds of data table a scene may include and what each makes of its rows.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Field.h"

namespace sl {

/// One scene-settable (or watchable) field of a component type.
struct FieldDesc {
    std::string name;
    FieldKind kind = FieldKind::Float;
    std::string refType;  ///< for ComponentRef/ComponentArray: the referenced type's name
    bool classWide = false;  ///< one value per world, shared by every instance
    bool readOnly = false;   ///< watchable, not settable
    /// Sets the field; returns an empty string or the reason the value does not fit.
    std::function<std::string(Component&, const FieldValue&)> set;
    /// Reads the field.
    std::function<FieldValue(const Component&)> get;
};

/// The description of one component type.
struct ComponentType {
    std::string name;
    std::type_index index{typeid(void)};
    int order = 0;  ///< creation, start and step order: lower first, then scene order
    std::function<std::unique_ptr<Component>()> make;
    std::map<std::string, std::function<void(Component&)>> operations;
    std::vector<FieldDesc> fields;
    /// Tells whether a component is of this type or derives from it.
    std::function<bool(const Component&)> isA;
    /// Whether the type has a step routine of its own (fixedUpdate), a frame routine (lateUpdate),
    /// or listens to its object being moved (onTransformSet): the world calls only those.
    bool stepsFixed = false;
    bool stepsLate = false;
    bool watchesTransform = false;

    /// The field of that name, or nullptr.
    const FieldDesc* field(const std::string& fieldName) const;
    /// The operation of that name, or nullptr.
    const std::function<void(Component&)>* operation(const std::string& opName) const;
};

class World;

/// What a data table included by a scene makes of its rows: the text of a scene piece
/// (templates and includes, read in the table's place) and what the world takes from the table
/// once the whole scene has been accepted (may be empty).
struct ScenePiece {
    std::string text;
    std::function<void(World&)> accept;
};
/// Makes a scene piece of a data table's text (file names it in messages); throws SceneError
/// (platform/scene/SceneLoader.h) for a table it refuses.
using TableReader = std::function<ScenePiece(const std::string& text, const std::string& file)>;

namespace detail {
template <class T> struct FieldTraits;
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<int32_t> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <> struct FieldTraits<std::vector<float>> { static constexpr FieldKind kind = FieldKind::FloatArray; };
template <> struct FieldTraits<std::vector<int32_t>> { static constexpr FieldKind kind = FieldKind::IntArray; };
template <> struct FieldTraits<Vec2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <> struct FieldTraits<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldTraits<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<Curve> { static constexpr FieldKind kind = FieldKind::Curve; };
template <> struct FieldTraits<GameObject*> { static constexpr FieldKind kind = FieldKind::Object; };
template <> struct FieldTraits<std::vector<GameObject*>> { static constexpr FieldKind kind = FieldKind::ObjectArray; };
template <> struct FieldTraits<std::vector<Binding>> { static constexpr FieldKind kind = FieldKind::Bindings; };
template <class T> struct CompPtrVector : std::false_type {};
template <class T> struct CompPtrVector<std::vector<T*>> : std::bool_constant<!std::is_same_v<T, GameObject>> {
    using elem = T;
};
}  // namespace detail

class ComponentRegistry;

/// Fills a ComponentType for T: `b.op("PlayGame", &T::PlayGame).field("Speed", &T::Speed)`.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(ComponentType& type, const ComponentRegistry& registry) : t(type), reg(registry) {}

    /// Declares a public operation (no arguments, no result).
    TypeBuilder& op(const std::string& name, void (T::*fn)()) {
        t.operations[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }

    /// Declares a public operation that runs a function of the component (one of a family of
    /// operations registered in a loop, each with its own argument bound).
    TypeBuilder& op(const std::string& name, std::function<void(T&)> fn) {
        t.operations[name] = [fn = std::move(fn)](Component& c) { fn(static_cast<T&>(c)); };
        return *this;
    }

    /// Makes the type's components with a factory of its own instead of T's default constructor
    /// (a component that carries data the type table was built with).
    TypeBuilder& make(std::function<std::unique_ptr<T>()> factory) {
        t.make = [factory = std::move(factory)]() -> std::unique_ptr<Component> { return factory(); };
        return *this;
    }

    /// Declares a scene-settable field backed by a member.
    template <class F, class C>
    TypeBuilder& field(const std::string& name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the component type");
        FieldDesc d;
        d.name = name;
        if constexpr (std::is_pointer_v<F> && !std::is_same_v<F, GameObject*>) {
            using R = std::remove_pointer_t<F>;
            d.kind = FieldKind::ComponentRef;
            d.refType = refName<R>();
            d.set = [member](Component& c, const FieldValue& v) -> std::string {
                Component* p = std::get<Component*>(v);
                R* r = p ? dynamic_cast<R*>(p) : nullptr;
                if (p && !r) return "component is of the wrong type";
                static_cast<T&>(c).*member = r;
                return {};
            };
            d.get = [member](const Component& c) -> FieldValue {
                return static_cast<Component*>(static_cast<const T&>(c).*member);
            };
        } else if constexpr (detail::CompPtrVector<F>::value) {
            using R = typename detail::CompPtrVector<F>::elem;
            d.kind = FieldKind::ComponentArray;
            d.refType = refName<R>();
            d.set = [member](Component& c, const FieldValue& v) -> std::string {
                std::vector<R*> out;
                for (Component* p : std::get<std::vector<Component*>>(v)) {
                    R* r = p ? dynamic_cast<R*>(p) : nullptr;
                    if (p && !r) return "component is of the wrong type";
                    out.push_back(r);
                }
                static_cast<T&>(c).*member = std::move(out);
                return {};
            };
            d.get = [member](const Component& c) -> FieldValue {
                std::vector<Component*> out;
                for (R* r : static_cast<const T&>(c).*member) out.push_back(r);
                return out;
            };
        } else {
            d.kind = detail::FieldTraits<F>::kind;
            d.set = [member](Component& c, const FieldValue& v) -> std::string {
                static_cast<T&>(c).*member = std::get<F>(v);
                return {};
            };
            d.get = [member](const Component& c) -> FieldValue { return static_cast<const T&>(c).*member; };
        }
        t.fields.push_back(std::move(d));
        return *this;
    }

    /// Declares a field with a custom getter and optional setter (e.g. a property with side effects).
    template <class F>
    TypeBuilder& property(const std::string& name, std::function<F(const T&)> getter,
                          std::function<void(T&, const F&)> setter = {}) {
        FieldDesc d;
        d.name = name;
        d.kind = detail::FieldTraits<F>::kind;
        d.readOnly = !setter;
        d.get = [getter](const Component& c) -> FieldValue { return getter(static_cast<const T&>(c)); };
        if (setter) {
            d.set = [setter](Component& c, const FieldValue& v) -> std::string {
                setter(static_cast<T&>(c), std::get<F>(v));
                return {};
            };
        }
        t.fields.push_back(std::move(d));
        return *this;
    }

    /// Declares a field with a custom getter and a setter that can refuse a value: it returns ""
    /// or the reason (reported by the scene loader with the file and place).
    template <class F>
    TypeBuilder& checkedProperty(const std::string& name, std::function<F(const T&)> getter,
                                 std::function<std::string(T&, const F&)> setter) {
        FieldDesc d;
        d.name = name;
        d.kind = detail::FieldTraits<F>::kind;
        d.get = [getter](const Component& c) -> FieldValue { return getter(static_cast<const T&>(c)); };
        d.set = [setter](Component& c, const FieldValue& v) -> std::string {
            return setter(static_cast<T&>(c), std::get<F>(v));
        };
        t.fields.push_back(std::move(d));
        return *this;
    }

    /// Declares a class-wide field: one value per world, held in world state G.
    template <class G, class F>
    TypeBuilder& classWide(const std::string& name, F G::*member);

    /// Declares a class-wide field held in world state G where pick finds it (one of a family
    /// of fields registered in a loop, a route's list among the routes').
    template <class G, class F>
    TypeBuilder& classWide(const std::string& name, std::function<F&(G&)> pick);

    /// Sets the creation and step order (lower first).
    TypeBuilder& order(int value) {
        t.order = value;
        return *this;
    }

private:
    template <class R>
    std::string refName() const;

    ComponentType& t;
    const ComponentRegistry& reg;
};

/// All component types known to a game: the platform's own and the game's.
class ComponentRegistry {
public:
    /// Registers T under a name; describe fills its operations and fields.
    template <class T>
    void add(const std::string& name, const std::function<void(TypeBuilder<T>&)>& describe = {}) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->index = std::type_index(typeid(T));
        // A type without a default constructor gives its factory (TypeBuilder::make).
        if constexpr (std::is_default_constructible_v<T>) type->make = [] { return std::make_unique<T>(); };
        type->isA = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        // A routine T inherits unchanged from Component is Component's own, which does nothing.
        type->stepsFixed = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
        type->stepsLate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
        type->watchesTransform = !std::is_same_v<decltype(&T::onTransformSet), void (Component::*)()>;
        TypeBuilder<T> b(*type, *this);
        if (describe) describe(b);
        byIndex[type->index] = type.get();
        byName[name] = std::move(type);
    }

    /// Names a C++ type that is not a registered component but can be referenced (a base class).
    template <class T>
    void alias(const std::string& name) {
        aliases[std::type_index(typeid(T))] = name;
    }

    /// The type of that name, or nullptr.
    const ComponentType* find(const std::string& name) const;
    /// The type of a C++ type, or nullptr.
    const ComponentType* find(std::type_index index) const;
    /// The name of a C++ type (registered or aliased), or "" when unknown.
    std::string nameOf(std::type_index index) const;
    /// Every type, by name.
    const std::map<std::string, std::unique_ptr<ComponentType>>& all() const { return byName; }

    /// Declares a kind of data table: a scene file may include a table {"table": kind, ...}, and
    /// read makes the scene piece that stands in its place.
    void addTable(const std::string& kind, TableReader read) { tables[kind] = std::move(read); }
    /// The reader of a kind of table, or nullptr.
    const TableReader* table(const std::string& kind) const;
    /// Every kind of table, by name.
    std::vector<std::string> tableKinds() const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>> byName;
    std::map<std::type_index, ComponentType*> byIndex;
    std::map<std::type_index, std::string> aliases;
    std::map<std::string, TableReader> tables;
};

template <class T>
template <class R>
std::string TypeBuilder<T>::refName() const {
    std::string n = reg.nameOf(std::type_index(typeid(R)));
    return n.empty() ? std::string("Component") : n;
}

}  // namespace sl
