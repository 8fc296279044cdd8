#pragma once
// The unloading panel's count: how many of the items taken out of the yard lie past the end
// line (only those count as delivered) and which do not yet, with how far each has to go, so
// that nobody unloads with the gun still short of the line.
#include <string>

#include "platform/core/Component.h"

namespace sl {

class ComponentRegistry;
class LoadUnload;
class TextLabel;

/// Writes the count after every frame while the unloading panel shows.
class UnloadPanel : public Component {
public:
    LoadUnload* Cargo = nullptr;   ///< the cargo handling: every route's items
    TextLabel* CountTxt = nullptr;

    void lateUpdate() override;
    /// The count's text for the selected route as the items stand now.
    std::string countText() const;
};

/// Registers UnloadPanel.
void registerUnloadPanel(ComponentRegistry& registry);

}  // namespace sl
