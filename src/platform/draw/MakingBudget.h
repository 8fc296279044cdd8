#pragma once
// Inside the renderer: how long one frame in a window may spend making things it has not drawn
// before (pictures read, tiles resampled, turned sizes, texts), shared by the picture and text
// caches. What is not made waits for a later frame with a stand-in, so no single frame grows
// long with a new screen, a zoom or a resize. Off, every frame makes all it draws (offscreen
// drawing and screenshots). Only the renderer's own files include this.
#include <chrono>

namespace sl {

class MakingBudget {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kPerFrame = std::chrono::microseconds(2500);

    void setPaced(bool on) { paced = on; }
    /// Whether frames make only what fits their budget (a window's frames), or everything at once.
    bool isPaced() const { return paced; }
    /// A new frame: nothing spent yet.
    void beginFrame() { used = Clock::duration::zero(); }
    /// Whether this frame may make something more: always unpaced, and before the first
    /// making of a frame, so every frame gets on.
    bool workLeft() const { return !paced || used < kPerFrame; }

    /// Times one making from its creation to its end, charged to the frame.
    class Making {
    public:
        explicit Making(MakingBudget& b) : budget(b), start(Clock::now()) {}
        ~Making() { budget.used += Clock::now() - start; }
        Making(const Making&) = delete;
        Making& operator=(const Making&) = delete;

    private:
        MakingBudget& budget;
        Clock::time_point start;
    };

private:
    bool paced = false;
    Clock::duration used{};
};

}  // namespace sl
