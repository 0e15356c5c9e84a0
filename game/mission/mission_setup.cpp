/*
 * Builds the starting state of a mission from its map folder. start_mission resets the view and
 * the world tables, loads the blocks and then the points, and walks the points in file order to
 * fill the world tables. The points must be loaded before that walk, because placing reads
 * parameter points by index and replaces point ids with the indices of what was placed. Skins come
 * last, since load_human_skins picks them from the humans then in the table.
 */
#include "game/mission/mission_setup.h"

#include <cstdio>

#include "game/ai/ai.h"
#include "game/human/human_tables.h"
#include "game/mission/game_files.h"
#include "game/mission/map_loading.h"
#include "game/mission/mission_tables.h"
#include "game/mission/mission_textures.h"
#include "game/mission/point_file.h"
#include "game/shell/game.h"
#include "game/world/ground_weapons.h"
#include "game/world/mission_tally.h"
#include "game/world/small_objects.h"

namespace korvane {

namespace {

bool weapon_id_valid(int weapon) {
    return weapon >= 0 && weapon < WEAPON_COUNT;
}
bool human_type_valid(int type) {
    return type >= 0 && type < HUMAN_TYPE_COUNT;
}

// Every world table is emptied by clearing the one marker of each record; the rest of each
// record keeps its stale contents.
void empty_world_tables(Game& g) {
    for (Effect& e : g.effects) e.lifetime = 0;
    for (Human& h : g.humans) h.state = HUMAN_FREE;
    for (Bullet& b : g.bullets) b.life = 0;
    for (GroundWeapon& w : g.ground_weapons) w.weapon = 0;
    for (SoundEvent& s : g.sound_events) s.team_tag = 0;
    for (Grenade& n : g.grenades) n.active = 0;
    for (SmallObject& o : g.small_objects) o.hp = 0;
}

// The point itself gives the position, angle and path point (param2); the point that param1
// indexes gives the type and team. Passing -1 for both weapons lets add_human take the type's own.
void place_human(Game& g, Point& p) {
    // A human point whose parameter point is missing, or names a type the table does not have,
    // places nothing: such a file is malformed and there is no type to give the human.
    if (!point_index_valid(g, p.param1) || !human_type_valid(g.points[p.param1].param1)) {
        p.point_id = POINT_ID_NONE;
        return;
    }
    const Point& parameters = g.points[p.param1];
    // A remainder of 0 to 400 becomes an offset of -0.02 to 0.02 world units, so 300 gives 0.01.
    // The z offset is drawn before x; swapping them would move the humans for the same random
    // sequence.
    const float jitter_z = static_cast<float>(g.rng.rand() % 401 - 200) * 0.0001f;
    const float jitter_x = static_cast<float>(g.rng.rand() % 401 - 200) * 0.0001f;
    const int h = add_human(g, p.pos.x + jitter_x, p.pos.y, p.pos.z + jitter_z, p.angle, parameters.param1,
                            parameters.param2, -1, -1, p.param2);
    // The id from the file has to be tested before the next statement replaces it with the human's
    // index. If several human points have id 0, the last one placed sets player_index.
    if (p.point_id == 0) g.player_index = h;
    p.point_id = static_cast<uint8_t>(h);
}

void place_ground_weapon(Game& g, const Point& p) {
    // A weapon id the table does not have places nothing.
    if (!weapon_id_valid(p.param1)) return;
    // param2 is a signed byte, so a count above 127 arrives negative; the cast restores it, as -56
    // becomes 200.
    const int count = static_cast<uint8_t>(p.param2);
    const int s = add_ground_weapon(g, p.pos.x, p.pos.y, p.pos.z, p.angle, p.param1, 0, count, 0, 0, 0);
    if (s < 0 || s >= MAX_GROUND_WEAPONS) return;
    GroundWeapon& w = g.ground_weapons[s];
    const int magazine = weapon_specs[static_cast<size_t>(p.param1)].magazine;
    // Splits the total into a loaded magazine and a remainder. With a magazine of 30, a total of
    // 20 gives 20 rounds and 0 spare, and 100 gives 30 rounds and 70 spare.
    if (w.spare < magazine) {
        w.rounds = w.spare;
        w.spare = 0;
    } else {
        w.rounds = static_cast<uint8_t>(magazine);
        w.spare = static_cast<uint8_t>(w.spare - magazine);
    }
}

// A type the object table does not have places nothing (add_small_object returns -1, stored
// as the byte 255).
void place_small_object(Game& g, Point& p) {
    p.point_id =
        static_cast<uint8_t>(add_small_object(g, p.pos.x, p.pos.y, p.pos.z, p.angle, p.param1, p.param2));
}

}  // namespace

void load_point_file(Game& g, const char* directory, const char* file_name) {
    char relative[512];
    std::snprintf(relative, sizeof relative, "%s%s", directory, file_name);
    std::FILE* file = open_required_game_file(g, relative, POINT_FILE, "point data open failed");
    if (file == nullptr) return;
    // One byte more than a full file holds, so nothing past 120 records is ever needed.
    uint8_t bytes[POINT_FILE_MAX_SIZE];
    const size_t size = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    read_point_bytes(g, bytes, size);
    scale_points(g);
    // Has to run while point_id still holds the file's ids, which placing humans and small objects
    // later overwrites.
    resolve_point_references(g);
    find_objective_chains(g);
}

int add_human(Game& g, float x, float y, float z, float yaw, int type, int team, int weapon0, int weapon1,
              int path_point) {
    // A type outside the table has no row to copy from: nothing is added, as for a full table.
    if (!human_type_valid(type)) return 0;
    const HumanType& row = human_types[static_cast<size_t>(type)];
    // The range check comes after this substitution, so it covers the table's ids as well as the
    // caller's; a bad id from either becomes WEAPON_NONE.
    if (weapon0 == -1) weapon0 = row.weapon0;
    if (weapon1 == -1) weapon1 = row.weapon1;
    if (!weapon_id_valid(weapon0)) weapon0 = WEAPON_NONE;
    if (!weapon_id_valid(weapon1)) weapon1 = WEAPON_NONE;
    int index = -1;
    for (int i = 0; i < MAX_HUMANS; ++i) {
        if (g.humans[i].state == HUMAN_FREE) {
            index = i;
            break;
        }
    }
    if (index < 0) return 0;
    Human& h = g.humans[index];
    // A freed record keeps the values of its last occupant, so a field added to Human needs its
    // starting value set here too.
    h.pos = {x, y, z};
    h.yaw = yaw;
    h.body_yaw = yaw;
    h.tilt = 0;
    h.pitch = -0.5235987f;
    h.vel_x = 0;
    h.vel_y = 0;
    h.vel_z = 0;
    h.yaw_speed = 0;
    h.pitch_speed = 0;
    h.anim_frame = 0;
    h.anim_step = 0;
    h.move_mode = 0;
    h.state_time = 0;
    h.fire_wait = 0;
    h.shot_spread = 0;
    h.move_spread = 0;
    h.input = 0;
    h.state = HUMAN_READY;
    h.type = static_cast<uint8_t>(type);
    h.team = static_cast<uint8_t>(team);
    h.hp = row.max_hp;
    h.slot = 1;
    h.weapon[0] = static_cast<uint8_t>(weapon0);
    h.weapon[1] = static_cast<uint8_t>(weapon1);
    // Each weapon starts with a full magazine and two more in spare: 30 gives 30 rounds and 60
    // spare. Both counts are bytes, so the spare fits only for magazines of up to 127.
    for (int k = 0; k < 2; ++k) {
        const int magazine = weapon_spec(h.weapon[k]).magazine;
        h.rounds[k] = static_cast<uint8_t>(magazine);
        h.spare[k] = static_cast<uint8_t>(2 * magazine);
    }
    h.ai_level = static_cast<uint8_t>(row.ai_level);
    // A path_point of -1 becomes 255 here, which is AI_POINT_NONE.
    h.ai_point = static_cast<uint8_t>(path_point);
    h.hit_from = HIT_FROM_NONE;
    return index;
}

void load_human_skins(Game& g) {
    bool slot_loaded[SKIN_SLOT_COUNT] = {};
    for (int8_t& s : g.skin_slots) s = -1;
    for (int s = 0; s < SKIN_SLOT_COUNT; ++s) g.platform->release_texture(SKIN_SLOT_FIRST + s);
    for (const Human& h : g.humans) {
        if (h.state == HUMAN_FREE || !human_type_valid(h.type)) continue;
        const int k = human_types[h.type].skin;
        // An entry other than -1 means an earlier human already brought this skin in, so humans
        // that share a skin share one slot.
        if (k < 0 || k >= HUMAN_SKIN_COUNT || g.skin_slots[k] != -1) continue;
        int free_slot = -1;
        for (int s = 0; s < SKIN_SLOT_COUNT; ++s) {
            if (!slot_loaded[s]) {
                free_slot = s;
                break;
            }
        }
        if (free_slot < 0) continue;
        char path[512];
        game_path(g, human_skins[static_cast<size_t>(k)], path, sizeof path);
        // A skin that fails to load leaves its slot empty, so the next skin takes it.
        slot_loaded[free_slot] =
            g.platform->load_texture(SKIN_SLOT_FIRST + free_slot, path, SKIN_TEXTURE_PARAMS);
        // Set even when the load failed, so later humans with this skin do not try it again. The
        // next skin may then get the same slot number.
        g.skin_slots[k] = static_cast<int8_t>(SKIN_SLOT_FIRST + free_slot);
    }
}

void start_mission(Game& g) {
    if (g.mission_index < 0 || g.mission_index >= MISSION_COUNT) return;
    const Mission& row = missions[g.mission_index];
    g.mission_result = g.mission_index == TRAINING_MISSION ? RESULT_ENDLESS : RESULT_RUNNING;
    g.mouse_scale = static_cast<float>(g.settings.sensitivity) * 0.01f;
    g.game_state = STATE_MISSION;
    g.state_counter = 0;
    g.cam_pos = {0, 0, 0};
    g.cam_yaw = 0;
    g.cam_pitch = 0;
    g.cam_roll = 0;
    g.first_person = 1;
    g.zoomed = 0;
    g.hud_mode = 0;
    g.fire_released = 0;
    tally_start(g);
    g.hit_mark = {};
    put_cursor(g, 320, 240);
    reset_ai(g);
    empty_world_tables(g);
    // Relies on the old map's block_textures flags, which load_block_file overwrites, so it has to
    // run first.
    release_block_resources(g);
    load_block_file(g, row.map_dir, "temp.bd1");
    char file_name[256];
    std::snprintf(file_name, sizeof file_name, "%s.pd1", row.file_stem);
    load_point_file(g, row.map_dir, file_name);

    // Released even when no new sky follows, so sky number 0 does not keep the last mission's sky.
    g.platform->release_texture(SKY_SLOT);
    if (g.sky_number != 0) {
        char relative[64];
        std::snprintf(relative, sizeof relative, "./data/sky/sky%d.bmp", g.sky_number);
        char path[512];
        g.platform->load_texture(SKY_SLOT, game_path(g, relative, path, sizeof path), SKY_TEXTURE_PARAMS);
    }

    // With the tables just emptied, humans take indices from 0 upwards in file order.
    for (int i = 0; i < g.point_count; ++i) {
        Point& p = g.points[i];
        switch (p.point_type) {
            case POINT_HUMAN:
                place_human(g, p);
                break;
            case POINT_GROUND_WEAPON:
                place_ground_weapon(g, p);
                break;
            case POINT_SMALL_OBJECT:
                place_small_object(g, p);
                break;
            default:
                break;
        }
    }
    load_human_skins(g);
}

}  // namespace korvane
