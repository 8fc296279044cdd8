// Preloaded into the real executable by first_frame (LD_PRELOAD): SDL_RenderPresent passed on to
// SDL's own, and the moment the first one returns (steady_clock, which is CLOCK_MONOTONIC and so
// the same clock in every process) written as a double of milliseconds to the file descriptor
// SL_FIRST_PRESENT_FD names. The game itself is not changed for it.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real) real(renderer);
    static bool said = false;
    if (said) return;
    said = true;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (const char* fd = std::getenv("SL_FIRST_PRESENT_FD")) {
        [[maybe_unused]] const ssize_t n = write(std::atoi(fd), &ms, sizeof ms);
    }
}
