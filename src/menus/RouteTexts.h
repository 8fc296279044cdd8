/*
 * Holds a fixed table of four strings for each route, built at compile time. Each panel takes two
 * of them: one with the title, the captions and the briefing, the other with only the values. The
 * two line up by their line breaks alone, so a line added above or among the captions needs its
 * match in the values. The table is inline, so the files that include it share one copy.
 */
#pragma once
// The seven routes' texts on the route map and in the route menu.
#include <array>

namespace sl {

/// The texts of one route.
struct RouteTexts {
    // The title takes the first line, and From, To, Distance and Terrain the next four. Two empty
    // lines then part them from the briefing, where the route menu's text has one. The table's
    // rows are filled by position, so the four strings must stay in this order.
    const char* mapBriefing;   ///< map panel: title, captions and briefing
    // Starts with a line break to skip the title's line, so that the first value stands level with
    // From. For route 2 the lines are: empty, Hawthorn, Portland, 75mi, Easy.
    const char* mapFacts;      ///< map panel: the values beside the captions
    // Worded on its own, not cut from the map's text by code: for route 4 it leaves out the
    // unloading of LST-332 that the map mentions.
    const char* menuBriefing;  ///< route menu: title, captions and briefing
    // A string of its own even where it reads the same as mapFacts, so a changed distance has to
    // be entered in both.
    const char* menuFacts;     ///< route menu: the values beside the captions
};

/// By route index (route - 1).
inline constexpr std::array<RouteTexts, 7> kRouteTexts{{
    {"<b>Route 1</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\n\nThe invasion is coming, the allies are preparing the operation at full speed. Your job is to bring the needed supplies to our units in Hawthorn. Additionally, supply the Bristol airplane factories with airplane- and engine parts.",
     "\nReading, UK\nHawthorn, UK\n62mi\nEasy",
     "<b>Route 1</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\nThe invasion is coming, the allies are preparing the operation at full speed. Your job is to bring the needed supplies. Apart from the regular cargo, also airplane parts must be transported from the airplane factories in Reading, to Hawthorn.",
     "\nReading, UK\nHawthorn, UK\n62mi\nEasy"},
    {"<b>Route 2</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\n\nOn this route, your job is to bring weapons and ammunition from the arms factories in Hawthorn to the docks of Portland.",
     "\nHawthorn, UK\nPortland, UK\n75mi\nEasy",
     "<b>Route 2</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\nOn this route, your main job is to bring weapons and ammunition from the arms factories in Hawthorn, to the US depot at the docks of Portland.",
     "\nHawthorn, UK\nPortland, UK\n75mi\nEasy"},
    {"<b>Route 3</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\n\nEverything that is needed for the war effort in France must be loaded on the landing ships. It is your task to load LST-332, which is laying in the docks of Portland.",
     "\nPortland, UK\nPortland, UK\n25mi\nEasy",
     "<b>Route 3</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\nEverything that is needed for the war effort in France must be loaded on the landing ships. It is your task to load LST-332, which is laying in the docks of Portland.",
     "\nPortland, UK\nPortland, UK\n25mi\nEasy"},
    {"<b>Route 4</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\n\nUnload the supplies from LST-332 and bring them from Utah beach, inland to the suplly depot in Saint-Lô.",
     "\nUtah Beach, FR\nSaint-Lô, FR\n31mi\nMedium",
     "<b>Route 4</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\nBring supplies from Utah beach, inland to Saint-Lô.",
     "\nUtah Beach, FR\nSaint-Lô, FR\n31mi\nMedium"},
    {"<b>Route 5</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\n\nSaint-Lô is the starting point of a new supply route called Red Ball Express. This is a vital supply route for the liberation of Europe.",
     "\nSaint-Lô, FR\nL'aigle, FR\n105mi\nMedium",
     "<b>Route 5</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\nSaint-Lô is the starting point of a new supply route called Red Ball Express. This is a vital supply route for the liberation of Europe.",
     "\nSaint-Lô, FR\nL'aigle, FR\n105mi\nMedium"},
    {"<b>Route 6</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\n\nStage two of the meanwhile famous Red Ball Express. Your job is to bring the increasing amount of supplies to the depot at Versailles.",
     "\nL'aigle, FR\nVersaille, FR\n75mi\nMedium",
     "<b>Route 6</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\nStage two of the meanwhile famous Red Ball Express. Due to heavy fighting, the roads are damaged and rough.",
     "\nL'aigle, FR\nVersaille, FR\n75mi\nHard"},
    {"<b>Route 7</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\n\nThe last miles of the long and hard road to Paris. Supply our troups fighting here and your job as a truck driver is done! ... for now.",
     "\nVersaille, FR\nParis, FR\n15mi\nMedium",
     "<b>Route 7</b>\nFrom:\nTo:\nDistance:\nTerrain:\n\nThe last miles of the long and hard road to Paris. Supply our troups fighting here and your job as a truck driver is done! ... for now.",
     "\nVersaille, FR\nParis, FR\n15mi\nMedium"},
}};

}  // namespace sl
