#pragma once
// An instruction film as the game makes it: a drive recorded as an input script (docs/runner.md)
// played back in its own scene over the game, the cab's controls moving as the script works them,
// with a caption at each of its moments and a ring round the control the caption speaks of. The
// player can pause it, skip it, and (where the scene gives a web address) open a film on the web
// through the browser. At its end it shows its last caption a while and closes.
//
// The script is the scene's (SideSceneRequest::script, or --script for the scene alone): the
// player's keys and pad do not reach the film's cab (Input::scriptedCab), and a pane over the cab
// keeps touches off it, so the film comes out the same whatever the player does.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sl {

class GameObject;
class TextLabel;

/// Plays the captions of a film and its buttons.
class FilmPlayer : public Component {
public:
    std::string title;                          ///< the film's name, shown above its captions
    TextLabel* TitleText = nullptr;             ///< shows the title
    TextLabel* Caption = nullptr;               ///< the caption line shown
    std::vector<float> captionAt;               ///< game time each caption begins, ascending
    std::vector<GameObject*> Captions;          ///< objects whose TextLabel holds each caption's text
    std::vector<GameObject*> CaptionControls;   ///< per caption, the control it speaks of (ringed), or null
    GameObject* Highlight = nullptr;            ///< the ring (four bars as children)
    float endAt = 0.0f;                         ///< the film's length, game seconds
    float closeAfter = 4.0f;                    ///< then it closes by itself after this long
    TextLabel* TimeText = nullptr;              ///< "0:12 / 0:40"
    TextLabel* PauseText = nullptr;             ///< "Pause" or "Play" on the pause button
    GameObject* WebBtn = nullptr;               ///< offered while webAddress is set
    std::string webAddress;                     ///< a film on the web ("" for none)
    GameObject* EndPanel = nullptr;             ///< shown once the film is over

    // What the film is doing (watchable).
    int32_t caption = -1;     ///< index of the caption shown (-1 before the first)
    std::string captionText;  ///< its text
    bool over = false;        ///< the film has reached its end

    /// Captions and their times in step, each with a label; the address one the browser opens.
    std::string validate() const override;
    /// Keeps the player's keys off the cab; offers the web button for an address.
    void awake() override;
    /// The caption of the moment, the end.
    void fixedUpdate() override;
    /// The ring and the time; the film's keys: Enter skips it, Backspace pauses it.
    void lateUpdate() override;

    /// Pauses the film, or plays it on.
    void TogglePause();
    /// Ends the film now (back to where it was opened).
    void Skip();
    /// Opens the film's web address in the browser.
    void OpenWeb();

private:
    void showCaption(int i);
    float blink = 0.0f;
    int shownSecond = -1;
};

}  // namespace sl
