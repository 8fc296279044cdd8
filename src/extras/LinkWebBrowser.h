#pragma once
// Four buttons that open instruction films in the system browser. The films' web addresses are
// settings of the scene.
#include <string>

#include "platform/core/Component.h"

namespace sl {

/// Opens the instruction films.
class LinkWebBrowser : public Component {
public:
    std::string InstrFilmStartEngUrl;           ///< starting the engine
    std::string InstrFilmShiftSyncTransUrl;     ///< shifting the synchronised gearbox
    std::string InstrFilmShiftNonSyncTransUrl;  ///< shifting the non-synchronised gearbox
    std::string InstrFilmEngageFWD_TRFUrl;      ///< engaging the front drive and the transfer case

    /// Refuses an address the browser would not open (only http:// and https://).
    std::string validate() const override;
    /// Opens the film on starting the engine.
    void InstrFilmStartEng();
    /// Opens the film on shifting the synchronised gearbox.
    void InstrFilmShiftSyncTrans();
    /// Opens the film on shifting the non-synchronised gearbox.
    void InstrFilmShiftNonSyncTrans();
    /// Opens the film on engaging the front-wheel drive and the transfer case.
    void InstrFilmEngageFWD_TRF();

private:
    void open(const std::string& url);
};

}  // namespace sl
