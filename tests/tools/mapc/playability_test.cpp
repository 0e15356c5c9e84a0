// Playability of the default missions, headless, with the player's human steered by the AI:
// nobody falls out of a map, patrollers reach their path points, every playable mission ends
// with a result, the demos keep fighting behind the menu and the opening's fight is on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "game/ai/ai_state.h"
#include "game/human/human_tables.h"
#include "game/human/humans.h"
#include "game/map/collision.h"
#include "game/mission/briefing.h"
#include "game/mission/game_files.h"
#include "game/mission/message_table.h"
#include "game/mission/mission_setup.h"
#include "game/mission/mission_tables.h"
#include "game/render/camera.h"
#include "game/render/draw_list.h"
#include "game/shell/frame.h"
#include "game/shell/game.h"
#include "game/shell/game_states.h"
#include "game/shell/input_record.h"
#include "game/shell/null_platform.h"
#include "tools/mapc/mapc.h"

namespace korvane::mapc {
namespace {

const std::string& game_dir() {
    static const std::string dir = [] {
        // One folder per test: ctest runs the tests of this file in parallel processes.
        const std::string d = std::string(KORVANE_MAPC_TEST_OUT) + "/play-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(d);
        EXPECT_EQ(command_build(KORVANE_CONTENT_DIR, d), 0);
        return d;
    }();
    return dir;
}

struct MissionRun {
    std::unique_ptr<Game> game = std::make_unique<Game>();
    std::unique_ptr<DrawList> list = std::make_unique<DrawList>();
    NullPlatform platform;
    Game& g = *game;

    // As the menu starts a mission: its briefing (for the sky), then the set-up.
    void start(int row, uint32_t seed) {
        g.platform = &platform;
        std::snprintf(g.game_dir, sizeof g.game_dir, "%s", game_dir().c_str());
        g.rng.seed(seed);
        clear_messages(g);
        g.mission_index = row;
        g.sky_number = 0;
        if (row < PLAYABLE_MISSION_COUNT) start_briefing(g);
        start_mission(g);
        g.autoplay = 1;
        g.running = 1;
    }
};

struct Watch {
    int fell = 0;
    std::string fell_what;
    bool reached[20] = {};
    bool patrolled[20] = {};  // stayed in AI_PATROL for the whole watch
    float first_point[20][2] = {};
    uint8_t start_point[20] = {};
    int start_mode[20] = {};

    void begin(const Game& g) {
        for (int i = 0; i < 20; ++i) {
            const Human& h = g.humans[i];
            patrolled[i] = h.state != HUMAN_FREE && i != g.player_index;
            start_point[i] = h.ai_point;
            start_mode[i] = -1;
            if (h.ai_point < g.point_count) {
                const Point& p = g.points[h.ai_point];
                first_point[i][0] = p.pos.x;
                first_point[i][1] = p.pos.z;
                start_mode[i] = p.point_type == POINT_PATH ? p.param1 : -1;
            }
        }
    }
    void frame(const Game& g, int row, long frame) {
        for (int i = 0; i < 20; ++i) {
            const Human& h = g.humans[i];
            if (h.state == HUMAN_FREE) continue;
            if (h.pos.y < -5.0f && fell == 0) {
                fell = 1;
                fell_what = "mission " + std::to_string(row) + ": human " + std::to_string(i) +
                            " fell to y " + std::to_string(h.pos.y) + " at frame " + std::to_string(frame);
            }
            if (g.ai_mode[i] != AI_PATROL || h.state == HUMAN_DYING || h.state == HUMAN_DEAD)
                patrolled[i] = false;
            const float dx = h.pos.x - first_point[i][0], dz = h.pos.z - first_point[i][1];
            if (std::sqrt(dx * dx + dz * dz) < 0.6f || h.ai_point != start_point[i]) reached[i] = true;
        }
    }
};

// Every playable mission, three seeds: nobody falls out, and a result comes.
TEST(Playability, EveryPlayableMissionEndsWithAResultAndNobodyFallsOut) {
    int wins = 0, losses = 0;
    for (int row = 1; row < PLAYABLE_MISSION_COUNT; ++row) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            MissionRun r;
            r.start(row, seed);
            ASSERT_EQ(r.platform.error_count, 0) << "mission " << row;
            Watch w;
            w.begin(r.g);
            long frame = 0, result_frame = -1;
            int result = 0;
            for (; frame < 20000 && result == 0; ++frame) {
                frame_step(r.g, InputRecord{}, *r.list);
                w.frame(r.g, row, frame);
                if (r.g.game_state == STATE_MISSION &&
                    (r.g.mission_result == RESULT_SUCCESS || r.g.mission_result == RESULT_FAILURE)) {
                    result = r.g.mission_result;
                    result_frame = frame + 1;
                }
            }
            EXPECT_EQ(w.fell, 0) << w.fell_what;
            EXPECT_NE(result, 0) << "mission " << row << " seed " << seed
                                 << ": no result in 20000 frames; the player stands at ("
                                 << r.g.humans[r.g.player_index].pos.x << ", "
                                 << r.g.humans[r.g.player_index].pos.y << ", "
                                 << r.g.humans[r.g.player_index].pos.z << ") heading for point "
                                 << static_cast<int>(r.g.humans[r.g.player_index].ai_point);
            std::printf("mission %2d seed %u: %s at frame %ld\n", row, seed,
                        result == RESULT_SUCCESS   ? "won"
                        : result == RESULT_FAILURE ? "lost"
                                                   : "none",
                        result_frame);
            (result == RESULT_SUCCESS ? wins : losses) += result != 0 ? 1 : 0;
        }
    }
    std::printf("%d won, %d lost\n", wins, losses);
}

// A player who has just clicked through a briefing stands still while looking around: the start
// must be in cover. For 15 s no enemy that can hurt (armed, a zombie or a robot) comes within
// sighting distance (the furthest an alerted human looks: 50 m) with a clear line between the
// two heads, and the idle player is still alive at the end, the mission not lost. The training range is left
// out of the sighting rule: its dummies are unarmed.

TEST(Playability, AnIdlePlayerStartsInCoverAndLivesFifteenSeconds) {
    constexpr int IDLE_FRAMES = 450;
    constexpr float SIGHT = 50.0f;
    constexpr float EYE = 1.9f;
    for (int row = 0; row < PLAYABLE_MISSION_COUNT; ++row) {
        int earliest_death = -1, earliest_sighting = -1;
        std::string first_fault;
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            MissionRun r;
            r.start(row, seed);
            r.g.autoplay = 0;
            Game& g = r.g;
            ASSERT_GE(g.player_index, 0) << "mission " << row;
            const int p = g.player_index;
            int died = -1, sighted = -1, sighted_by = -1;
            for (int frame = 0; frame < IDLE_FRAMES && died < 0; ++frame) {
                const Human& me = g.humans[p];
                for (int i = 0; i < MAX_HUMANS && sighted < 0; ++i) {
                    const Human& h = g.humans[i];
                    if (i == p || h.state == HUMAN_FREE || h.state == HUMAN_DEAD || h.state == HUMAN_DYING)
                        continue;
                    if (h.team == me.team || h.type >= HUMAN_TYPE_COUNT) continue;
                    const HumanType& t = human_types[h.type];
                    if (t.weapon0 == WEAPON_NONE && t.weapon1 == WEAPON_NONE && t.kind == KIND_NORMAL &&
                        h.weapon[0] == WEAPON_NONE && h.weapon[1] == WEAPON_NONE)
                        continue;
                    const float dx = h.pos.x - me.pos.x, dz = h.pos.z - me.pos.z;
                    if (dx * dx + dz * dz >= SIGHT * SIGHT) continue;
                    const Vec3 a = {h.pos.x, h.pos.y + EYE, h.pos.z},
                               b = {me.pos.x, me.pos.y + EYE, me.pos.z};
                    if (segment_hits_blocks(g, a, b, nullptr) == -1) {
                        sighted = frame;
                        sighted_by = i;
                    }
                }
                frame_step(g, InputRecord{}, *r.list);
                // A defended human or a hostage lost counts as much as the player's own death.
                if (g.mission_result == RESULT_FAILURE || g.game_state != STATE_MISSION ||
                    !human_alive(g.humans[p]))
                    died = frame + 1;
            }
            if (died >= 0 && (earliest_death < 0 || died < earliest_death)) earliest_death = died;
            if (sighted >= 0 && (earliest_sighting < 0 || sighted < earliest_sighting))
                earliest_sighting = sighted;
            std::string fault;
            if (died >= 0)
                fault = "the idle player died or lost the mission at frame " + std::to_string(died);
            if (sighted >= 0 && row != 0)
                fault += (fault.empty() ? "" : "; ") + std::string("human ") + std::to_string(sighted_by) +
                         " (type " + std::to_string(int{g.humans[sighted_by].type}) +
                         ") saw the player's start at frame " + std::to_string(sighted);
            EXPECT_TRUE(fault.empty()) << "mission " << row << " seed " << seed << ": " << fault;
            if (first_fault.empty() && !fault.empty())
                first_fault = "seed " + std::to_string(seed) + ": " + fault;
        }
        std::printf("mission %2d: idle player %s, first enemy in sight at frame %d%s%s\n", row,
                    earliest_death < 0 ? "alive at frame 450"
                                       : ("lost at frame " + std::to_string(earliest_death)).c_str(),
                    earliest_sighting, first_fault.empty() ? "" : "; ", first_fault.c_str());
    }
}

// The first view looks into the map, not at a wall: of the first frame's centre third (a third
// of the width and of the height), the share covered by an upright block face nearer than 3 m,
// found by casting a grid of rays from the camera through it against the map's blocks (a human
// starts looking 30 degrees down, so the floor fills the lower part of it and does not count). A player who
// has just clicked through a briefing must see where to go without turning first.
struct FirstView {
    float near_share = 0.0f;  // of the centre third's rays, those meeting a face within NEAR
    float nearest = 0.0f;     // the nearest upright face met by any of its rays, in metres
};

// The nearest block face a ray from o along d (a unit vector) meets within `far`: each block is
// convex, the space behind all six of its face planes, so the ray enters it at the latest of its
// entering planes if that comes before the earliest leaving one. Gives the distance and whether
// that face stands upright (a wall or the side of something, not a floor or a ceiling); false when
// nothing is met.
bool nearest_face(const Game& g, const Vec3& o, const Vec3& d, float far, float& distance, bool& upright) {
    distance = far;
    bool met = false;
    for (int i = 0; i < MAX_BLOCKS; ++i) {
        if (g.blocks[i].in_use == 0) continue;
        float enter = 0.0f, leave = far;
        int enter_face = -1;
        bool missed = false;
        for (int f = 0; f < 6 && !missed; ++f) {
            const Vec3& n = g.face_normals[i][f];
            const Vec3& c = g.face_centres[i][f];
            const float towards = d.x * n.x + d.y * n.y + d.z * n.z;
            const float gap =
                (c.x - o.x) * n.x + (c.y - o.y) * n.y + (c.z - o.z) * n.z;  // > 0: o is behind the plane
            if (towards == 0.0f) {
                missed = gap < 0.0f;
            } else if (towards < 0.0f) {
                const float t = gap / towards;
                if (t > enter) {
                    enter = t;
                    enter_face = f;
                }
            } else {
                leave = std::fmin(leave, gap / towards);
            }
            missed = missed || enter > leave;
        }
        if (missed || enter_face < 0 || enter >= distance) continue;
        distance = enter;
        upright = std::fabs(g.face_normals[i][enter_face].y) < 0.5f;
        met = true;
    }
    return met;
}

FirstView first_view(const Game& g) {
    constexpr int GRID = 15;
    constexpr float NEAR = 3.0f;
    constexpr float FAR = 80.0f;  // the projection's far plane
    const float tan_y = std::tan(view_angle(g) * 0.5f), tan_x = tan_y * 4.0f / 3.0f;
    FirstView v;
    v.nearest = FAR;
    int near = 0;
    for (int row = 0; row < GRID; ++row)
        for (int col = 0; col < GRID; ++col) {
            // Cell centres spanning -1/3 .. 1/3 of the screen both ways.
            const float sx = ((static_cast<float>(col) + 0.5f) / GRID * 2.0f - 1.0f) / 3.0f;
            const float sy = ((static_cast<float>(row) + 0.5f) / GRID * 2.0f - 1.0f) / 3.0f;
            Vec3 d = {sx * tan_x, sy * tan_y, 1.0f};
            vec3_normalize(d);
            rotate_roll_pitch_yaw(d, g.cam_roll, g.cam_pitch, g.cam_yaw);
            float distance = FAR;
            bool upright = false;
            if (!nearest_face(g, g.cam_pos, d, FAR, distance, upright) || !upright) continue;
            v.nearest = std::fmin(v.nearest, distance);
            if (distance < NEAR) ++near;
        }
    v.near_share = static_cast<float>(near) / (GRID * GRID);
    return v;
}

// The measure itself, on the station's south platform: 2 m from the west end wall and looking at
// it, the whole centre third is wall; turned east down the platform, none of it is, though the
// floor fills its lower part from 2 m on and the first pillar stands 5.4 m ahead.
TEST(Playability, TheFirstViewMeasureSeesAWallButNotTheFloor) {
    MissionRun r;
    r.start(7, 1);
    r.g.autoplay = 0;
    frame_step(r.g, InputRecord{}, *r.list);
    Game& g = r.g;
    g.cam_pos = {-28.0f, 1.9f, -9.0f};
    g.cam_pitch = -0.5235987f;
    g.cam_roll = 0.0f;
    g.cam_yaw = -90.0f * DEG_TO_RAD;
    const FirstView wall = first_view(g);
    EXPECT_GE(wall.near_share, 0.95f);
    EXPECT_GT(wall.nearest, 2.0f);  // the rays slant: the nearest is the least pitched one
    EXPECT_LT(wall.nearest, 2.15f);
    g.cam_yaw = 90.0f * DEG_TO_RAD;
    const FirstView open = first_view(g);
    EXPECT_EQ(open.near_share, 0.0f);
    EXPECT_GT(open.nearest, 5.0f);  // the first pillar
}

TEST(Playability, TheFirstViewLooksIntoTheMapNotAtAWall) {
    constexpr float MOST_NEAR_SHARE = 0.1f;
    for (int row = 0; row < PLAYABLE_MISSION_COUNT; ++row) {
        MissionRun r;
        r.start(row, 1);
        r.g.autoplay = 0;
        frame_step(r.g, InputRecord{}, *r.list);  // the first frame drawn places the camera
        ASSERT_EQ(r.g.game_state, STATE_MISSION) << "mission " << row;
        const FirstView v = first_view(r.g);
        std::printf(
            "mission %2d: %3.0f%% of the first view's centre third nearer than 3 m, nearest face %.1f m\n",
            row, 100.0 * static_cast<double>(v.near_share), static_cast<double>(v.nearest));
        EXPECT_LE(v.near_share, MOST_NEAR_SHARE)
            << "mission " << row << ": the first view looks at a wall (" << 100.0f * v.near_share
            << "% of its centre third nearer than 3 m); turn the start toward the open map";
    }
}

// Humans left alone on their patrol reach the first point of their path.
TEST(Playability, PatrollersReachTheirPathPoints) {
    int checked = 0;
    for (int row = 0; row < MISSION_COUNT; ++row) {
        MissionRun r;
        r.start(row, 5);
        Watch w;
        w.begin(r.g);
        for (long frame = 0; frame < 900 && r.g.game_state == STATE_MISSION; ++frame) {
            frame_step(r.g, InputRecord{}, *r.list);
            w.frame(r.g, row, frame);
        }
        EXPECT_EQ(w.fell, 0) << w.fell_what;
        for (int i = 0; i < 20; ++i) {
            if (!w.patrolled[i] || (w.start_mode[i] != PATH_WALK && w.start_mode[i] != PATH_RUN &&
                                    w.start_mode[i] != PATH_GUARD))
                continue;
            ++checked;
            EXPECT_TRUE(w.reached[i])
                << "mission " << row << ": human " << i << " never reached its path point ("
                << w.first_point[i][0] << ", " << w.first_point[i][1] << "), it stands at ("
                << r.g.humans[i].pos.x << ", " << r.g.humans[i].pos.z << ")";
        }
    }
    std::printf("%d patrollers checked\n", checked);
    EXPECT_GT(checked, 50);
}

// No stair holds a human at its foot: left alone before it and sent up it, walking or running,
// head on from its middle or near a side, or from there 15 degrees in, a human gets a metre above
// the floor it started on (or to the top of a lower stair) within 15 s. Only the humans' own frame
// runs (no AI, no objectives), on a mission of that map so that its body probes are the ones the
// map is played with. The start is a metre before the stair's low end, or nearer where a wall
// stands there, with the feet right on the floor as a mission places them (a human that has
// dropped onto a floor stands a little above it).
TEST(Playability, NoStairHoldsHumansAtItsFoot) {
    int climbs = 0;
    for (int map = 1; map <= 12; ++map) {
        const std::string dir = "./data/map" + std::to_string(map) + "/";
        int row = -1;
        for (int m = 0; m < MISSION_COUNT && row < 0; ++m)
            if (dir == missions[m].map_dir) row = m;
        ASSERT_GE(row, 0) << dir;
        Json src;
        Report report;
        ASSERT_TRUE(read_json(std::string(KORVANE_CONTENT_DIR) + "/map" + std::to_string(map) + "/map.json",
                              src, report));
        for (const Json& e : src["blocks"]) {
            if (!e.contains("stairs")) continue;
            float box[6];
            for (int k = 0; k < 6; ++k) box[k] = e["stairs"][k].get<float>() * 0.1f;
            const std::string up = e["up"].get<std::string>();
            // The way up as (x, z), the low end's middle and the half-width across it.
            const bool along_x = up == "east" || up == "west";
            const float ux = up == "east" ? 1.0f : up == "west" ? -1.0f : 0.0f;
            const float uz = up == "north" ? 1.0f : up == "south" ? -1.0f : 0.0f;
            const float foot_x = along_x ? (ux > 0 ? box[0] : box[3]) : 0.5f * (box[0] + box[3]);
            const float foot_z = along_x ? 0.5f * (box[2] + box[5]) : (uz > 0 ? box[2] : box[5]);
            const float half = along_x ? 0.5f * (box[5] - box[2]) : 0.5f * (box[3] - box[0]);
            const float top = box[4];
            // Head on from the middle and from near a side, and from there 15 degrees in toward the middle.
            const struct { float across, turn; } ways[] = {{0.0f, 0.0f}, {0.6f, 0.0f}, {0.6f, 15.0f}};
            for (const auto& way : ways) {
                {
                    const float across = way.across;
                    for (const uint16_t how : {uint16_t{IN_WALK}, uint16_t{IN_MOVE_FORWARD}}) {
                        MissionRun r;
                        r.start(row, 1);
                        Game& g = r.g;
                        for (int i = 0; i < MAX_HUMANS; ++i)
                            if (i != g.player_index) g.humans[i].state = HUMAN_FREE;
                        Human& h = g.humans[g.player_index];
                        const float side = across * half;
                        // The way from the start to the low end must be clear at knee height.
                        const Vec3 foot{foot_x + (along_x ? 0.0f : side), box[1] + 1.0f,
                                        foot_z + (along_x ? side : 0.0f)};
                        float back = 1.0f;
                        Vec3 at = foot;
                        for (; back > 0.05f; back -= 0.2f) {
                            at = {foot.x - ux * back, foot.y, foot.z - uz * back};
                            if (point_in_blocks(g, at.x, at.y, at.z) == 0 &&
                                segment_hits_blocks(g, at, foot, nullptr) < 0)
                                break;
                        }
                        // Standing right on the floor, as a mission places its humans: the top of
                        // the floor found by halving between a point in it and one over it.
                        float over = box[1] + 0.5f, in = box[1] - 1.0f;
                        for (int k = 0; k < 40; ++k) {
                            const float mid = 0.5f * (over + in);
                            (point_in_blocks(g, at.x, mid, at.z) != 0 ? in : over) = mid;
                        }
                        h.pos = {at.x, over, at.z};
                        h.vel_x = h.vel_z = h.vel_y = 0.0f;
                        // 0 looks north (+z), 90 east; the turn goes toward the middle, against `side`.
                        const float ahead = angle_of(ux, uz);
                        const float inward =
                            along_x ? ux : -uz;  // the sign of a turn that moves toward -side
                        const float turn = way.turn * (inward >= 0.0f ? 1.0f : -1.0f);
                        const float heading = ahead + turn * DEG_TO_RAD;
                        float floor = 0.0f, highest = -INFINITY;
                        for (int frame = 0; frame < 480; ++frame) {
                            if (frame == 30) floor = h.pos.y;
                            h.yaw = heading;
                            h.input = frame < 30 ? 0 : how;
                            update_humans(g);
                            if (frame >= 30) highest = std::fmax(highest, h.pos.y);
                        }
                        ++climbs;
                        EXPECT_GE(highest, std::fmin(top - 0.05f, floor + 1.0f))
                            << "map" << map << " " << e["name"].get<std::string>() << ", "
                            << (how == IN_WALK ? "walking" : "running") << " " << way.turn << " degrees in, "
                            << across << " of the way to a side, from " << back
                            << " m before it: held at height " << highest << " from " << floor
                            << ", its top at " << top << "; it stands at (" << h.pos.x << ", " << h.pos.y
                            << ", " << h.pos.z << ")";
                    }
                }
            }
        }
    }
    std::printf("%d climbs\n", climbs);
    EXPECT_GE(climbs, 13 * 6);
}

// Behind the menu only the AI and the humans run: the demos' two sides must find each other
// and go on fighting, and the human the menu camera follows must be there.
TEST(Playability, DemosKeepFightingBehindTheMenu) {
    for (int row = FIRST_DEMO_MISSION; row < FIRST_DEMO_MISSION + DEMO_MISSION_COUNT; ++row) {
        MissionRun r;
        r.start(row, 3);
        Game& g = r.g;
        g.menu_human = g.player_index;
        g.player_index = -1;
        g.demo_mission = row;
        g.game_state = STATE_MENU;
        g.autoplay = 0;
        ASSERT_GE(g.menu_human, 0);
        int fighting_frames = 0;
        const int frames = 1500;
        for (int frame = 0; frame < frames; ++frame) {
            frame_step(g, InputRecord{}, *r.list);
            ASSERT_EQ(g.game_state, STATE_MENU);
            bool side[256] = {};
            int sides = 0;
            for (int i = 0; i < 20; ++i)
                if (g.humans[i].state != HUMAN_FREE &&
                    (g.ai_mode[i] == AI_CLOSE_COMBAT || g.ai_mode[i] == AI_FAR_COMBAT) &&
                    !side[g.humans[i].team]) {
                    side[g.humans[i].team] = true;
                    ++sides;
                }
            if (sides >= 2 && frame >= 300) ++fighting_frames;
        }
        const Human& followed = g.humans[g.menu_human];
        EXPECT_NE(followed.state, HUMAN_FREE);
        std::printf("demo %d: both sides fighting in %d of %d frames after the first 300\n", row,
                    fighting_frames, frames - 300);
        EXPECT_GT(fighting_frames, (frames - 300) / 3) << "demo " << row;
    }
}

// The opening's fight is staged in front of its camera and starts within its 550 frames.
TEST(Playability, TheOpeningFightStartsInFrontOfTheCamera) {
    auto game = std::make_unique<Game>();
    auto list = std::make_unique<DrawList>();
    NullPlatform platform;
    Game& g = *game;
    g.platform = &platform;
    std::snprintf(g.game_dir, sizeof g.game_dir, "%s", game_dir().c_str());
    start_opening(g, 9);
    int first_fight = -1, shots_down = 0;
    for (int frame = 0; frame < OPENING_LENGTH - 1; ++frame) {
        frame_step(g, InputRecord{}, *list);
        ASSERT_EQ(g.game_state, STATE_OPENING);
        for (int i = 0; i < 20 && first_fight < 0; ++i)
            if (g.humans[i].state != HUMAN_FREE &&
                (g.ai_mode[i] == AI_CLOSE_COMBAT || g.ai_mode[i] == AI_FAR_COMBAT))
                first_fight = frame;
    }
    for (const Human& h : g.humans)
        if (h.state == HUMAN_DEAD || h.state == HUMAN_DYING) ++shots_down;
    std::printf("opening: first fight at frame %d, %d down by frame 549\n", first_fight, shots_down);
    EXPECT_GE(first_fight, 0);
    EXPECT_LT(first_fight, 200);
    EXPECT_GT(shots_down, 0);
}

}  // namespace
}  // namespace korvane::mapc
