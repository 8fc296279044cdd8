#pragma once
// What the truck and trailer garages share: class stepping, the buttons of the display states,
// labels, prices, bought masks and the coupling point of the shown truck.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/GameCtlState.h"

namespace sl {

class Button;
class GameObject;
class PrefStore;
class World;

/// The garage's display state of the shown model.
enum class GarageDisplay { Bought, Locked, Buyable };

/// The grey of a buy button while the credits do not reach past the price.
inline constexpr float kBuyGrey = 125.0f / 255.0f;

/// index clamped to 0..count-1 (0 when count is 0).
int clampIndex(int index, int count);
/// Shows or hides an object, if there is one.
void setObjectActive(GameObject* o, bool on);
/// One class step (+1 up, -1 down) clamped to 0..max; the marker moves by step against the
/// direction along its local y, and stays when the index was clamped.
int32_t stepClass(int32_t index, int direction, int32_t max, GameObject* marker, float step);
/// The price table entry [class][model], indices clamped; 0 when the table has none.
int32_t priceOf(const std::vector<std::vector<int32_t>>& table, int32_t cls, int32_t model);
/// Whether bit model of mask is set (models outside 0..31 are not bought).
bool maskHas(int32_t mask, int32_t model);
/// Shows the next button, the buy button (white or grey) or the locked picture.
void showGarageButtons(Button* next, Button* buy, GameObject* locked, GarageDisplay display, bool affordable = false);
/// Sets the text of an object's text label, if it has one.
void setLabelText(GameObject* o, const std::string& text);
/// The text of a model's own text label (its description), "" without one.
std::string ownDescription(const GameObject* model);
/// Publishes the shown truck's coupling point: the child "TrailerHitch" of its body
/// (TRKActiveRb; else the first active object of that name) and its position in the body's
/// coordinates; without one the coupling point is the body's origin.
void findTrailerHitch(World& world, GameCtlState& g);
/// Stores a purchase in one write: the class's new bought mask and the lowered credits.
void storePurchase(PrefStore& prefs, const std::string& maskKey, int32_t mask, float credits);
/// The name of the picture of a truck model's engine curves and gear ratios.
std::string truckCurvesImage(int32_t cls, int32_t model);

}  // namespace sl
