#include "platform/scene/SceneTemplates.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/scene/SceneLoader.h"

namespace sl::scene {

void SceneTemplates::define(const std::string& name, const json& def, const Where& dw) {
    if (!def.is_object()) fail(dw, "a template is an object, got " + got(def));
    if (auto it = templates.find(name); it != templates.end())
        fail(dw, "template '" + name + "' is defined twice (first at " + it->second.where.file() + " " +
                     it->second.where.path() + ")");
    templates[name] = Template{&def, dw};
}

SceneTemplates::Instance SceneTemplates::open(const json& nameValue, const Where& tw, const Where& site,
                                              const json* args) {
    if (!nameValue.is_string()) fail(tw, "expected a template name, got " + got(nameValue));
    const std::string name = nameValue.get<std::string>();
    const auto it = templates.find(name);
    if (it == templates.end()) fail(tw, "unknown template '" + name + "'");
    if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
        std::string chain;
        for (const std::string& s : stack) chain += s + " -> ";
        fail(tw, "template cycle: " + chain + name);
    }
    if (stack.size() >= kSceneMaxTemplateDepth)
        fail(tw, "template instances nested deeper than " + std::to_string(kSceneMaxTemplateDepth) + " levels");
    stack.push_back(name);
    Where inside = it->second.where;
    inside.instantiatedAt(site);
    return Instance{withArguments(name, *it->second.def, inside, args, site), inside};
}

/// Replaces every "$name" string in v by that parameter's value. v lies at the key of the
/// place above (key not null), or at its element index - 1 (index from 1), or at above itself;
/// its own place is made only to go into it or to refuse it.
void SceneTemplates::substitute(json& v, const json& values, const std::string& templateName, const Where& above,
                                const std::string* key, size_t index) {
    auto here = [&] { return key ? above.key(*key) : index > 0 ? above.index(index - 1) : above; };
    if (++templateValues > kSceneMaxTemplateValues)
        fail(here(), "template instances copy more than " + std::to_string(kSceneMaxTemplateValues) + " values");
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s.size() < 2 || s[0] != '$' || std::isdigit(static_cast<unsigned char>(s[1]))) return;
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '_') return;
        const auto it = values.find(std::string_view(s).substr(1));
        if (it == values.end()) fail(here(), "template '" + templateName + "' has no parameter '" + s.substr(1) + "'");
        v = *it;
    } else if (v.is_object()) {
        const Where w = here();
        for (auto& [k, x] : v.items()) substitute(x, values, templateName, w, &k, 0);
    } else if (v.is_array()) {
        const Where w = here();
        for (size_t i = 0; i < v.size(); ++i) substitute(v[i], values, templateName, w, nullptr, i + 1);
    }
}

/// The definition of a template as instantiated with arguments: the parameters it declares
/// take their values (the "$name" strings replaced); arguments it does not declare pass on
/// to the template it is itself an instance of, over its own.
const json& SceneTemplates::withArguments(const std::string& name, const json& def, const Where& inside,
                                          const json* args, const Where& site) {
    const bool none = !args || args->empty();
    if (none && !def.contains("params")) return def;
    const json declared = def.contains("params") ? def["params"] : json::object();
    if (!declared.is_object())
        fail(inside.key("params"), "expected an object of parameters with their defaults, got " + got(declared));
    json values = declared, passOn = json::object();
    if (!none)
        for (const auto& [k, v] : args->items()) {
            if (declared.contains(k)) values[k] = v;
            else if (def.contains("template")) passOn[k] = v;
            else fail(site.key("args").key(k), "template '" + name + "' has no parameter '" + k + "'");
        }
    for (const auto& [k, v] : declared.items())
        if (v.is_null() && (none || !args->contains(k)))
            fail(site, "template '" + name + "' needs parameter '" + k + "' (declared without a default)");
    json copy = def;
    copy.erase("params");
    substitute(copy, values, name, inside, nullptr, 0);
    if (!passOn.empty()) {
        json& own = copy["args"];
        if (own.is_null()) own = json::object();
        if (!own.is_object()) fail(inside.key("args"), "expected an object of arguments by name, got " + got(own));
        for (const auto& [k, v] : passOn.items()) own[k] = v;
    }
    return instances.emplace_back(std::move(copy));
}

}  // namespace sl::scene
