#include "game/mission/objectives.h"

#include "game/math/vec3.h"
#include "game/mission/message_table.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

// The human or small object created from the point that a step names, or -1. A step names a
// point; that point's point_id holds the index once the mission is set up. Anything else (a
// reference to nothing, a point that placed nothing or was never a human or object point with
// an index past the table) names no record, and the step keeps waiting.
int record_of(const Game& g, int point, int table_size) {
    if (!point_index_valid(g, point)) return -1;
    const int index = g.points[point].point_id;
    return index < table_size ? index : -1;
}

void success(Game& g, int blue) {
    g.mission_result = RESULT_SUCCESS;
    add_message(g, 68, 250, 28, 35, "objective complete", 255, 120, blue);
}

void failure(Game& g) {
    g.mission_result = RESULT_FAILURE;
    add_message(g, 110, 250, 28, 35, "mission failure", 255, 20, 20);
}

void advance_chain(Game& g, int& chain) {
    // Each test re-reads the current step, so steps that follow each other in the order of the
    // tests pass in one frame; a chain that runs out of steps stops.
    auto current = [&]() -> const Point* { return point_index_valid(g, chain) ? &g.points[chain] : nullptr; };
    const Point* c = current();
    if (c == nullptr) return;
    if (c->point_type == POINT_STEP_SUCCESS) success(g, 10);
    if ((c = current()) == nullptr) return;
    if (c->point_type == POINT_STEP_FAILURE) failure(g);
    if ((c = current()) == nullptr) return;
    if (c->point_type == POINT_STEP_TARGET_DEAD) {
        const int h = record_of(g, c->param1, MAX_HUMANS);
        if (h >= 0 && g.humans[h].state == HUMAN_DEAD) chain = c->param2;
    }
    if ((c = current()) == nullptr) return;
    if (c->point_type == POINT_STEP_ARRIVAL) {
        const int h = record_of(g, c->param1, MAX_HUMANS);
        if (h >= 0 && vec3_length(g.humans[h].pos - c->pos) <= 2.5f) chain = c->param2;
    }
    if ((c = current()) == nullptr) return;
    if (c->point_type == POINT_STEP_RELEASE) {
        if (point_index_valid(g, c->param1)) g.points[c->param1].param1 = PATH_WALK;
        chain = c->param2;
    }
    if ((c = current()) == nullptr) return;
    if (c->point_type == POINT_STEP_OBJECT_DESTROYED) {
        const int o = record_of(g, c->param1, MAX_SMALL_OBJECTS);
        if (o >= 0 && g.small_objects[o].hp == 0) chain = c->param2;
    }
}

}  // namespace

void check_objectives(Game& g) {
    // Without a player human (a point file that marks none) there is no team to spare: every
    // living human counts as an enemy, nobody can die as the player, and only the chains and
    // the extermination of everyone end the mission.
    const bool has_player = g.player_index >= 0 && g.player_index < MAX_HUMANS;
    const int player_team = has_player ? g.humans[g.player_index].team : -1;

    bool enemy_left = false;
    for (const Human& h : g.humans) {
        if (h.state != HUMAN_FREE && h.state != HUMAN_DEAD && h.team != player_team) {
            enemy_left = true;
            break;
        }
    }
    if (!enemy_left) success(g, 0);

    if (has_player && g.humans[g.player_index].state == HUMAN_DEAD) failure(g);

    for (int& chain : g.objective_chains) {
        if (chain != -1) advance_chain(g, chain);
    }
}

}  // namespace korvane
