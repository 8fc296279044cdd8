/*
 * Stands in where nothing can play scenes: it notes each request, then logs and returns the
 * refusal.
 */
#include "platform/services/SideScenes.h"

#include "platform/core/Log.h"

namespace sl {

std::string NullSideScenes::open(const SideSceneRequest& request) {
    scenes.push_back(request.scene);
    const std::string why = "no host to play " + request.scene;
    log.line("scenes: " + why);
    return why;
}

}  // namespace sl
