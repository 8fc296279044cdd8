#pragma once
// The scene loader's own parts (nothing outside src/platform/scene includes them): where a piece
// of a scene was written and how a refusal names it. A place is a file, a JSON path such as
// "$.objects[2].components[0].radius" and the chain of template instances it was expanded through.
#include <cctype>
#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace sl::scene {

using json = nlohmann::json;

/// A text cut to at most n bytes for a message: a refused key or value may be megabytes long.
std::string clip(const std::string& s, size_t n);

/// Where a piece of the scene was written: file, JSON path and the chain of template
/// instances it was expanded through.
///
/// A place is kept for every field of every component and made for every value looked at, and
/// nearly none is ever shown: the file and the chain of instances are shared by every place
/// below them, and a path is a step (a key or an index) below a shared parent place, written
/// out only when asked for.
struct Where {
    Where() = default;
    Where(const std::string& file, std::string root) : filePtr(std::make_shared<const std::string>(file)), own(std::move(root)) {}

    std::shared_ptr<const std::string> filePtr;

    const std::string& file() const {
        static const std::string none;
        return filePtr ? *filePtr : none;
    }
    /// "$.objects[2].components[0].radius".
    std::string path() const;
    /// The template instances the place was expanded through, outermost first ("" when none).
    std::string via() const;
    std::string place() const;
    /// The place of a key of the object here.
    Where key(const std::string& k) const { return below(k, 0); }
    /// The place of an element of the array here.
    Where index(size_t i) const { return below(std::string(), i + 1); }
    /// This place, expanded through one more template instance: the one written at site (the
    /// instances site itself lies in before it).
    void instantiatedAt(const Where& site);

private:
    // A place above others: what they share of their path.
    struct Step {
        std::shared_ptr<const Step> up;
        std::string key;   // a key, or the root's text when up is null
        size_t index = 0;  // from 1: an index (key unused)
    };
    // An instance a place was expanded through, with the ones before it (SceneDiagnostics.cpp).
    struct Instance;
    Where below(const std::string& k, size_t index) const;
    static void write(const Step* s, std::string& out);

    std::shared_ptr<const Step> up;  // the place this one lies below (null: this is the root)
    std::string own = "$";           // this place's key, or the root's text
    size_t ownIndex = 0;             // from 1: this place is an index
    mutable std::shared_ptr<const Step> self;  // this place as a step, made for the first place below it
    std::shared_ptr<const Instance> instance;  // null: not expanded through a template
};

/// Refuses the scene at a place: throws SceneError.
[[noreturn]] void fail(const Where& w, const std::string& reason);

/// A value as JSON text for a message, cut short after 80 bytes.
std::string shown(const json& v);

/// What kind of value v is, for "expected ..., got ..." ("a string", "an array", ...).
std::string got(const json& v);

}  // namespace sl::scene
