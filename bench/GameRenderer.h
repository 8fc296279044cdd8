#pragma once
// The renderer a drawing benchmark uses: offscreen at 1280x720 with the game's own pictures and
// colours, as the window draws.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/WindowApp.h"
#include "platform/draw/Renderer.h"

/// An offscreen 1280x720 renderer holding the game's art; nullptr (the benchmark skipped with
/// the reason) when none can be made.
inline std::unique_ptr<sl::Renderer> gameRenderer(benchmark::State& state) {
    std::string err;
    auto r = sl::Renderer::offscreen(1280, 720, err);
    if (!r) {
        state.SkipWithError(err.c_str());
        return nullptr;
    }
    sl::loadGameArt(*r);
    return r;
}
