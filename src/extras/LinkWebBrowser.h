#pragma once
// The four instruction films. Each is made by the game itself: a drive recorded as an input
// script and played back, with captions, in a scene of its own over the game (the film's scene
// and script lie in the film folder, named after the film's operation: InstrFilmStartEng.json
// and InstrFilmStartEng.txt). A web address set for a film is offered on the film by a button
// that opens it in the browser.
#include <string>

#include "platform/core/Component.h"

namespace sl {

/// Plays the instruction films.
class LinkWebBrowser : public Component {
public:
    std::string InstrFilmStartEngUrl;           ///< starting the engine, on the web ("" none)
    std::string InstrFilmShiftSyncTransUrl;     ///< shifting the synchronised gearbox
    std::string InstrFilmShiftNonSyncTransUrl;  ///< shifting the non-synchronised gearbox
    std::string InstrFilmEngageFWD_TRFUrl;      ///< engaging the front drive and the transfer case
    std::string FilmFolder = "school/films";    ///< where the films' scenes and scripts lie, in the content folders
    std::string lastRefusal;                    ///< why the last film could not be played ("" it could)

    /// Refuses an address the browser would not open (only http:// and https://, or none).
    std::string validate() const override;
    /// Plays the film on starting the engine.
    void InstrFilmStartEng();
    /// Plays the film on shifting the synchronised gearbox.
    void InstrFilmShiftSyncTrans();
    /// Plays the film on shifting the non-synchronised gearbox.
    void InstrFilmShiftNonSyncTrans();
    /// Plays the film on engaging the front-wheel drive and the transfer case.
    void InstrFilmEngageFWD_TRF();

private:
    void play(const std::string& film, const std::string& url);
};

}  // namespace sl
