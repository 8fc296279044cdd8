// Reading the made pictures (the build's assets/art folder) as the game does when it first draws
// each: every picture (its file found, its size and checksum checked, its pixels decoded), the
// largest alone (the route map, 1024 x 779: the one a frame waits for when the map opens), and
// the route map's bytes decoded in memory (no file system: the decoder alone). Counters: the
// files' bytes and the pixels made.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/GameAssets.h"
#include "app/Registration.h"
#include "shared/VehicleCatalogue.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kExtension = ".qoi";

const std::vector<std::string>& dirs() {
    static const std::vector<std::string> d = sl::assetDirs("");
    return d;
}

std::string pictureFile(const std::string& name) {
    for (const std::string& d : dirs())
        if (const fs::path p = fs::path(d) / "art" / (name + kExtension); fs::is_regular_file(p)) return p.string();
    return "";
}

void BM_ReadEveryPicture(benchmark::State& state) {
    const auto sources = sl::gameArtSources(dirs(), sl::gameRoutes(), sl::gameVehicles());
    double bytes = 0;
    for (const auto& [name, read] : sources) {
        const std::string file = pictureFile(name);
        if (file.empty()) {
            state.SkipWithError(("no made file for " + name + ": build sl_assets").c_str());
            return;
        }
        bytes += static_cast<double>(fs::file_size(file));
    }
    double pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (const auto& source : sources) {
            const sl::Image img = source.second();
            pixels += static_cast<double>(img.pixels.size() / 4);
            benchmark::DoNotOptimize(img.pixels.data());
        }
    }
    state.counters["files"] = static_cast<double>(sources.size());
    state.counters["file_bytes"] = bytes;
    state.counters["pixels"] = pixels;
}
BENCHMARK(BM_ReadEveryPicture)->Unit(benchmark::kMillisecond);

void BM_ReadRouteMap(benchmark::State& state) {
    const std::string file = pictureFile("route_map");
    if (file.empty()) {
        state.SkipWithError("no made route map: build sl_assets");
        return;
    }
    for (auto _ : state) {
        const sl::Image img = sl::gameArt("route_map", dirs());
        benchmark::DoNotOptimize(img.pixels.data());
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_ReadRouteMap)->Unit(benchmark::kMicrosecond);

void BM_DecodeRouteMapInMemory(benchmark::State& state) {
    const std::string file = pictureFile("route_map");
    std::ifstream f(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        state.SkipWithError("no made route map: build sl_assets");
        return;
    }
    for (auto _ : state) {
        const sl::Image img = sl::decodeArtFile(bytes, file);
        benchmark::DoNotOptimize(img.pixels.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeRouteMapInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
