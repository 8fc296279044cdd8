#pragma once
// An environment variable set for one scope.
#include <cstdlib>
#include <optional>
#include <string>

namespace sltest {

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : key(name) {
        if (const char* old = std::getenv(name)) saved = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        if (saved) {
            setenv(key.c_str(), saved->c_str(), 1);
        } else {
            unsetenv(key.c_str());
        }
    }

private:
    std::string key;
    std::optional<std::string> saved;
};

}  // namespace sltest
