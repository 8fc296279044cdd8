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
struct Where {
    Where() = default;
    Where(const std::string& file, std::string path) : filePtr(std::make_shared<const std::string>(file)), path(std::move(path)) {}

    // The file and the template chain are shared by every place below them: a place is kept for
    // every field of every component, and copying two paths each time made up a fifth of loading.
    std::shared_ptr<const std::string> filePtr;
    std::string path = "$";
    std::shared_ptr<const std::string> viaPtr;

    static const std::string& text(const std::shared_ptr<const std::string>& p) {
        static const std::string none;
        return p ? *p : none;
    }
    const std::string& file() const { return text(filePtr); }
    const std::string& via() const { return text(viaPtr); }
    std::string place() const { return via().empty() ? path : path + " (in " + via() + ")"; }
    /// The place of a key of the object here.
    Where key(const std::string& k) const {
        Where w = *this;
        bool plain = !k.empty() && !std::isdigit(static_cast<unsigned char>(k[0]));
        for (char ch : k)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') plain = false;
        w.path += plain ? "." + k : "[" + json(clip(k, 200)).dump(-1, ' ', false, json::error_handler_t::replace) + "]";
        return w;
    }
    /// The place of an element of the array here.
    Where index(size_t i) const {
        Where w = *this;
        w.path += "[" + std::to_string(i) + "]";
        return w;
    }
};

/// Refuses the scene at a place: throws SceneError.
[[noreturn]] void fail(const Where& w, const std::string& reason);

/// A value as JSON text for a message, cut short after 80 bytes.
std::string shown(const json& v);

/// What kind of value v is, for "expected ..., got ..." ("a string", "an array", ...).
std::string got(const json& v);

}  // namespace sl::scene
