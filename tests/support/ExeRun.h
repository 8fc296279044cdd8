#pragma once
// A headless run of the real executable in a fresh folder of its own (the save file, the
// telemetry and the output live there), and the telemetry rows it left, looked up by game time.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/TestFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefStore.h"
#include "support/RunCsv.h"

namespace sl::test {

class ExeRun : public ::testing::Test {
protected:
    using Row = std::map<std::string, std::string>;

    explicit ExeRun(std::string folderPrefix) : prefix(std::move(folderPrefix)) {}
    void SetUp() override { dir = sltest::freshTestFolder(prefix); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Runs the scene with the script, this test's save file and the watched fields recorded
    /// every `every` steps (and any further options); returns the exit code.
    int run(const std::string& scene, const std::string& script, const std::string& watch, int every,
            const std::string& options = "") {
        const std::string cmd = "SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" + std::string(SL_GAME_EXE) +
                                "' --headless --scene '" + scene + "' --prefs '" + prefsPath() + "' --script '" + script +
                                "' --telemetry '" + (dir / "out.csv").string() + "' --every " + std::to_string(every) +
                                " --watch '" + watch + "' " + options + " >'" + (dir / "stdout").string() + "' 2>'" +
                                (dir / "stderr").string() + "'";
        const int status = std::system(cmd.c_str());
        rows = readCsv(slurp(dir / "out.csv"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string prefsPath() const { return (dir / "prefs.txt").string(); }
    std::string stderrText() const { return slurp(dir / "stderr"); }
    /// The telemetry row at game time t.
    const Row& at(double t) const {
        for (const Row& r : rows)
            if (std::fabs(std::stod(r.at("t")) - t) < 1e-3) return r;
        static const Row none;
        ADD_FAILURE() << "no row at t = " << t;
        return none;
    }
    /// A watched field's text at game time t ("(none)" without it).
    std::string text(double t, const std::string& field) const {
        const Row& r = at(t);
        auto it = r.find(field);
        return it == r.end() ? "(none)" : it->second;
    }
    float num(double t, const std::string& field) const {
        const Row& r = at(t);
        auto it = r.find(field);
        return it == r.end() ? NAN : std::stof(it->second);
    }
    /// The save file as the game's own store reads it.
    PrefStore saved() const {
        Log log;
        log.setEchoToStderr(false);
        PrefStore store;
        store.open(prefsPath(), log);
        return store;
    }

    std::string prefix;
    std::filesystem::path dir;
    std::vector<Row> rows;
};

}  // namespace sl::test
