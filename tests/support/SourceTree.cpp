// The test, benchmark and fuzz programs run from the build tree: before main they name the
// source tree's content folder (scene parts that fixtures include) and the build's made pictures
// and sounds, which the game itself finds from where its executable is.
#include "app/GameAssets.h"
#include "platform/scene/SceneLoader.h"

namespace {

const bool named = [] {
    sl::addFallbackContentFolder(SL_CONTENT_DIR);
    sl::addAssetFolder(SL_ASSET_DIR);
    return true;
}();

}  // namespace
