#include "extras/LinkWebBrowser.h"

#include "platform/services/Browser.h"
#include "platform/world/World.h"

namespace sl {

std::string LinkWebBrowser::validate() const {
    const std::pair<const char*, const std::string*> films[] = {
        {"InstrFilmStartEngUrl", &InstrFilmStartEngUrl},
        {"InstrFilmShiftSyncTransUrl", &InstrFilmShiftSyncTransUrl},
        {"InstrFilmShiftNonSyncTransUrl", &InstrFilmShiftNonSyncTransUrl},
        {"InstrFilmEngageFWD_TRFUrl", &InstrFilmEngageFWD_TRFUrl},
    };
    for (const auto& [name, url] : films)
        if (std::string why = urlRefusal(*url); !why.empty()) return std::string(name) + ": " + why;
    return {};
}

// The browser is started and left to itself: the game does not wait for it.
void LinkWebBrowser::open(const std::string& url) { world().browser().open(url, world().log()); }

void LinkWebBrowser::InstrFilmStartEng() { open(InstrFilmStartEngUrl); }

void LinkWebBrowser::InstrFilmShiftSyncTrans() { open(InstrFilmShiftSyncTransUrl); }

void LinkWebBrowser::InstrFilmShiftNonSyncTrans() { open(InstrFilmShiftNonSyncTransUrl); }

void LinkWebBrowser::InstrFilmEngageFWD_TRF() { open(InstrFilmEngageFWD_TRFUrl); }

}  // namespace sl
