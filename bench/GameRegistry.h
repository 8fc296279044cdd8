#pragma once
// The registry of every component type the game has, made once per benchmark program.
#include "app/Registration.h"
#include "platform/core/ComponentType.h"

inline const sl::ComponentRegistry& gameRegistry() {
    static const sl::ComponentRegistry reg = [] {
        sl::ComponentRegistry r;
        sl::registerAllComponents(r);
        return r;
    }();
    return reg;
}
