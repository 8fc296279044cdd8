#pragma once
// What the physics engine takes (the scene loader's own part): a value beyond it would abort the
// process on one of Box2D's assertions, or make a step take seconds, so the scene is refused at
// load with the file, the place and the reason instead.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/SceneNode.h"

namespace sl::scene {

/// The largest world coordinate, metres, of an object or of any point of its shapes and joints.
constexpr double kMaxCoordinate = 1e6;
/// The largest gravity on either axis, m/s^2.
constexpr double kMaxGravity = 1000.0;

/// Refuses a gravity beyond kMaxGravity on either axis.
void checkGravity(Vec2 gravity, const Where& where);

/// Refuses the first object under the roots (built, so that its world position is known)
/// standing beyond kMaxCoordinate, and the first physics value out of range: shape points,
/// offsets and anchors beyond it once placed, masses, densities, dampings, frequencies, speeds
/// and torques past what a step can take.
void checkSceneLimits(const std::vector<std::unique_ptr<Node>>& roots);

}  // namespace sl::scene
