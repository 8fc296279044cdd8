#pragma once
// Gamepad events as SDL's game-controller layer sends them, pushed onto SDL's queue for a
// window's event mapping to read.
#include <SDL.h>

namespace sl::test {

/// A controller axis moved to a raw value (-32768..32767).
inline void pushPadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    SDL_PushEvent(&e);
}

/// A controller button went down or up.
inline void pushPadButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // namespace sl::test
