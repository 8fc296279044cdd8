#pragma once
// A run of the whole game as main() sets it up for these tests: every component type, the
// hashed parts of the end state, a fresh folder for the save files, recordings and telemetry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../platform/TestFolder.h"
#include "app/ContentPath.h"
#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Session.h"

namespace sltest {

/// Game registry (for the route table the scene is played with, as main() finds it) and set-up,
/// run options asking for --hash --hash-parts, a fresh folder.
class GameRunFixture : public ::testing::Test {
protected:
    GameRunFixture(std::string folderPrefix, const std::string& scene) : prefix(std::move(folderPrefix)), scene(scene) {}
    void SetUp() override {
        dir = freshTestFolder(prefix);
        sl::registerAllComponents(registry, sl::routesForScene(scene, std::vector<std::string>{SL_CONTENT_DIR}));
        options.scene = scene;
        setup.registry = &registry;
        setup.hashedTypes = sl::hashedComponentTypes();
        options.hash = true;
        options.hashParts = true;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string prefix;
    std::string scene;
    sl::ComponentRegistry registry;
    sl::SessionSetup setup;
    sl::RunOptions options;
    std::filesystem::path dir;
};

}  // namespace sltest
