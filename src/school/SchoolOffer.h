#pragma once
// The driving school's door in the game: the offer of the school to a new player on the route
// map, before route 1, and the buttons that open it from the map and the pause menu. The school
// itself is a scene of its own (content/school/school.json), played over the game until the
// player leaves it; the game then goes on where it stood.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace sl {

class GameObject;
class TextLabel;

/// Offers and opens the driving school.
class SchoolOffer : public Component {
public:
    GameObject* OfferPanel = nullptr;     ///< the offer over the route map, for a new player
    TextLabel* ProgressText = nullptr;    ///< on the map's school button: the lessons passed
    TextLabel* NoteText = nullptr;        ///< says why the school could not be opened
    std::string scene = "school/school.json";  ///< the school's scene, inside the content folders
    int32_t lessonCount = 6;              ///< the school's lessons, for "2 of 6"
    bool offered = false;                 ///< the offer was made at start-up (watchable)

    /// Makes the offer to a new player: no answer to it in the save file yet, no credits and
    /// nothing delivered.
    void awake() override;
    /// Keeps the map's button saying how many lessons are passed.
    void lateUpdate() override;

    /// Opens the school over the game (the offer answered).
    void OpenSchool();
    /// Declines the offer: straight to route 1 (the school stays on the map and in the pause menu).
    void SkipSchool();

private:
    void answer();
    int32_t shownPassed = -1;
};

}  // namespace sl
