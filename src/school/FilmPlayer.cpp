/*
 * Runs a film's captions, ring, clock and end from game time. The fixed step picks the caption due
 * and notices the end; the frame update then draws the ring and the clock from the caption index
 * and the over flag it left. Pausing sets the time scale to zero, which holds captions and end
 * alike.
 */
#include "school/FilmPlayer.h"

#include <cmath>
#include <cstdio>

#include "platform/services/Browser.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "school/Ring.h"

namespace sl {

namespace {

void setText(TextLabel* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

// Whole seconds, cut rather than rounded: 75.9 gives "1:15", and a negative time gives "0:00".
std::string clock(float seconds) {
    const int s = static_cast<int>(std::max(0.0f, seconds));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

}  // namespace

std::string FilmPlayer::validate() const {
    // The two lists share one index: fixedUpdate walks captionAt and showCaption uses the result
    // on Captions unchecked.
    if (captionAt.size() != Captions.size())
        return "captionAt: " + std::to_string(captionAt.size()) + " times for " + std::to_string(Captions.size()) + " captions";
    if (!CaptionControls.empty() && CaptionControls.size() != Captions.size())
        return "CaptionControls: one (or null) for each of the " + std::to_string(Captions.size()) + " captions";
    for (size_t i = 0; i < Captions.size(); ++i) {
        if (!Captions[i] || !Captions[i]->getComponent<TextLabel>())
            return "Captions[" + std::to_string(i) + "]: names no object with a TextLabel";
        if (i > 0 && captionAt[i] < captionAt[i - 1]) return "captionAt[" + std::to_string(i) + "]: the times go back";
    }
    // Written as negated comparisons so that a NaN is refused too.
    if (!(endAt >= 0.0f) || !(closeAfter >= 0.0f)) return "endAt, closeAfter: seconds, 0 or more";
    if (!webAddress.empty())
        if (std::string why = urlRefusal(webAddress); !why.empty()) return "webAddress: " + why;
    return {};
}

void FilmPlayer::awake() {
    world().input().scriptedCab = true;
    setText(TitleText, title);
    if (WebBtn) WebBtn->setActive(!webAddress.empty());
    if (EndPanel) EndPanel->setActive(false);
    setText(PauseText, "Pause");
}

void FilmPlayer::showCaption(int i) {
    caption = i;
    captionText = i >= 0 ? Captions[static_cast<size_t>(i)]->getComponent<TextLabel>()->text : std::string();
    setText(Caption, captionText);
}

void FilmPlayer::fixedUpdate() {
    const float t = world().time().time;
    // Goes on from the caption shown and may pass several in one step: with times 0, 2 and 5, a
    // step at 5.1 from caption 0 lands on caption 2. This needs ascending times, which validate
    // checks.
    int i = caption;
    while (i + 1 < static_cast<int>(captionAt.size()) && captionAt[static_cast<size_t>(i + 1)] <= t) ++i;
    if (i != caption) showCaption(i);
    // over latches, so the panel is opened once; with endAt 40 and closeAfter 4 the film asks to
    // close from 44 on.
    if (!over && t >= endAt) {
        over = true;
        if (EndPanel) EndPanel->setActive(true);
    }
    if (over && t >= endAt + closeAfter) world().requestQuit();
}

void FilmPlayer::lateUpdate() {
    // Unscaled time keeps the ring blinking while the film is paused.
    blink += world().time().unscaledDeltaTime;
    // CaptionControls may be empty, hence the size check; once the film is over, no control is
    // ringed.
    const GameObject* target = caption >= 0 && static_cast<size_t>(caption) < CaptionControls.size() && !over
                                   ? CaptionControls[static_cast<size_t>(caption)]
                                   : nullptr;
    ringAround(world(), Highlight, target, blink);
    // The clock moves once a second.
    if (const int second = static_cast<int>(world().time().time); second != shownSecond) {
        shownSecond = second;
        setText(TimeText, clock(world().time().time) + " / " + clock(endAt));
    }
    // Its buttons' keys are theirs (Enter pauses, Escape skips: the film's screen).
}

void FilmPlayer::TogglePause() {
    Time& t = world().time();
    const bool pausing = t.timeScale > 0.0f;
    t.timeScale = pausing ? 0.0f : 1.0f;
    world().audio().setPaused(pausing);
    setText(PauseText, pausing ? "Play" : "Pause");
}

void FilmPlayer::Skip() { world().requestQuit(); }

void FilmPlayer::OpenWeb() {
    if (!webAddress.empty()) world().browser().open(webAddress, world().log());
}

}  // namespace sl
