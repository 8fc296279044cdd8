#pragma once
// Paints the house service's full-screen advert over the frame: an animated war-bonds poster,
// the countdown and the skip control.

namespace sl {

class Renderer;
struct AdScreen;

/// Paints the advert on screen over everything drawn so far.
void paintAdvert(Renderer& renderer, const AdScreen& ad);

}  // namespace sl
