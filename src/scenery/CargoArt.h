#pragma once
// The cargo's pictures: a crate, an ammunition box, water and fuel cans, a towed field gun.
// Each picture has its item's own proportions, so that a sprite of the item's size shows it
// undistorted.
#include "platform/core/Image.h"

namespace sl {

/// A wooden crate of general cargo (square).
Image crateArt();
/// An ammunition box (3 : 2).
Image ammoBoxArt();
/// A can of water (white cross) or fuel (2 : 3).
Image canArt(bool water);
/// A towed field gun seen from the side: barrel, shield and carriage (14 : 3).
Image fieldGunArt();

}  // namespace sl
