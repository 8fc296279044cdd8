#include "platform/scene/SceneDiagnostics.h"

#include "platform/scene/SceneLoader.h"

namespace sl {

namespace {
std::string joinError(const std::string& file, const std::string& place, const std::string& reason) {
    return place.empty() ? file + ": " + reason : file + ": " + place + ": " + reason;
}
}  // namespace

SceneError::SceneError(std::string file, std::string place, std::string reason)
    : std::runtime_error(joinError(file, place, reason)),
      fileName(std::move(file)),
      where(std::move(place)),
      why(std::move(reason)) {}

namespace scene {

std::string clip(const std::string& s, size_t n) { return s.size() <= n ? s : s.substr(0, n - 3) + "..."; }

void fail(const Where& w, const std::string& reason) {
    throw SceneError(w.file(), clip(w.place(), 400), clip(reason, 1000));
}

namespace {
void shownInto(const json& v, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (v.is_array() || v.is_object()) {
        out += v.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it) {
            if (!first) out += ", ";
            first = false;
            if (v.is_object()) out += json(clip(it.key(), limit)).dump(-1, ' ', false, json::error_handler_t::replace) + ": ";
            shownInto(*it, out, limit);
        }
        out += v.is_array() ? ']' : '}';
    } else if (v.is_string()) {
        out += json(clip(v.get_ref<const std::string&>(), limit)).dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        out += v.dump();
    }
}
}  // namespace

std::string shown(const json& v) {
    std::string out;
    shownInto(v, out, 80);
    return clip(out, 80);
}

std::string got(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a number with a fraction";
        default: return "a number";
    }
}

}  // namespace scene
}  // namespace sl
