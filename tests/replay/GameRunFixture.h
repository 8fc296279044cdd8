#pragma once
// A run of the whole game as main() sets it up for these tests: every component type, the
// hashed parts of the end state, a fresh folder for the save files, recordings and telemetry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../platform/TestFolder.h"
#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Session.h"

namespace sltest {

/// Game registry and set-up, run options asking for --hash --hash-parts, a fresh folder.
class GameRunFixture : public ::testing::Test {
protected:
    explicit GameRunFixture(std::string folderPrefix) : prefix(std::move(folderPrefix)) {}
    void SetUp() override {
        dir = freshTestFolder(prefix);
        sl::registerAllComponents(registry);
        setup.registry = &registry;
        setup.hashedTypes = sl::hashedComponentTypes();
        options.hash = true;
        options.hashParts = true;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string prefix;
    sl::ComponentRegistry registry;
    sl::SessionSetup setup;
    sl::RunOptions options;
    std::filesystem::path dir;
};

}  // namespace sltest
