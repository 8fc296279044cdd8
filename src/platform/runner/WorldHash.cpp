/*
 * Boils a world's state down to 64-bit FNV-1a hashes, one per part, that can be compared between
 * runs. hashWorld feeds an Fnv per part through the small helpers for objects, components and
 * field values; objects and components go in as path and type name, since their addresses may
 * differ from run to run. Order counts: the same data fed in another order gives another hash.
 * combinedHash folds the parts into one number and hashHex turns a hash into text.
 */
#include "platform/runner/WorldHash.h"

#include <cstring>
#include <set>
#include <type_traits>

#include "platform/world/World.h"

namespace sl {

namespace {

/// FNV-1a over bytes: simple, stable across builds and machines of the same endianness.
class Fnv {
public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 0x100000001b3ull;
        }
    }
    template <class T>
    void value(T v) {
        // The raw bytes are hashed, so a float counts by its bits: 0.0f and -0.0f compare equal
        // but hash differently.
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    // The length goes in first, so that neighbouring texts cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    void text(const std::string& s) {
        value(static_cast<uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    void vec(Vec2 v) { value(v.x), value(v.y); }
    uint64_t get() const { return h; }

private:
    uint64_t h = 0xcbf29ce484222325ull;
};

void hashObject(Fnv& f, const GameObject* o) { f.text(o ? o->path() : std::string("-")); }

void hashComponent(Fnv& f, const Component* c) {
    hashObject(f, c ? &c->gameObject() : nullptr);
    f.text(c ? c->type().name : std::string());
}

void hashValue(Fnv& f, const FieldValue& v) {
    // The index of the held alternative goes in first, so that int32_t 0 and float 0.0f, whose
    // bytes are equal, hash differently. An alternative without a branch below adds nothing but
    // this index.
    f.value(static_cast<uint32_t>(v.index()));
    std::visit(
        [&f](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float>) {
                f.value(x);
            } else if constexpr (std::is_same_v<T, std::string>) {
                f.text(x);
            } else if constexpr (std::is_same_v<T, std::vector<float>> || std::is_same_v<T, std::vector<int32_t>>) {
                f.value(static_cast<uint64_t>(x.size()));
                for (auto e : x) f.value(e);
            } else if constexpr (std::is_same_v<T, Vec2>) {
                f.vec(x);
            } else if constexpr (std::is_same_v<T, Vec3>) {
                f.value(x.x), f.value(x.y), f.value(x.z);
            } else if constexpr (std::is_same_v<T, Color>) {
                f.value(x.r), f.value(x.g), f.value(x.b), f.value(x.a);
            } else if constexpr (std::is_same_v<T, GameObject*>) {
                hashObject(f, x);
            } else if constexpr (std::is_same_v<T, std::vector<GameObject*>>) {
                f.value(static_cast<uint64_t>(x.size()));
                for (const GameObject* o : x) hashObject(f, o);
            } else if constexpr (std::is_same_v<T, Component*>) {
                hashComponent(f, x);
            } else if constexpr (std::is_same_v<T, std::vector<Component*>>) {
                f.value(static_cast<uint64_t>(x.size()));
                for (const Component* c : x) hashComponent(f, c);
            }
            // Curves and bindings are set-up, not state: a drive never changes them.
        },
        v);
}

}  // namespace

std::vector<HashPart> hashWorld(const World& world, const std::vector<std::string>& types) {
    std::vector<HashPart> parts;
    Fnv bodies;
    for (const Component* c : world.liveComponents()) {
        const auto* rb = dynamic_cast<const RigidBody*>(c);
        if (!rb) continue;
        hashObject(bodies, &rb->gameObject());
        bodies.value(rb->simulated());
        bodies.vec(rb->position());
        bodies.value(rb->rotation());
        bodies.vec(rb->velocity());
        bodies.value(rb->angularVelocity());
    }
    parts.push_back({"bodies", bodies.get()});
    for (const std::string& name : types) {
        Fnv f;
        bool classWideDone = false;
        for (const Component* c : world.liveComponents()) {
            // An exact name match, whereas the dynamic_cast above also takes classes derived from
            // RigidBody. A name that no live component has still yields a part, holding the hash
            // of no input.
            if (c->type().name != name) continue;
            hashObject(f, &c->gameObject());
            for (const FieldDesc& d : c->type().fields) {
                if (!d.get || (d.classWide && classWideDone)) continue;
                f.text(d.name);
                hashValue(f, d.get(*c));
            }
            // Set only after the component's whole field loop, so that the first component
            // contributes all its class-wide fields and the later ones skip them.
            classWideDone = true;
        }
        parts.push_back({name, f.get()});
    }
    return parts;
}

uint64_t combinedHash(const std::vector<HashPart>& parts) {
    Fnv f;
    for (const HashPart& p : parts) {
        f.text(p.name);
        f.value(p.hash);
    }
    return f.get();
}

std::string hashHex(uint64_t hash) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the right, four bits a digit, and the leading zeros stay: 0x2f gives fourteen
    // zeros and then "2f".
    for (int i = 15; i >= 0; --i, hash >>= 4) s[static_cast<size_t>(i)] = digits[hash & 0xf];
    return s;
}

}  // namespace sl
