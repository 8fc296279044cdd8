#pragma once
// A player of side scenes for tests: it plays nothing and keeps every request it was asked.
#include <string>
#include <vector>

#include "platform/services/SideScenes.h"

namespace sl::test {

/// Records the side scenes a world asks for; refuses them all with a reason of the test's.
class RecordingScenes : public SideScenes {
public:
    std::string open(const SideSceneRequest& request) override {
        requests.push_back(request);
        return refusal;
    }
    size_t depth() const override { return 0; }

    std::vector<SideSceneRequest> requests;  ///< every request, in order
    std::string refusal;                     ///< what open answers ("" it plays)
};

}  // namespace sl::test
