/*
 * Builds the delivery count for the selected route and keeps it on the panel's label. Each late
 * update recomputes the text from where the route's items stand, using the route selection and the
 * start and end positions held in the shared GameCtlState. An item beyond the start counts as
 * loaded. Beyond the end it is also past the line, otherwise it is listed with the distance left
 * to go. The cargo handling owns the items, and this code only reads them.
 */
#include "cargo/UnloadPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cargo/LoadUnload.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {

namespace {

// An item's name as the crane panel's text begins: "Ammunition: small-arms rounds" is Ammunition.
std::string itemName(const GameObject& item) {
    // Without a colon find gives npos, so substr keeps the whole text. An item with no label, an
    // empty name or one over 24 characters is called "an item", which keeps the line short.
    const TextLabel* t = item.getComponent<TextLabel>();
    std::string name = t ? t->text.substr(0, t->text.find(':')) : std::string();
    return name.empty() || name.size() > 24 ? std::string("an item") : name;
}

struct Short {
    std::string name;
    float metres;
};

}  // namespace

std::string UnloadPanel::countText() const {
    const GameCtlState& g = world().global<GameCtlState>();
    const int r = g.RouteSelected;
    // No cargo handling or a route it does not have gives an empty text, which blanks the label.
    if (!Cargo || !Cargo->routes().has(r)) return {};
    // Routes count from 1 and the position lists from 0. An index outside either list reads 0.
    const auto i = static_cast<size_t>(r - 1);
    const float start = i < g.LVLStartPos.size() ? g.LVLStartPos[i] : 0.0f;
    const float end = i < g.LVLEndPos.size() ? g.LVLEndPos[i] : 0.0f;
    int past = 0;
    std::vector<Short> shortOf;
    for (const GameObjectArray& category : Cargo->cargo(r))
        for (const GameObject* item : category.Cargo) {
            // Items delivered before are hidden; those left in the yard were never loaded.
            if (!item || !item->activeInHierarchy()) continue;
            const float x = item->position().x;
            // With start 10 and end 500, items at 5, 480.4 and 510 give one left in the yard, one
            // 19.6 m short and one past, so the text reads "1 of 2 items past the line" and then
            // "20 m short". An item exactly at the end is still short.
            if (!(x > start)) continue;
            if (x > end) ++past;
            else shortOf.push_back({itemName(*item), end - x});
        }
    const int loaded = past + static_cast<int>(shortOf.size());
    if (loaded == 0) return "No cargo was brought out of the yard";
    std::string text = std::to_string(past) + " of " + std::to_string(loaded) + (loaded == 1 ? " item" : " items") +
                       " past the line";
    if (shortOf.empty()) return text + ": all will be delivered";
    text += "\nNot yet: ";
    for (size_t k = 0; k < shortOf.size() && k < 3; ++k) {
        // Whole metres, rounded up: an item on the line itself still has to go.
        const long metres = std::max(1L, std::lround(std::ceil(shortOf[k].metres)));
        text += (k ? ", " : "") + shortOf[k].name + " (" + std::to_string(metres) + " m short)";
    }
    if (shortOf.size() > 3) text += " and " + std::to_string(shortOf.size() - 3) + " more";
    return text;
}

void UnloadPanel::lateUpdate() {
    if (!CountTxt) return;
    std::string text = countText();
    // The label is written only when the text differs, so an unchanged count leaves it untouched.
    if (CountTxt->text != text) CountTxt->text = std::move(text);
}

void registerUnloadPanel(ComponentRegistry& registry) {
    registry.add<UnloadPanel>("UnloadPanel", [](TypeBuilder<UnloadPanel>& b) {
        b.field("Cargo", &UnloadPanel::Cargo).field("CountTxt", &UnloadPanel::CountTxt);
    });
}

}  // namespace sl
