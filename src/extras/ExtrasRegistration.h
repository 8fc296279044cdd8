#pragma once
// The extras' part of the type table.

namespace sl {
class ComponentRegistry;
/// Registers AdsInitializer, RewardedAdsButton and LinkWebBrowser.
void registerExtrasComponents(ComponentRegistry& registry);
}  // namespace sl
