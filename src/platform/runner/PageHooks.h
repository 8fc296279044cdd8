#pragma once
// The web page's view into the game running in it: the page shell and the web build's browser
// tests ask where a named control is on screen and what watched fields hold, and the page keeps
// the frames' timings (web/pre.js). Only the web build has it; on the desktop this does nothing.
//
// From the page's JavaScript (docs/web.md):
//   Module.ccall('sl_page_control', 'string', ['string'], ['Menus/M01/Panel/RouteMenuBtn'])
//     -> {"x":..,"y":..,"w":..,"h":..,"usable":true} in canvas pixels (centre and size; a slider
//        adds "value"), or "";
//        a path whose first name is not a root starts at the first active object of that name
//        ("Cab/PedalClutchSlider": the driven truck's cab);
//   Module.ccall('sl_page_layout', 'string', ['string'], ['on'])   (or 'off')
//     -> "on": from the next frame on, every frame records what its UI showed (UiFrameLog.h);
//   Module.ccall('sl_page_layout', 'string', ['string'], [''])
//     -> the last recorded frame as JSON (frameLogJson: every text and control with its box
//        in CSS pixels), or "" while nothing is recorded;
//   Module.ccall('sl_page_script', 'string', ['string'], ['0 call Controller.GameCtl MenuShowMap'])
//     -> "" once every line of the input script (docs/runner.md) has run, at once whatever its
//        time, or "error: ..." (the line and the reason);
//   Module.ccall('sl_page_watch', 'string', ['string'], ['GameCtl.PLRCredits,TRK_Powertrain.EngSpd'])
//     -> the telemetry header and one row ("t,GameCtl.PLRCredits,...\n12.5,2150,...") or
//        "error: ..." (the same names as the runner's --watch);
//   Module.ccall('sl_page_start_sound', null, [], [])
//     the page's cover, in the tap that lifts it: the game's sound starts (whenPageAllowsSound).

#include <functional>

namespace sl {

class World;

/// Hands the page the world running in it (nullptr when it goes).
void exposeWorldToPage(World* world);

/// Notes in the page that start-up has done a step, and when (Module.slMarks: {what, at} with
/// at in milliseconds after the page began loading; web/pre.js). Nothing on the desktop.
void notePageStep(const char* what);

/// Runs start once the page allows sound: a browser starts audio only in a player's tap, and
/// the page's cover takes the first one (web/shell.html calls sl_page_start_sound in it). On the
/// desktop at once. The last start handed in is the one run (an empty one: none).
void whenPageAllowsSound(std::function<void()> start);

/// Whether the page's cover is still over the game (it waits under it for the tap). Never on
/// the desktop.
bool pageCovered();

}  // namespace sl
