// The menus by wheel and keys. Each acts only on inputs that did nothing there before, so a run
// without them goes exactly as it always did.
//   menu      the wheel scrolls a row a notch; Up and Down move the highlight a row, Page Up and
//             Page Down a page, Home and End to the first and last mission, the list scrolling
//             to keep it in view; Enter starts the highlighted row's briefing. Moving the mouse
//             or clicking hands the highlight back to the pointer.
//   briefing  Enter starts the mission, as a click does
//   results   once a mission has its result, Enter goes to the briefing of the next mission (of
//             the same one again after a failure) instead of waiting for the fade's end; after
//             the fade, in the menu, Enter still does so until the mouse or another key is used
#pragma once

namespace korvane {

struct Game;

// The last row the menu lists (the missions before the demos).
constexpr int MENU_LAST_ROW = 32;

// After the menu's pointer test; true when it started a briefing (the menu's step is then done).
bool menu_keys_step(Game& g);
// Whether the briefing's keys start the mission.
bool briefing_enter(const Game& g);
// In a mission with a result: Enter, with the results line on, goes to the next briefing. True
// when it did.
bool results_enter(Game& g);
// The fade after a result has run out: back to the menu, where Enter still starts what the
// results line offered.
void results_to_menu(Game& g);

}  // namespace korvane
