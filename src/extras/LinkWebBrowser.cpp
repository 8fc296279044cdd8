/*
 * Opens an instruction film as a side scene over the game, with each public operation passing its
 * own name and web address to play.
 */
#include "extras/LinkWebBrowser.h"

#include "platform/services/Browser.h"
#include "platform/world/World.h"

namespace sl {

std::string LinkWebBrowser::validate() const {
    // Pairs each address with its field name so that a refusal says which one is wrong. An empty
    // address is allowed, and the first refusal ends the check.
    const std::pair<const char*, const std::string*> films[] = {
        {"InstrFilmStartEngUrl", &InstrFilmStartEngUrl},
        {"InstrFilmShiftSyncTransUrl", &InstrFilmShiftSyncTransUrl},
        {"InstrFilmShiftNonSyncTransUrl", &InstrFilmShiftNonSyncTransUrl},
        {"InstrFilmEngageFWD_TRFUrl", &InstrFilmEngageFWD_TRFUrl},
    };
    for (const auto& [name, url] : films)
        if (!url->empty())
            if (std::string why = urlRefusal(*url); !why.empty()) return std::string(name) + ": " + why;
    return {};
}

// The film plays over the game from the next frame on; the game waits for it.
void LinkWebBrowser::play(const std::string& film, const std::string& url) {
    // An empty folder adds no slash, so the path stays relative: "school/films" gives
    // "school/films/InstrFilmStartEng", an empty one just "InstrFilmStartEng".
    const std::string base = FilmFolder.empty() ? film : FilmFolder + "/" + film;
    SideSceneRequest request{base + ".json", base + ".txt", {}};
    // The address replaces a text in the film's scene, found by this dotted path, so the scene
    // must keep those names.
    if (!url.empty()) request.texts.push_back({"Film.FilmPlayer.webAddress", url});
    // Overwritten at each attempt, so an empty value means that the latest film was accepted.
    lastRefusal = world().sideScenes().open(request);
    if (!lastRefusal.empty()) world().log().line("films: " + film + ": " + lastRefusal);
}

void LinkWebBrowser::InstrFilmStartEng() { play("InstrFilmStartEng", InstrFilmStartEngUrl); }

void LinkWebBrowser::InstrFilmShiftSyncTrans() { play("InstrFilmShiftSyncTrans", InstrFilmShiftSyncTransUrl); }

void LinkWebBrowser::InstrFilmShiftNonSyncTrans() { play("InstrFilmShiftNonSyncTrans", InstrFilmShiftNonSyncTransUrl); }

void LinkWebBrowser::InstrFilmEngageFWD_TRF() { play("InstrFilmEngageFWD_TRF", InstrFilmEngageFWD_TRFUrl); }

}  // namespace sl
