// Cost of saving the game's progress: one operation sets every key of the game's routes (169 for
// its seven) and the store writes them in one durable file replace. Also the cost of reading them back at start-up.
#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "shared/PrefKeys.h"
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/PrefStore.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string. On
        // failure it returns null and dir stays empty, which is what ok() reports.
        std::string pattern = (fs::temp_directory_path() / "sl-bench-prefs-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir = made;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    bool ok() const { return !dir.empty(); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

private:
    fs::path dir;
};

// Gives every key a value that depends on the round, so with fewer than 1000 keys no value comes
// back in a later round: the int key at index 5 gets 1005 in round 1 and 2005 in round 2.
void setAll(sl::PrefStore& store, const std::vector<sl::SavedKey>& keys, int round) {
    for (size_t i = 0; i < keys.size(); ++i) {
        int v = round * 1000 + static_cast<int>(i);
        if (keys[i].isFloat) {
            store.setFloat(keys[i].name, static_cast<float>(v) + 0.0001f);
        } else {
            store.setInt(keys[i].name, v);
        }
    }
}

void BM_SaveAllKeysOnce(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it and the folder outlives the store's
    // use of it.
    TempDir tmp;
    if (!tmp.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    sl::Log log;
    log.setEchoToStderr(false);
    sl::PrefStore store;
    store.open(tmp.path("prefs.txt"), log);
    const std::vector<sl::SavedKey> keys = sl::savedProgressKeys(sl::gameRoutes()->count());
    int round = 0;
    for (auto _ : state) {
        int before = store.writeCount();
        setAll(store, keys, ++round);
        // The count must rise by exactly one across the sets and the flush together; a write made
        // during setAll would fail this as well.
        if (!store.flush() || store.writeCount() != before + 1) {
            state.SkipWithError("the operation did not give exactly one write");
            break;
        }
    }
    state.counters["keys"] = static_cast<double>(store.size());
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(store.path()));
    // kAvgIterations divides the total by the iterations when reported.
    state.counters["writes_per_op"] =
        benchmark::Counter(static_cast<double>(store.writeCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveAllKeysOnce)->Unit(benchmark::kMicrosecond);

void BM_LoadAllKeys(benchmark::State& state) {
    TempDir tmp;
    if (!tmp.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    sl::Log log;
    log.setEchoToStderr(false);
    {
        // This store's scope ends before the timed loop, so the loop's stores open a file that
        // nothing else here holds.
        sl::PrefStore store;
        store.open(tmp.path("prefs.txt"), log);
        setAll(store, sl::savedProgressKeys(sl::gameRoutes()->count()), 1);
        store.flush();
    }
    for (auto _ : state) {
        sl::PrefStore store;
        store.open(tmp.path("prefs.txt"), log);
        // Keeps a load that came back short from being timed as a fast one.
        if (store.size() != sl::savedProgressKeys(sl::gameRoutes()->count()).size()) {
            state.SkipWithError("the file did not read back");
            break;
        }
        benchmark::DoNotOptimize(store.getFloat("PLRCredits"));
    }
}
BENCHMARK(BM_LoadAllKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
