#pragma once
// A drive of a practice truck, for the scenes of the driving school and the films, which have no
// game controller: the truck is chosen as the truck garage would choose it, and the drive runs
// from the first step on.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace sl {

class ComponentRegistry;
class GameObject;

/// Chooses the practice truck and starts its drive.
class PracticeDrive : public Component {
public:
    GameObject* Truck = nullptr;  ///< the truck model (its root: the powertrain and the cab)
    int32_t truckClass = 0;       ///< its class (0..4), which picks its parameter set
    int32_t truckModel = 0;       ///< its model within the class

    /// The truck named, with a body and a coupling point "TrailerHitch" on it.
    std::string validate() const override;
    /// Publishes the truck as the drive's (class, model, body, coupling point) and starts driving.
    void awake() override;
};

/// Registers the driving school's and the films' components: PracticeDrive, DrivingSchool,
/// Lesson, LessonStep, FilmPlayer and SchoolOffer.
void registerSchoolComponents(ComponentRegistry& registry);

}  // namespace sl
