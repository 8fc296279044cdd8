/*
 * Tracks where each piece of a scene was written and turns that into the text of a refusal. A
 * Where is a cheap link to shared parent steps; path(), via() and place() walk those links only
 * when a message is needed. fail joins place and reason into a SceneError, while shown and got
 * describe the offending value for the reason. Keys, strings and whole messages are clipped, so
 * huge input cannot flood the output.
 */
#include "platform/scene/SceneDiagnostics.h"

#include "platform/scene/SceneLoader.h"

namespace sl {

namespace {
std::string joinError(const std::string& file, const std::string& place, const std::string& reason) {
    return place.empty() ? file + ": " + reason : file + ": " + place + ": " + reason;
}
}  // namespace

// The base class is initialised before the members, so joinError reads the three strings before
// they are moved from.
SceneError::SceneError(std::string file, std::string place, std::string reason)
    : std::runtime_error(joinError(file, place, reason)),
      fileName(std::move(file)),
      where(std::move(place)),
      why(std::move(reason)) {}

namespace scene {

// The three dots count towards n, which must therefore be at least 3: with n = 80, a text of 100
// bytes becomes 77 bytes and "...". The cut goes by bytes and may split a UTF-8 character, so
// dumps of clipped text below use the replace handler, as the default one would throw.
std::string clip(const std::string& s, size_t n) { return s.size() <= n ? s : s.substr(0, n - 3) + "..."; }

struct Where::Instance {
    Where site;             // where the instance is written (and the instances it lies in: its own)
    bool sameFile = false;  // site lies in the place's file: its path alone names it
};

Where Where::below(const std::string& k, size_t index) const {
    // Made at the first call and then shared, so all the elements of a large array hang below one
    // Step instead of each copying the parent.
    if (!self) self = std::make_shared<const Step>(Step{up, own, ownIndex});
    Where w;
    w.filePtr = filePtr;
    w.instance = instance;
    w.up = self;
    w.own = k;
    w.ownIndex = index;
    return w;
}

void Where::write(const Step* s, std::string& out) {
    if (!s->up) {
        out += s->key;
        return;
    }
    // Parents are written first, so the text grows from the root. Indexes are stored plus one, 0
    // marking a key: "$", "objects" and a stored 3 give "$.objects[2]".
    write(s->up.get(), out);
    if (s->index > 0) {
        out += "[" + std::to_string(s->index - 1) + "]";
        return;
    }
    const std::string& k = s->key;
    // A key goes after a dot only if it is made of letters, digits and underscores and does not
    // start with a digit; others are quoted, as in $["my key"].
    bool plain = !k.empty() && !std::isdigit(static_cast<unsigned char>(k[0]));
    for (char ch : k)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') plain = false;
    out += plain ? "." + k : "[" + json(clip(k, 200)).dump(-1, ' ', false, json::error_handler_t::replace) + "]";
}

std::string Where::path() const {
    std::string out;
    const Step here{up, own, ownIndex};
    write(&here, out);
    return out;
}

std::string Where::via() const {
    if (!instance) return "";
    const Where& site = instance->site;
    const std::string here = instance->sameFile ? site.path() : site.file() + " " + site.path();
    // The site may itself lie in a template instance; recursing into it first puts the outermost
    // one at the front.
    const std::string before = site.via();
    return before.empty() ? here : before + " > " + here;
}

std::string Where::place() const {
    const std::string v = via();
    return v.empty() ? path() : path() + " (in " + v + ")";
}

// Replaces this place's chain, which lives on inside site if it is to be kept. Places made below
// this one afterwards share the new chain; those made earlier keep the old.
void Where::instantiatedAt(const Where& site) {
    instance = std::make_shared<const Instance>(Instance{site, site.file() == file()});
}

void fail(const Where& w, const std::string& reason) {
    throw SceneError(w.file(), clip(w.place(), 400), clip(reason, 1000));
}

namespace {
void shownInto(const json& v, std::string& out, size_t limit) {
    // Stops the walk once the text is past the limit, so a value of megabytes is not written out
    // in full. The result may still run over, so shown clips it at the end.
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
