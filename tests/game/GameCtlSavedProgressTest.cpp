// The controller's saved progress in the real save file: start-up from a file that the reset
// control wrote, and a restart that keeps credits, bought masks and route progress.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "GameFixture.h"
#include "game/ResetPrefs.h"
#include "platform/core/Log.h"
#include "shared/PrefKeys.h"
#include "support/SavedKeys.h"

using namespace sl;
using sl::test::GameFixture;

namespace {

namespace fs = std::filesystem;

class GameCtlSavedProgress : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("sl_saved_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.txt").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string path;
    Log log;
};

}  // namespace

TEST_F(GameCtlSavedProgress, StartsFromTheFileThatTheResetControlWrote) {
    {
        PrefStore store;
        store.open(path, log);
        store.setFloat("PLRCredits", 250.0f);
        test::storeRouteFinished(store, 1);
        ASSERT_TRUE(store.flush());
        ComponentRegistry reg = test::gameRegistry();
        World w(reg, WorldServices{nullptr, &store});
        auto& reset = w.createObject("Reset").addComponent<ResetPrefs>();
        w.activate();
        ASSERT_TRUE(w.invoke(reset, "PreloadPrefs"));
    }
    PrefStore reopened;
    reopened.open(path, log);
    EXPECT_EQ(reopened.size(), test::savedKeyCount(gameRoutes()->count()));
    GameFixture f(reopened);
    f.start();
    EXPECT_EQ(f.g().PLRCredits, 0.0f);
    for (int r = 1; r <= f.routeCount(); ++r)
        for (int s = 0; s < kCargoSlots; ++s)
            EXPECT_EQ(f.g().progressLbs(r)[static_cast<size_t>(s)], 0.0001f) << r << "/" << s;
    EXPECT_EQ(f.shownRoutes(), std::vector<int>({1}));
    EXPECT_EQ(f.ctl->vehicleClass("TRK0025").bought, 1);
    EXPECT_EQ(f.ctl->TRKClassUnlocked, 0);
    EXPECT_EQ(f.g().TRKClassBarCntMax, static_cast<int32_t>(f.vehicles().trucks.size()) - 1);
}

TEST_F(GameCtlSavedProgress, ARestartKeepsCreditsMasksAndRouteProgress) {
    float total = 0.0f;
    {
        PrefStore store;
        store.open(path, log);  // no file yet: an empty store
        GameFixture f(store);
        f.start();
        // Route 1 finished in full, as the unloading writes it; then a trip settled with the
        // rewarded advert: 1234 lbs at 1.25 and no pending stops is 154.25 credits.
        total = test::storeRouteFinished(store, 1);
        store.setInt("TRK0050modelsBought", 5);
        f.g().tripLbs(1) = {1234, 0, 0, 0, 0, 0, 0, 1234};
        f.press("M08_TripFinished_Menu_Reward");
        EXPECT_FALSE(store.dirty());
    }
    PrefStore reopened;
    reopened.open(path, log);
    GameFixture f(reopened);
    f.start();
    EXPECT_EQ(f.g().PLRCredits, 154.25f);
    EXPECT_EQ(f.ctl->vehicleClass("TRK0025").bought, 1);
    EXPECT_EQ(f.ctl->vehicleClass("TRK0050").bought, 5);
    EXPECT_EQ(f.g().progressLbs(1)[7], total);
    EXPECT_EQ(f.ctl->progressPct(1)[7], 100.0f);
    EXPECT_EQ(f.shownRoutes(), std::vector<int>({1, 2}));
    EXPECT_EQ(f.ctl->TRKClassUnlocked, 1);
}
