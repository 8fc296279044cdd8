#pragma once
// For scenes that drive a truck without the game controller (the test drive): sets the driving
// flag when the scene starts, so that the powertrain runs from the first step.
#include "platform/core/Component.h"

namespace sl {

class ComponentRegistry;

/// Starts a test drive: the route counts as driven while this component is active.
class TestDrive : public Component {
public:
    bool driving = true;  ///< the driving flag the scene starts with

    void awake() override;
};

/// Registers TestDrive.
void registerTestDrive(ComponentRegistry& registry);

}  // namespace sl
