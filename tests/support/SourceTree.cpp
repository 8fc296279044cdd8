// The test, benchmark and fuzz programs run from the build tree: before anything else of theirs
// runs (their own static set-up may read the game's route table) they name the source tree's
// content folder (scene parts that fixtures include, the route table) and the build's made
// pictures and sounds, which the game itself finds from where its executable is.
#include "app/GameAssets.h"
#include "platform/scene/SceneLoader.h"

namespace {

struct SourceTree {
    SourceTree() {
        sl::addFallbackContentFolder(SL_CONTENT_DIR);
        sl::addAssetFolder(SL_ASSET_DIR);
    }
};

// Ahead of the default order of static initialisers, whichever file they are in.
__attribute__((init_priority(1000))) const SourceTree named;

}  // namespace
