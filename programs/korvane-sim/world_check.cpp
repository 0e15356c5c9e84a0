/*
 * Tests the state of a game for numbers that are not finite and for indexes outside their tables,
 * and puts the first fault into words. check_world builds a Checker on the caller's buffer and
 * passes it in turn to the shell, human, mission and table checks. The Checker's ok flag is the
 * state they share: once it falls, the later checks still loop but change nothing. The order of
 * the checks therefore decides which of several faults is reported. The game is read through const
 * references only.
 */
#include "programs/korvane-sim/world_check.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "game/ai/ai.h"
#include "game/human/human_tables.h"
#include "game/mission/mission_tables.h"
#include "game/render/resources.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

// Collects the first fault; every later test is skipped once one is found.
class Checker {
   public:
    // Keeps only the pointer, so the caller's buffer must outlive the Checker. Emptying it here
    // means a sound world leaves an empty string, not text from an earlier call.
    Checker(char* message, size_t size) : message_(message), size_(size) {
        if (size_ > 0) message_[0] = '\0';
    }

    bool ok() const { return ok_; }

    // The format is argument 2 and its values start at 3 because the hidden this pointer of a
    // member function counts as argument 1.
    void fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!ok_) return;
        // The flag falls before the size is looked at, so a caller that gives no room for text
        // still learns that the world is faulty.
        ok_ = false;
        if (size_ == 0) return;
        va_list args;
        va_start(args, format);
        // A message longer than the buffer is cut to size_ - 1 characters and still ends in a zero
        // byte.
        std::vsnprintf(message_, size_, format, args);
        va_end(args);
    }

    void finite(float v, const char* what, int index, const char* field) {
        if (ok_ && !std::isfinite(v)) fail("%s %d %s is %g", what, index, field, static_cast<double>(v));
    }
    // Tests x, y and z in that order through the float overload, adding the component to the
    // field's name: a NaN in the second component of pos at index 3 gives "human 3 pos.y is nan".
    void finite(const Vec3& v, const char* what, int index, const char* field) {
        // Saves building three names for each vector after a fault has been found.
        if (!ok_) return;
        char name[64];
        for (int k = 0; k < 3; ++k) {
            const float c = k == 0 ? v.x : (k == 1 ? v.y : v.z);
            std::snprintf(name, sizeof name, "%s.%c", field, "xyz"[k]);
            finite(c, what, index, name);
        }
    }
    // lo <= v <= hi.
    void range(long v, long lo, long hi, const char* what, int index, const char* field) {
        if (ok_ && (v < lo || v > hi))
            fail("%s %d %s is %ld, outside %ld..%ld", what, index, field, v, lo, hi);
    }

   private:
    char* message_;
    size_t size_;
    bool ok_ = true;
};

void check_shell(Checker& c, const Game& g) {
    c.range(g.game_state, STATE_OPENING, STATE_MISSION, "shell", 0, "game_state");
    // In the menu mission_index is the hovered entry (-3 .. -1 or a mission).
    c.range(g.mission_index, g.game_state == STATE_MENU ? -3 : 0, MISSION_COUNT - 1, "shell", 0,
            "mission_index");
    c.range(g.demo_mission, 0, MISSION_COUNT - 1, "shell", 0, "demo_mission");
    c.range(g.mission_result, RESULT_RUNNING, RESULT_ENDLESS, "shell", 0, "mission_result");
    // Besides the indexes of the human table, -1 passes here and for menu_human.
    c.range(g.player_index, -1, MAX_HUMANS - 1, "shell", 0, "player_index");
    c.range(g.menu_human, -1, MAX_HUMANS - 1, "shell", 0, "menu_human");
    c.range(g.hud_mode, 0, 2, "shell", 0, "hud_mode");
    c.range(g.zoomed, 0, 1, "shell", 0, "zoomed");
    c.range(g.first_person, 0, 1, "shell", 0, "first_person");
    c.finite(g.mouse_scale, "shell", 0, "mouse_scale");
    c.finite(g.cam_pos, "camera", 0, "cam_pos");
    c.finite(g.cam_yaw, "camera", 0, "cam_yaw");
    c.finite(g.cam_pitch, "camera", 0, "cam_pitch");
    c.finite(g.cam_roll, "camera", 0, "cam_roll");
    c.finite(g.cam_yaw_offset, "camera", 0, "cam_yaw_offset");
    c.finite(g.cam_pitch_offset, "camera", 0, "cam_pitch_offset");
}

void check_humans(Checker& c, const Game& g) {
    for (int i = 0; i < MAX_HUMANS; ++i) {
        const Human& h = g.humans[i];
        // Whatever a free entry holds is not tested. A state outside the enum is not equal to
        // HUMAN_FREE, so such an entry goes on to the range test of state below.
        if (h.state == HUMAN_FREE) continue;
        const char* w = "human";
        c.finite(h.pos, w, i, "pos");
        c.finite(h.yaw, w, i, "yaw");
        c.finite(h.tilt, w, i, "tilt");
        c.finite(h.pitch, w, i, "pitch");
        c.finite(h.weapon_kick, w, i, "weapon_kick");
        c.finite(h.body_yaw, w, i, "body_yaw");
        c.finite(h.vel_x, w, i, "vel_x");
        c.finite(h.vel_y, w, i, "vel_y");
        c.finite(h.vel_z, w, i, "vel_z");
        c.finite(h.yaw_speed, w, i, "yaw_speed");
        c.finite(h.pitch_speed, w, i, "pitch_speed");
        c.range(h.state, HUMAN_FREE, HUMAN_CHANGING, w, i, "state");
        c.range(h.type, 0, HUMAN_TYPE_COUNT - 1, w, i, "type");
        c.range(h.slot, 0, 1, w, i, "slot");
        c.range(h.weapon[0], 0, WEAPON_COUNT - 1, w, i, "weapon[0]");
        c.range(h.weapon[1], 0, WEAPON_COUNT - 1, w, i, "weapon[1]");
        c.range(h.ai_level, 0, AI_SKILL_COUNT - 1, w, i, "ai_level");
        // Both ends pass, so -180 and 180 are each accepted.
        c.range(h.hit_from, -180, 180, w, i, "hit_from");
        // A path point index, or the value that names no point.
        if (h.ai_point != AI_POINT_NONE) c.range(h.ai_point, 0, g.point_count - 1, w, i, "ai_point");
    }
    // Unlike the humans above, no entry is skipped here, so every row of the AI tables must hold
    // valid values even when it is not in use.
    for (int i = 0; i < AI_TABLE_SIZE; ++i) {
        c.range(g.ai_mode[i], AI_PATROL, AI_FAR_COMBAT, "ai", i, "ai_mode");
        c.range(g.ai_target[i], 0, MAX_HUMANS - 1, "ai", i, "ai_target");
        c.range(g.ai_returning[i], 0, 1, "ai", i, "ai_returning");
        c.finite(g.ai_home[i].x, "ai", i, "ai_home.x");
        c.finite(g.ai_home[i].z, "ai", i, "ai_home.z");
    }
}

void check_mission(Checker& c, const Game& g) {
    c.range(g.point_count, 0, MAX_POINTS, "points", 0, "point_count");
    // range only records a bad count and does not stop the pass, so the loop needs its own
    // MAX_POINTS limit to stay inside the array.
    for (int i = 0; i < g.point_count && i < MAX_POINTS; ++i) {
        c.finite(g.points[i].pos, "point", i, "pos");
        c.finite(g.points[i].angle, "point", i, "angle");
    }
    for (int k = 0; k < OBJECTIVE_CHAIN_COUNT; ++k) {
        // The limit is the number of points in use, not the size of their table. With point_count
        // 0 the range is -1..-1, so -1 is the one value that passes.
        c.range(g.objective_chains[k], -1, g.point_count - 1, "chain", k, "step");
    }
    for (int k = 0; k < HUMAN_SKIN_COUNT; ++k) {
        c.range(g.skin_slots[k], -1, TEXTURE_SLOT_COUNT - 1, "skin", k, "slot");
    }
}

// Each table marks an unused entry in its own way: a zero in life, active, weapon, hp, lifetime or
// team_tag, and -1 in a message's age. Such entries are passed over, so stale values in them are
// no fault.
void check_world_tables(Checker& c, const Game& g) {
    for (int i = 0; i < MAX_BULLETS; ++i) {
        const Bullet& b = g.bullets[i];
        if (b.life == 0) continue;
        c.finite(b.pos, "bullet", i, "pos");
        c.finite(b.yaw, "bullet", i, "yaw");
        c.finite(b.pitch, "bullet", i, "pitch");
        c.range(b.last_hit, -1, MAX_HUMANS - 1, "bullet", i, "last_hit");
    }
    for (int i = 0; i < MAX_GRENADES; ++i) {
        const Grenade& n = g.grenades[i];
        if (n.active == 0) continue;
        c.finite(n.pos, "grenade", i, "pos");
        c.finite(n.vel, "grenade", i, "vel");
        c.finite(n.draw_yaw, "grenade", i, "draw_yaw");
    }
    for (int i = 0; i < MAX_GROUND_WEAPONS; ++i) {
        const GroundWeapon& w = g.ground_weapons[i];
        if (w.weapon == 0) continue;
        c.finite(w.pos, "ground weapon", i, "pos");
        c.finite(w.vel, "ground weapon", i, "vel");
        c.finite(w.draw_yaw, "ground weapon", i, "draw_yaw");
        // Zero was skipped above, so this catches negative numbers and those past the weapon
        // table.
        c.range(w.weapon, 0, WEAPON_COUNT - 1, "ground weapon", i, "weapon");
    }
    for (int i = 0; i < MAX_SMALL_OBJECTS; ++i) {
        const SmallObject& o = g.small_objects[i];
        if (o.hp == 0) continue;
        c.finite(o.pos, "small object", i, "pos");
        c.finite(o.rot_x, "small object", i, "rot_x");
        c.finite(o.rot_y, "small object", i, "rot_y");
        c.range(o.type, 0, SMALL_OBJECT_TYPE_COUNT - 1, "small object", i, "type");
    }
    for (int i = 0; i < MAX_EFFECTS; ++i) {
        const Effect& e = g.effects[i];
        if (e.lifetime == 0) continue;
        c.finite(e.pos, "effect", i, "pos");
        c.finite(e.vel, "effect", i, "vel");
        c.finite(e.rotation, "effect", i, "rotation");
        c.finite(e.size, "effect", i, "size");
        c.finite(e.spin, "effect", i, "spin");
        c.finite(e.growth, "effect", i, "growth");
        c.finite(e.accel_y, "effect", i, "accel_y");
        c.range(e.texture, 0, TEXTURE_SLOT_COUNT - 1, "effect", i, "texture");
    }
    for (int i = 0; i < MAX_SOUND_EVENTS; ++i) {
        const SoundEvent& s = g.sound_events[i];
        if (s.team_tag == 0) continue;
        c.finite(s.pos, "sound event", i, "pos");
        c.finite(s.radius, "sound event", i, "radius");
    }
    for (int i = 0; i < MAX_MESSAGES; ++i) {
        const ScreenMessage& m = g.screen_messages[i];
        if (m.age == -1) continue;
        c.range(m.age, 0, 32767, "message", i, "age");
        // Looks through the whole array for a zero byte, which stays in bounds even when there is
        // none, as a string function would not.
        bool terminated = false;
        for (char ch : m.text) terminated = terminated || ch == '\0';
        if (!terminated) c.fail("message %d has no end", i);
    }
}

}  // namespace

// Humans are checked before the mission, so a point_count that is too small can show up as a
// human's fault first: with a count of 2, an ai_point of 5 is reported as outside 0..1.
bool check_world(const Game& g, char* message, size_t size) {
    Checker c(message, size);
    check_shell(c, g);
    check_humans(c, g);
    check_mission(c, g);
    check_world_tables(c, g);
    return c.ok();
}

}  // namespace korvane
