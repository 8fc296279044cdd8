#include "platform/runner/Recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/core/Time.h"
#include "platform/runner/Telemetry.h"
#include "platform/world/World.h"

namespace sl {

namespace {

std::string num(float v) { return Telemetry::formatFloat(v); }

std::string pair(Vec2 v) { return num(v.x) + " " + num(v.y); }

bool same(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

Recorder::Recorder(World& world, const std::string& file, const std::string& comment) : w(world), path(file) {
    // Only a regular file is written (checked on the opened file, so a pipe put there since the
    // command line was checked neither blocks nor gets the script).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat st {};
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (fd >= 0) ::close(fd);
    if (fd >= 0 && !regular) throw std::runtime_error(path + ": not a regular file; the recording is not written");
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(path + ": cannot write the recording");
    size_t start = 0;
    while (start <= comment.size() && !comment.empty()) {
        const size_t end = comment.find('\n', start);
        out << "# " << comment.substr(start, end == std::string::npos ? std::string::npos : end - start) << "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    w.ui().setObserver(this);
}

Recorder::~Recorder() { w.ui().setObserver(nullptr); }

void Recorder::line(const std::string& text) {
    if (done) return;
    const long long t = nextTick * stepNanos(w.time().fixedDeltaTime);
    out << formatSeconds(t) << " " << text << "\n";
}

Recorder::FreeTouch Recorder::freeTouchAt(const Pointer& p) const {
    return {w.input().pointerWorld(p), w.ui().screenToUi(p.screen)};
}

std::string Recorder::freePlace(const FreeTouch& t) const { return pair(t.world) + " " + pair(t.ui); }

void Recorder::beforeTick(long long tick) {
    nextTick = tick;
    const Input& in = w.input();
    // Escape's pause is written as its own line (a cancel button it clicked as a click): held
    // it would pause the replay a second time. Only a settings row waiting for a key reads it.
    std::set<Key> now = in.held;
    if (!in.keysCaptured) now.erase(Key::Escape);
    for (Key k : now)
        if (!keys.count(k)) line(std::string("key ") + keyName(k) + " down");
    for (Key k : keys)
        if (!now.count(k)) line(std::string("key ") + keyName(k) + " up");
    keys = std::move(now);
    if (in.rightButton != rightButton) line(std::string("mouse right ") + (in.rightButton ? "down" : "up"));
    rightButton = in.rightButton;
    for (size_t b = 0; b < kPadButtonCount; ++b)
        if (in.pad.buttons[b] != pad.buttons[b])
            line(std::string("pad ") + padButtonName(static_cast<PadButton>(b)) + (in.pad.buttons[b] ? " down" : " up"));
    for (size_t a = 0; a < kPadAxisCount; ++a)
        if (in.pad.axes[a] != pad.axes[a])
            line(std::string("pad ") + padAxisName(static_cast<PadAxis>(a)) + " " + num(in.pad.axes[a]));
    pad = in.pad;
    // A finger held still reads another world point once the view has moved under it.
    for (auto& [id, last] : free) {
        const auto it = in.pointers.find(id);
        if (it == in.pointers.end()) continue;
        const FreeTouch now = freeTouchAt(it->second);
        if (same(now.world, last.world) && same(now.ui, last.ui)) continue;
        line("touch " + std::to_string(id) + " move " + freePlace(now));
        last = now;
    }
}

void Recorder::pauseToggled() { line("pause"); }

void Recorder::focusClick(Button& button) { line("click " + button.gameObject().path()); }

void Recorder::controlDown(int64_t id, Control& control) {
    std::string text = "touch " + std::to_string(id) + " down " + control.gameObject().path();
    if (const auto* s = dynamic_cast<const Slider*>(&control)) {
        text += " " + num(s->value());
    } else if (const auto* j = dynamic_cast<const Joystick*>(&control)) {
        text += " " + pair(j->knob());
        knobs[id] = j->knob();
    }
    line(text);
}

void Recorder::controlDrag(int64_t id, Control& control) {
    // A slider's drag runs its press listeners each time; a joystick's only moves the knob.
    if (const auto* s = dynamic_cast<const Slider*>(&control)) {
        line("touch " + std::to_string(id) + " drag " + num(s->value()));
    } else if (const auto* j = dynamic_cast<const Joystick*>(&control)) {
        auto it = knobs.find(id);
        if (it != knobs.end() && same(it->second, j->knob())) return;
        knobs[id] = j->knob();
        line("touch " + std::to_string(id) + " drag " + pair(j->knob()));
    }
}

void Recorder::freeDown(int64_t id, Vec2 screen, bool onAdvert) {
    Pointer p;
    p.down = true;
    p.screen = screen;
    const FreeTouch t = freeTouchAt(p);
    free[id] = t;
    line("touch " + std::to_string(id) + " down " + (onAdvert ? "advert " : "world ") + freePlace(t));
}

void Recorder::pointerUp(int64_t id, Vec2 screen) {
    // Only a pointer the game saw go down goes up.
    if (!free.count(id) && !w.ui().capturedBy(id)) return;
    free.erase(id);
    knobs.erase(id);
    line("touch " + std::to_string(id) + " up " + pair(w.ui().screenToUi(screen)));
}

std::string Recorder::finish() {
    if (done) return {};
    line("quit");
    done = true;
    out.flush();
    const bool ok = static_cast<bool>(out);
    out.close();
    return ok && out ? std::string() : path + ": writing the recording failed";
}

}  // namespace sl
