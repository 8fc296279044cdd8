#pragma once
// Inside the renderer: the small SDL helpers its parts share. Only the renderer's own files
// include this.
#include <SDL.h>

#include <cmath>

#include "platform/core/Math.h"

namespace sl {

inline SDL_Color toSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(clampf(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Whether a graphics device draws (OpenGL and the like) rather than SDL's software renderer: it
// scales, turns and blends at no cost per pixel to the CPU, and prefers few large draws.
inline bool drawsOnDevice(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

// Sets the colour fills draw with.
inline void setDrawColor(SDL_Renderer* r, Color c) {
    const SDL_Color s = toSdl(c);
    SDL_SetRenderDrawColor(r, s.r, s.g, s.b, s.a);
    // Blending an opaque colour changes nothing but costs the software renderer per pixel.
    SDL_SetRenderDrawBlendMode(r, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

}  // namespace sl
