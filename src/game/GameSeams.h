#pragma once
// Hooks through which the game controller reaches components that are built elsewhere (the
// route map). Each hook may be left empty: the controller then does without it. Reach it with
// world().global<GameSeams>().
#include <functional>

namespace sl {

class GameCtl;

/// The controller's calls out to other parts of the game.
struct GameSeams {
    /// The route map's selection of route 1, run once by the start-up routine.
    std::function<void(GameCtl&)> mainMenuRoute01;
};

}  // namespace sl
