/*
 * Folds the world into one 64-bit number by feeding its fields, in a fixed order, through a single
 * running Hash. The order is part of the result: moving, adding or dropping a field changes every
 * checksum, so only runs hashed by the same list can be compared. Table slots are mostly hashed
 * whether in use or not, so leftovers in a free slot count as well.
 */
#include "game/shell/world_checksum.h"

#include <bit>

#include "game/shell/game.h"

namespace korvane {

namespace {

// The running state is value_ alone; everything wider than a byte is broken down to byte().
class Hash {
   public:
    // The exclusive or comes before the multiplication, which wraps at 64 bits by design; swapping
    // the two gives a different hash.
    void byte(uint8_t b) {
        value_ ^= b;
        value_ *= 0x100000001B3ull;
    }
    void u32(uint32_t v) {
        // Low byte first, by shifting instead of reading memory, so the byte order of the machine
        // does not matter: 0x01020304 is fed as 04, 03, 02, 01.
        for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i(int v) { u32(static_cast<uint32_t>(v)); }
    // Comparing bits means 0.0 and -0.0 give different checksums although they are equal as
    // floats.
    void f(float v) { u32(std::bit_cast<uint32_t>(v)); }
    void v3(const Vec3& v) {
        f(v.x);
        f(v.y);
        f(v.z);
    }
    uint64_t value() const { return value_; }

   private:
    uint64_t value_ = 0xCBF29CE484222325ull;
};

// Every field of these records is hashed below. A field added to one changes its size and stops
// the build here: hash it too, then set the new size.
static_assert(sizeof(Human) == 80, "hash_human lists every field of Human");
static_assert(sizeof(Point) == 20, "world_checksum lists every field of Point");
static_assert(sizeof(Bullet) == 28, "world_checksum lists every field of Bullet");
static_assert(sizeof(Grenade) == 32, "world_checksum lists every field of Grenade");
static_assert(sizeof(GroundWeapon) == 32, "world_checksum lists every field of GroundWeapon");
static_assert(sizeof(SmallObject) == 28, "world_checksum lists every field of SmallObject");
static_assert(sizeof(Effect) == 52, "world_checksum lists every field of Effect");
static_assert(sizeof(SoundEvent) == 20, "world_checksum lists every field of SoundEvent");
// Of a message its age, place and text; its glyph size and colour change only the drawing.
static_assert(sizeof(ScreenMessage) == 88, "world_checksum's choice of ScreenMessage fields");

void hash_human(Hash& h, const Human& m) {
    h.v3(m.pos);
    for (float v : {m.yaw, m.tilt, m.pitch, m.weapon_kick, m.body_yaw, m.vel_y, m.vel_x, m.vel_z, m.yaw_speed,
                    m.pitch_speed}) {
        h.f(v);
    }
    // The int{} around each field brings the narrower types to one type, which the braced list
    // needs, and refuses any conversion that could lose a value.
    for (int v :
         {int{m.anim_frame},  int{m.anim_step},   int{m.move_mode}, int{m.state},     int{m.state_time},
          int{m.type},        int{m.team},        int{m.hp},        int{m.slot},      int{m.fire_wait},
          int{m.shot_spread}, int{m.move_spread}, int{m.weapon[0]}, int{m.weapon[1]}, int{m.rounds[0]},
          int{m.rounds[1]},   int{m.spare[0]},    int{m.spare[1]},  int{m.input},     int{m.ai_level},
          int{m.ai_point},    int{m.hit_from}}) {
        h.i(v);
    }
}

}  // namespace

uint64_t world_checksum(const Game& g) {
    Hash h;
    // The shell's running and autoplay are not in this list, so runs that differ only in those
    // still agree.
    for (int v : {g.game_state, g.state_counter, g.menu_fade, g.menu_human, g.frame_count, g.mission_index,
                  g.demo_mission, g.mission_result, g.sky_number, g.zoomed, g.first_person, g.hud_mode,
                  g.player_index, g.point_count, int{g.mouse_dx}, int{g.mouse_dy}}) {
        h.i(v);
    }
    h.f(g.mouse_scale);
    h.v3(g.cam_pos);
    h.f(g.cam_yaw);
    h.f(g.cam_pitch);
    h.f(g.cam_roll);
    h.f(g.cam_yaw_offset);
    h.f(g.cam_pitch_offset);
    // The generator's state makes runs differ as soon as one has drawn more numbers than the
    // other, even while their worlds still look alike.
    h.u32(g.rng.state);

    for (const Human& m : g.humans) hash_human(h, m);
    // Only the rows in use count, capped at the table's size; what lies beyond point_count is
    // ignored. The count itself was hashed above.
    for (int i = 0; i < g.point_count && i < MAX_POINTS; ++i) {
        const Point& p = g.points[i];
        h.v3(p.pos);
        h.f(p.angle);
        for (int v : {int{p.point_type}, int{p.param1}, int{p.param2}, int{p.point_id}}) h.i(v);
    }
    for (int c : g.objective_chains) h.i(c);
    // Free slots go in too, so a spent bullet's last position and power still count until the slot
    // is taken again.
    for (const Bullet& b : g.bullets) {
        h.v3(b.pos);
        h.f(b.yaw);
        h.f(b.pitch);
        for (int v : {int{b.steps}, int{b.life}, int{b.power}, int{b.pierce}, int{b.last_hit}, int{b.team}})
            h.i(v);
    }
    for (const Grenade& n : g.grenades) {
        h.v3(n.pos);
        h.v3(n.vel);
        h.f(n.draw_yaw);
        h.i(n.active);
        h.i(n.fuse);
    }
    for (const GroundWeapon& w : g.ground_weapons) {
        h.v3(w.pos);
        h.f(w.draw_yaw);
        h.v3(w.vel);
        for (int v : {int{w.weapon}, int{w.rounds}, int{w.spare}, int{w.falling}}) h.i(v);
    }
    for (const SmallObject& o : g.small_objects) {
        h.v3(o.pos);
        h.f(o.rot_x);
        h.f(o.rot_y);
        for (int v : {int{o.vel[0]}, int{o.vel[1]}, int{o.vel[2]}, int{o.spin_x}, int{o.spin_y}, int{o.hp},
                      int{o.type}}) {
            h.i(v);
        }
    }
    for (const Effect& e : g.effects) {
        h.v3(e.pos);
        h.f(e.rotation);
        h.f(e.size);
        h.v3(e.vel);
        h.f(e.accel_y);
        h.f(e.spin);
        h.f(e.growth);
        for (int v : {int{e.darkness}, int{e.opacity}, int{e.darkness_change}, int{e.opacity_change},
                      int{e.lifetime}, int{e.texture}}) {
            h.i(v);
        }
    }
    for (const SoundEvent& s : g.sound_events) {
        h.v3(s.pos);
        h.f(s.radius);
        h.i(s.team_tag);
    }
    for (const ScreenMessage& m : g.screen_messages) {
        h.i(m.age);
        // For a message of age -1 only the age is hashed, so its leftover place and text cannot
        // set two runs apart.
        if (m.age == -1) continue;
        h.f(m.x);
        h.f(m.y);
        for (const char* c = m.text; *c != '\0' && c < m.text + MESSAGE_TEXT_SIZE; ++c)
            h.byte(static_cast<uint8_t>(*c));
    }
    return h.value();
}

}  // namespace korvane
