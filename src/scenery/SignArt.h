#pragma once
// The road's pictures: the STOP sign, the traffic light and its lamps, the plain road sign, a
// soldier (personnel cargo). Each has its sprite's proportions.
#include "platform/core/Image.h"

namespace sl {

/// A red octagon with its white rim on a post (3 : 8).
Image stopSignArt();
/// A traffic light's dark housing with three unlit lamps on a post (3 : 14).
Image trafficLightArt();
/// A lit lamp of a traffic light, green or red (round).
Image lampArt(bool green);
/// A white direction board with a black arrow on a post (3 : 8).
Image roadSignArt();
/// An infantryman standing with his pack (9 : 34).
Image soldierArt();

}  // namespace sl
