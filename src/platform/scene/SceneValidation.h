#pragma once
// A built scene's components checked (the scene loader's own part): each says whether what its
// fields hold fits together, and the first that refuses is named at the place it was written.
#include "platform/scene/SceneNode.h"

namespace sl::scene {

/// Refuses the scene at the first component under n (n's own, then its children's, in scene
/// order) whose validate() gives a reason: at the field the reason starts with, when it names
/// one, else at the component.
void validateComponents(const Node& n);

}  // namespace sl::scene
