// What the comfort settings add to the mission's screen, drawn from the Game alone:
//   the HUD's mission line  the mission's kind and, for an extermination, the enemies left
//                           (korvane.cfg hud_mission_line)
//   the results line        time, shots, hits and kills on the fade after a result
//                           (results = on), with what Enter does
//   the hit mark and the    what game/render/hud_marks.h and pickup_hint.h draw, under the
//   pick-up hint            mission line
//   the mission map         while the map key is held: the map from above as the briefing
//                           pictures show it, the player's place and facing and the current
//                           step of each open objective chain; enemies are not marked
#pragma once

namespace korvane {

struct Game;
struct DrawList;

// Over the finished mission screen.
void draw_mission_extras(const Game& g, DrawList& list);
// The mission map alone (2D drawing set), also over a paused game's still picture.
void draw_mission_map(const Game& g, DrawList& list);

// The mission's kind as its title names it ("extermination", "kill the target", ...): the title
// after its upper-case place name, without a trailing number; "" for none.
void mission_kind(int mission, char* out, int out_size);
// Whether the mission's success is the extermination rule alone (its kind says so).
bool extermination_mission(int mission);
// Living humans of another team than the player's, as the extermination rule counts them.
int enemies_left(const Game& g);

// The map's frame on the screen: world x runs right, world z up, the map's blocks fitted into
// the square (x0, y0)-(x0 + size, y0 + size) with their proportions kept.
struct MapFrame {
    float x0 = 0, y0 = 0, size = 0;
    float min_x = 0, min_z = 0, scale = 1;
    float screen_x(float x) const;
    float screen_y(float z) const;
};
MapFrame mission_map_frame(const Game& g);

}  // namespace korvane
