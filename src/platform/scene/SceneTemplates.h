#pragma once
// A scene's templates (the scene loader's own part): the definitions by name from every file
// read, and an instance's definition with its arguments put in, refused when unknown, cyclic or
// nested too deep.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/SceneDiagnostics.h"

namespace sl::scene {

class SceneTemplates {
public:
    /// A template being instantiated: its definition with the arguments put in and where its text lies.
    struct Instance {
        const json& def;
        Where inside;
    };

    /// Defines the template name (def is where it is written; it stays alive through the load).
    void define(const std::string& name, const json& def, const Where& where);

    /// Opens an instance of the template nameValue names (written at tw) for the object at site,
    /// with its args (null: none); close() it once the instance is expanded.
    Instance open(const json& nameValue, const Where& tw, const Where& site, const json* args);
    void close() { stack.pop_back(); }

private:
    struct Template {
        const json* def = nullptr;
        Where where;
    };

    const json& withArguments(const std::string& name, const json& def, const Where& inside, const json* args,
                              const Where& site);
    void substitute(json& v, const json& values, const std::string& templateName, const Where& above,
                    const std::string* key, size_t index);

    std::map<std::string, Template> templates;
    std::vector<std::string> stack;  // the templates being instantiated, outermost first
    std::deque<json> instances;      // stable addresses: specs point into them
    size_t templateValues = 0;
};

}  // namespace sl::scene
