// World drawing read back from the list: meshes, their transforms and the texture each is drawn
// with.
#include "game/render/world_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/human/human_tables.h"
#include "game/render/build_frame.h"
#include "game/render/resources.h"
#include "render_test_util.h"

namespace korvane {
namespace {

using namespace render_test;

// A mesh as drawn: its id, the world matrix and the texture bound at that moment.
struct DrawnMesh {
    int mesh;
    Matrix world;
    int texture;
};

// Replays the list in order, keeping the latest world matrix and texture, and copies both into an
// entry at each mesh command. Nothing is reset after a mesh, so a mesh with no texture command of
// its own shows the texture left by the one before it. The start value is the list's
// initial_texture, which lets a texture carried over from the last frame be seen.
std::vector<DrawnMesh> drawn_meshes(const DrawList& list) {
    std::vector<DrawnMesh> out;
    Matrix world;
    int texture = list.initial_texture;
    for (int i = 0; i < list.count; i++) {
        const DrawCommand& c = list.commands[i];
        // The command holds the matrix as 16 floats in a row and Matrix holds it as 4x4, row after
        // row, so a plain copy of the bytes is enough as long as both stay row-major floats.
        if (c.op == DRAW_SET_WORLD) std::memcpy(world.m, c.matrix.m, sizeof(world.m));
        if (c.op == DRAW_SET_TEXTURE) texture = c.texture;
        if (c.op == DRAW_MESH) out.push_back({c.mesh.mesh, world, texture});
    }
    return out;
}

// The comparison allows a few units in the last place, not a fixed tolerance. An element near zero
// must therefore match almost exactly, so expected matrices are best built with the same
// operations in the same order as the drawn ones.
void expect_matrix_eq(const Matrix& a, const Matrix& b, const char* what) {
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_FLOAT_EQ(a.m[r][c], b.m[r][c]) << what << " [" << r << "][" << c << "]";
}

// Fills a human slot with a live human and returns a reference into g.humans, so a test can change
// fields before drawing. The x position follows the index: human 0 stands at x 1, human 1 at x 2,
// which tells their meshes apart.
Human& place_human(Game& g, int i, int type, int weapon) {
    Human& h = g.humans[i];
    h.state = HUMAN_READY;
    h.type = static_cast<uint8_t>(type);
    h.pos = {1.0f + static_cast<float>(i), 0.5f, -2.0f};
    // Yaw, body yaw, pitch and kick all differ and none is zero, so a part drawn with the wrong
    // angle fails its comparison.
    h.yaw = 0.3f;
    h.body_yaw = 0.2f;
    h.pitch = -0.1f;
    h.weapon_kick = 0.05f;
    h.anim_frame = -1;
    // The weapon in hand is the one in the current slot, so slot and the index written in weapon
    // must agree.
    h.slot = 1;
    h.weapon[1] = static_cast<uint8_t>(weapon);
    return h;
}

// The body turns with yaw and the legs with body_yaw, both without pitch. The arms and the weapon
// also take pitch plus kick, here -0.1 + 0.05 = -0.05.
TEST(DrawHumans, FourPartsWithTheirTransforms) {
    Fixture f;
    Game& g = *f.g;
    Human& h = place_human(g, 0, 2, WEAPON_MP5);  // skin 1, body mesh 0
    g.skin_slots[1] = 22;
    f.list->begin();
    draw_humans(g, *f.list);
    const auto meshes = drawn_meshes(*f.list);
    // Fatal on purpose: the checks below index up to meshes[3], which would read past the end of a
    // shorter vector.
    ASSERT_EQ(meshes.size(), 4u);
    const WeaponSpec& mp5 = weapon_specs[WEAPON_MP5];

    EXPECT_EQ(meshes[0].mesh, 0);
    EXPECT_EQ(meshes[0].texture, 22);
    expect_matrix_eq(meshes[0].world,
                     mesh_world_matrix(h.pos.x, h.pos.y - 0.02f, h.pos.z, 0, h.yaw + PI_F, 0, 0.9f), "body");
    EXPECT_EQ(meshes[1].mesh, MESH_STANDING_LEGS);
    EXPECT_EQ(meshes[1].texture, 22);
    expect_matrix_eq(meshes[1].world,
                     mesh_world_matrix(h.pos.x, h.pos.y, h.pos.z, 0, h.body_yaw + PI_F, 0, 0.9f), "legs");
    EXPECT_EQ(meshes[2].mesh, 8);  // rifle arms
    EXPECT_EQ(meshes[2].texture, 22);
    expect_matrix_eq(
        meshes[2].world,
        mesh_world_matrix(h.pos.x, h.pos.y + 1.6f, h.pos.z, h.pitch + h.weapon_kick, h.yaw + PI_F, 0, 0.9f),
        "arms");
    EXPECT_EQ(meshes[3].mesh, mp5.weapon_mesh);
    EXPECT_EQ(meshes[3].texture, mp5.weapon_texture);
    Vec3 hand = {0.08f, 0.09f, 0.35f};
    // The hand offset is measured from the shoulder, so it is pitched before the 1.6 is added.
    // Raised first, it would swing about the feet instead. The yaw comes last and leaves the
    // height unchanged.
    rotate_roll_pitch_yaw(hand, 0, h.pitch + h.weapon_kick, 0);
    hand.y += 1.6f;
    rotate_roll_pitch_yaw(hand, 0, 0, h.yaw);
    expect_matrix_eq(meshes[3].world,
                     mesh_world_matrix(h.pos.x + hand.x, h.pos.y + hand.y, h.pos.z + hand.z,
                                       h.pitch + h.weapon_kick, h.yaw + PI_F, 0, 0.75f),
                     "weapon");
}

// The body and legs have their origin near the feet, so the tilt changes their rotation and not
// their position. The arms and the weapon start 1.6 higher, so the tilt has to move their origin
// as well.
TEST(DrawHumans, DeadHumanTiltTurnsEveryPartAboutTheFeet) {
    Fixture f;
    Game& g = *f.g;
    Human& h = place_human(g, 0, 2, WEAPON_M92F);
    h.state = HUMAN_DEAD;
    h.tilt = HALF_PI_F;  // lying on its back
    f.list->begin();
    draw_humans(g, *f.list);
    const auto meshes = drawn_meshes(*f.list);
    ASSERT_EQ(meshes.size(), 4u);
    const float ry = h.yaw + PI_F;
    expect_matrix_eq(meshes[0].world,
                     mesh_world_matrix(h.pos.x, h.pos.y - 0.02f, h.pos.z, h.tilt, ry, 0, 0.9f), "body");
    expect_matrix_eq(meshes[1].world,
                     mesh_world_matrix(h.pos.x, h.pos.y, h.pos.z, h.tilt, h.body_yaw + PI_F, 0, 0.9f),
                     "legs");
    // The shoulder swings down to the ground behind the feet: 1.6 along -forward.
    const Matrix& arms = meshes[2].world;
    // A quarter turn lays the 1.6 of height flat, and the yaw of 0.3 then points it: x is 1 - 1.6
    // * sin(0.3), about 0.53, and z is -2 - 1.6 * cos(0.3), about -3.53. The tolerance absorbs the
    // rounding of the float half pi.
    EXPECT_NEAR(arms.m[3][0], h.pos.x - 1.6f * std::sin(h.yaw), 1e-5);
    EXPECT_NEAR(arms.m[3][1], h.pos.y, 1e-5);
    EXPECT_NEAR(arms.m[3][2], h.pos.z - 1.6f * std::cos(h.yaw), 1e-5);
    // The position is taken from the drawn matrix itself, so this comparison tests just the
    // rotation and the scale. The three checks above are what pin the position.
    expect_matrix_eq(arms,
                     mesh_world_matrix(arms.m[3][0], arms.m[3][1], arms.m[3][2],
                                       h.pitch + h.weapon_kick + h.tilt, ry, 0, 0.9f),
                     "arms");
    // The weapon turns with the same tilt about the feet.
    Vec3 hand = {-0.02f, 0.07f, 0.57f};
    rotate_roll_pitch_yaw(hand, 0, h.pitch + h.weapon_kick, 0);
    hand.y += 1.6f;
    // Same steps as for a standing human, with the tilt added to the second turn. It must come
    // after the lift by 1.6, or the weapon would turn about the shoulder and stay up in the air.
    rotate_roll_pitch_yaw(hand, 0, h.tilt, h.yaw);
    expect_matrix_eq(meshes[3].world,
                     mesh_world_matrix(h.pos.x + hand.x, h.pos.y + hand.y, h.pos.z + hand.z,
                                       h.pitch + h.weapon_kick + h.tilt, ry, 0, 0.7f),
                     "weapon");
    // Lying down: the weapon is at the shoulder's distance behind the feet, no longer above them.
    const float dx = meshes[3].world.m[3][0] - h.pos.x;
    const float dz = meshes[3].world.m[3][2] - h.pos.z;
    // The height of about 1.6 has become distance, which clears 1.5, and the 0.57 the weapon was
    // held forward has become its height, which stays under 0.7.
    EXPECT_GT(std::sqrt(dx * dx + dz * dz), 1.5f);
    EXPECT_LT(meshes[3].world.m[3][1], h.pos.y + 0.7f);
}

TEST(DrawHumans, LegMeshByAnimationFrame) {
    struct Case {
        int frame, mesh;
    };
    // Each row follows mesh = frame + 2, including -1 for a standing human, which gives mesh 1,
    // and the last one tried, 18, which gives 20.
    const Case cases[] = {{-1, 1}, {0, 2}, {5, 7}, {15, 17}, {18, 20}};
    for (const Case& c : cases) {
        // A new fixture for each case, so no texture or command from the previous frame number
        // reaches this list.
        Fixture f;
        Human& h = place_human(*f.g, 0, 2, WEAPON_NONE);
        h.anim_frame = static_cast<int8_t>(c.frame);
        f.list->begin();
        draw_humans(*f.g, *f.list);
        const auto meshes = drawn_meshes(*f.list);
        ASSERT_EQ(meshes.size(), 3u);  // no weapon in hand
        EXPECT_EQ(meshes[1].mesh, c.mesh) << c.frame;
        EXPECT_EQ(meshes[2].mesh, MESH_EMPTY_HANDS);
    }
}

// In first person all four of the player's parts are left out, the weapon too, leaving the 3 of
// the unarmed human. In third person there are 4 + 3 = 7.
TEST(DrawHumans, PlayerBodyOnlyInThirdPerson) {
    for (int first_person : {1, 0}) {
        Fixture f;
        Game& g = *f.g;
        place_human(g, 0, 2, WEAPON_MP5);
        place_human(g, 1, 3, WEAPON_NONE);
        g.player_index = 0;
        g.first_person = first_person;
        f.list->begin();
        draw_humans(g, *f.list);
        const auto meshes = drawn_meshes(*f.list);
        EXPECT_EQ(meshes.size(), first_person == 1 ? 3u : 7u);
        // The other human's body is always there, at its own place.
        const DrawnMesh& other = meshes[first_person == 1 ? 0 : 4];
        // Humans are drawn in index order, so human 1's body comes first when the player is
        // skipped and fifth, at index 4, after the player's four parts. Its x of 2 differs from
        // the player's 1.
        EXPECT_FLOAT_EQ(other.world.m[3][0], g.humans[1].pos.x);
    }
}

TEST(DrawHumans, FreeHumansAreSkippedAndASkinWithoutSlotKeepsTheTextureBefore) {
    Fixture f;
    Game& g = *f.g;
    place_human(g, 0, 2, WEAPON_AK47);  // skin 1 with a slot
    place_human(g, 2, 7, WEAPON_NONE);  // skin 3 without one; human 1 is free
    g.skin_slots[1] = 20;
    // A slot of -1 means that no texture command is issued for this skin, so the human is drawn
    // with whatever was bound last.
    g.skin_slots[3] = -1;
    f.list->begin();
    draw_humans(g, *f.list);
    const auto meshes = drawn_meshes(*f.list);
    ASSERT_EQ(meshes.size(), 7u);
    EXPECT_EQ(meshes[3].texture, weapon_specs[WEAPON_AK47].weapon_texture);
    // Meshes 4 to 6 are the second human's body, legs and arms. The last texture set before them
    // was that of the first human's weapon, not its skin.
    for (int i = 4; i < 7; i++) EXPECT_EQ(meshes[i].texture, weapon_specs[WEAPON_AK47].weapon_texture);
    // One texture command serves the body, legs and arms of the first human, since they share a
    // skin.
    EXPECT_EQ(count_of(trace(*f.list), "tex:20"), 1);
}

TEST(DrawHumans, TextureCarriesOverFromThePreviousFrame) {
    Fixture f;
    Game& g = *f.g;
    place_human(g, 0, 7, WEAPON_NONE);  // skin 3 has no slot
    f.list->begin();
    f.list->set_texture(44);
    // The second begin() starts a new frame and takes over the last texture set in the one before
    // as initial_texture. Without that, a replay could not know what the first mesh is drawn with.
    f.list->begin();
    draw_humans(g, *f.list);
    EXPECT_EQ(f.list->initial_texture, 44);
    EXPECT_EQ(drawn_meshes(*f.list)[0].texture, 44);
}

TEST(DrawGroundWeapons, LyingOnTheSideWithTheWeaponsModel) {
    Fixture f;
    Game& g = *f.g;
    g.ground_weapons[0].weapon = 0;  // free
    g.ground_weapons[3].weapon = WEAPON_PSG1;
    g.ground_weapons[3].pos = {2, 3, 4};
    g.ground_weapons[3].draw_yaw = 1.0f;
    f.list->begin();
    draw_ground_weapons(g, *f.list);
    const auto meshes = drawn_meshes(*f.list);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].mesh, 10);
    EXPECT_EQ(meshes[0].texture, 11);
    // The third angle turns about z: a quarter turn there lays the weapon on its side, while
    // draw_yaw turns it on the ground.
    expect_matrix_eq(meshes[0].world, mesh_world_matrix(2, 3, 4, 0, 1.0f, HALF_PI_F, 0.8f), "psg1");
}

// Points are row vectors, so the leftmost matrix acts first. The angles are passed as x, y, z but
// applied as z, x, y, and the translation comes last so that neither the scale nor the turns
// affect it.
TEST(MeshWorldMatrix, ScaleThenZThenXThenYThenTranslation) {
    const Matrix expected = matrix_multiply(
        matrix_multiply(matrix_multiply(matrix_multiply(matrix_scaling(2, 2, 2), matrix_rotation_z(0.3f)),
                                        matrix_rotation_x(0.2f)),
                        matrix_rotation_y(0.1f)),
        matrix_translation(1, 2, 3));
    expect_matrix_eq(mesh_world_matrix(1, 2, 3, 0.2f, 0.1f, 0.3f, 2), expected, "world");
    // A point on the local z axis ends up turned by the yaw: forward at yaw 0.1.
    const Vec3 p = transform_coord({0, 0, 1}, mesh_world_matrix(0, 0, 0, 0, 0.1f, 0, 1));
    EXPECT_NEAR(p.x, std::sin(0.1f), 1e-6);
    EXPECT_NEAR(p.z, std::cos(0.1f), 1e-6);
}

// A face takes six vertices: the 3 faces of texture 1 fill vertices 0 to 17, texture 4 starts at
// 18, and its 2 faces give a count of 12. Textures with no faces issue no commands, and one world
// matrix serves them all.
TEST(DrawMap, OneDrawPerTextureWithFacesInTextureOrder) {
    Fixture f;
    Game& g = *f.g;
    g.texture_face_counts[1] = 3;
    g.block_vertex_start[1] = 0;
    g.texture_face_counts[4] = 2;
    g.block_vertex_start[4] = 18;
    g.map_generation = 7;
    f.list->begin();
    draw_map(g, *f.list);
    const auto t = trace(*f.list);
    const std::vector<std::string> expected = {"world", "tex:1", "map:1", "tex:4", "map:4"};
    EXPECT_EQ(t, expected);
    const DrawCommand& world = f.list->commands[0];
    EXPECT_FLOAT_EQ(world.matrix.m[0], 0.1f);
    EXPECT_FLOAT_EQ(world.matrix.m[5], 0.1f);
    EXPECT_FLOAT_EQ(world.matrix.m[10], 0.1f);
    EXPECT_FLOAT_EQ(world.matrix.m[15], 1.0f);
    const DrawMapSlot& slot4 = f.list->commands[4].map;
    EXPECT_EQ(slot4.first_vertex, 18);
    EXPECT_EQ(slot4.vertex_count, 12);
    EXPECT_EQ(slot4.generation, 7u);
    // The slot points into the game's own vertex array, not at a copy, so the array must still
    // hold this map when the list is carried out.
    EXPECT_EQ(slot4.vertices, g.block_vertices + 18);
}

// The depth is cleared after the dome is drawn, so a dome of scale 20 around the camera cannot
// hide world geometry farther away than itself.
TEST(DrawSky, DomeAtTheCameraThenOnlyDepthCleared) {
    Fixture f;
    Game& g = *f.g;
    g.cam_pos = {3, 4, 5};
    f.list->begin();
    draw_sky(g, *f.list);
    const std::vector<std::string> expected = {"fog:off", "world", "tex:35", "mesh:26", "3d", "clear:2"};
    EXPECT_EQ(trace(*f.list), expected);
    expect_matrix_eq(drawn_meshes(*f.list)[0].world, mesh_world_matrix(3, 4, 5, 0, 0, 0, 20), "sky");
}

void add_simple_effect(Game& g, int i, Vec3 pos, int texture) {
    Effect& e = g.effects[i];
    e.pos = pos;
    e.lifetime = 10;
    e.size = 0.5f;
    e.texture = static_cast<uint8_t>(texture);
    e.darkness = 55;
    e.opacity = 128;
}

TEST(DrawEffects, FarthestFirstAndEqualDepthsInIndexOrder) {
    Fixture f;
    Game& g = *f.g;
    // The camera looks along +z from the origin: depth is z.
    add_simple_effect(g, 0, {0, 0, 5}, 12);
    add_simple_effect(g, 1, {1, 0, 9}, 12);
    add_simple_effect(g, 2, {-1, 0, 5}, 14);  // same depth as 0
    add_simple_effect(g, 3, {0, 0, 5}, 14);   // same depth as 0
    add_simple_effect(g, 4, {0, 0, -3}, 13);  // behind the camera
    // A copy of effect 1 has the greatest depth, 9, so if free effects were counted it would take
    // order[1] and the next check would fail.
    g.effects[5] = g.effects[1];
    g.effects[5].lifetime = 0;  // free: not drawn
    int order[MAX_EFFECTS];
    effect_draw_order(g, order);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 2);
    EXPECT_EQ(order[3], 3);
    // An effect behind the camera is not dropped: its depth of -3 sorts it last, and it still gets
    // its draw commands below.
    EXPECT_EQ(order[4], 4);

    f.list->begin();
    draw_effects(g, *f.list);
    // The texture is set only when it differs from the last one of this pass.
    const std::vector<std::string> expected = {"tex:12", "world", "effect", "world", "effect",
                                               "tex:14", "world", "effect", "world", "effect",
                                               "tex:13", "world", "effect"};
    EXPECT_EQ(trace(*f.list), expected);
    // Darkness is taken from 255 and the result, 200 or 0xC8, goes into all three colour channels.
    // Opacity goes unchanged into the top byte, 128 being 0x80.
    EXPECT_EQ(f.list->commands[2].effect.color, 0x80C8C8C8u);  // alpha 128, 255 - 55
    EXPECT_EQ(f.list->commands[2].effect.size, 0.5f);
}

// Sorting goes by depth along the line of sight, not by distance. The depths are 2, 10 and 0, so
// effect 2 comes last although it is 30 units away, farther than the others.
TEST(DrawEffects, OrderFollowsTheCameraDirection) {
    Fixture f;
    Game& g = *f.g;
    g.cam_pos = {10, 0, 0};
    g.cam_yaw = HALF_PI_F;  // looking along +x
    add_simple_effect(g, 0, {12, 0, 0}, 12);
    add_simple_effect(g, 1, {20, 0, 1}, 12);
    add_simple_effect(g, 2, {10, 0, 30}, 12);  // far to the side, close in depth
    int order[MAX_EFFECTS];
    effect_draw_order(g, order);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 2);
}

TEST(DrawEffects, SquareFacesTheCamera) {
    Fixture f;
    Game& g = *f.g;
    g.cam_yaw = 0.7f;
    g.cam_pitch = -0.3f;
    add_simple_effect(g, 0, {1, 2, 3}, 12);
    g.effects[0].rotation = 0.4f;
    f.list->begin();
    draw_effects(g, *f.list);
    Matrix world;
    // Command 0 sets the texture, so the world matrix is command 1. It carries no scale, because
    // the size travels in the effect command.
    std::memcpy(world.m, f.list->commands[1].matrix.m, sizeof(world.m));
    const Matrix expected = matrix_multiply(
        matrix_multiply(
            matrix_multiply(matrix_rotation_z(0.4f - 0.0f + PI_F), matrix_rotation_x(-0.3f + PI_F)),
            matrix_rotation_y(0.7f + PI_F)),
        matrix_translation(1, 2, 3));
    expect_matrix_eq(world, expected, "effect");
    // The square's normal (local z) points along the camera's line of sight.
    Vec3 forward = {0, 0, 1};
    rotate_roll_pitch_yaw(forward, 0, -0.3f, 0.7f);
    const Vec3 o = transform_coord({0, 0, 0}, world);
    // Subtracting the transformed origin removes the translation and leaves a pure direction of
    // length 1. Its sign may go either way, hence the absolute value below.
    const Vec3 n = transform_coord({0, 0, 1}, world) - o;
    EXPECT_NEAR(std::fabs(vec3_dot(n, forward)), 1.0f, 1e-5);
}

std::vector<int> mesh_ids(const DrawList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.count; i++)
        if (list.commands[i].op == DRAW_MESH) out.push_back(list.commands[i].mesh.mesh);
    return out;
}

// Bullet 2 is alive and is left out for its team alone, while bullet 3 has an ordinary team and is
// left out because its life is 0. One bullet remains to be drawn.
TEST(DrawBullets, SilentBulletsAreNeverDrawn) {
    Fixture f;
    Game& g = *f.g;
    Bullet& loud = g.bullets[1];
    loud.life = 10;
    loud.team = 2;
    loud.pos = {1, 2, 3};
    loud.yaw = 0.6f;
    loud.pitch = 0.1f;
    Bullet& silent = g.bullets[2];
    silent.life = 10;
    silent.team = BULLET_TEAM_SILENT;
    g.bullets[3].team = 1;  // free: life 0
    f.list->begin();
    draw_bullets(g, *f.list);
    const std::vector<std::string> expected = {"world", "tex:18", "mesh:12"};
    EXPECT_EQ(trace(*f.list), expected);
    Matrix world;
    std::memcpy(world.m, f.list->commands[0].matrix.m, sizeof(world.m));
    const Matrix want = mesh_world_matrix(1, 2, 3, 0.1f, 0.6f + PI_F, 0, 0.1f);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(world.m[r][c], want.m[r][c]);
}

TEST(DrawGrenades, ActiveOnesOnTheirSide) {
    Fixture f;
    Game& g = *f.g;
    g.grenades[2].active = 1;
    g.grenades[2].pos = {4, 5, 6};
    g.grenades[2].draw_yaw = 2.0f;
    f.list->begin();
    draw_grenades(g, *f.list);
    const std::vector<std::string> expected = {"world", "tex:32", "mesh:23"};
    EXPECT_EQ(trace(*f.list), expected);
    // This is the float just below 0.8f. The comparison allows four such steps, so it would not
    // tell the two apart.
    const Matrix want = mesh_world_matrix(4, 5, 6, 0, 2.0f, HALF_PI_F, 0.79999995f);
    // The flat index splits into row and column: element 13 is m[3][1], the y position, here 5.
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(f.list->commands[0].matrix.m[i], want.m[i / 4][i % 4]);
}

// Any hp other than 0 is drawn, so a negative value still counts as present. Type 0 gives texture
// 41 with mesh 37, and type 9 gives texture 52 with mesh 39.
TEST(DrawSmallObjects, IntactAndFlyingWithTheirTypesMeshAndTexture) {
    Fixture f;
    Game& g = *f.g;
    g.small_objects[0].hp = 8;
    g.small_objects[0].type = 0;  // can
    g.small_objects[0].pos = {1, 0, 1};
    g.small_objects[0].rot_x = 0.3f;
    g.small_objects[0].rot_y = 1.2f;
    g.small_objects[1].hp = 0;  // free
    g.small_objects[1].type = 7;
    g.small_objects[2].hp = -10;  // flying after its destruction
    g.small_objects[2].type = 9;
    f.list->begin();
    draw_small_objects(g, *f.list);
    const std::vector<std::string> expected = {"world", "tex:41", "mesh:37", "world", "tex:52", "mesh:39"};
    EXPECT_EQ(trace(*f.list), expected);
    const Matrix want = mesh_world_matrix(1, 0, 1, 0.3f, 1.2f, 0, 0.5f);
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(f.list->commands[0].matrix.m[i], want.m[i / 4][i % 4]);
}

TEST(DrawWorld, MissionDrawsEveryKindInOrder) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_MISSION;
    g.state_counter = 256;
    g.texture_face_counts[0] = 1;
    g.humans[0].state = HUMAN_READY;
    g.humans[0].type = 13;  // unarmed: body 0
    g.humans[0].anim_frame = -1;
    g.bullets[0].life = 5;
    g.grenades[0].active = 1;
    g.ground_weapons[0].weapon = WEAPON_MP5;
    g.small_objects[0].hp = 5;
    g.small_objects[0].type = 8;
    g.effects[0].lifetime = 3;
    g.effects[0].pos = {0, 0, 4};
    step_and_draw(g, *f.list);
    // body, legs, arms; grenade; bullet; ground weapon; small object.
    const std::vector<int> expected = {0, 1, 27, 23, 12, 11, 46};
    // The whole list is compared, so a kind drawn twice, out of order or not expected here, such
    // as the sky mesh, fails as well.
    EXPECT_EQ(mesh_ids(*f.list), expected);
    const auto t = trace(*f.list);
    EXPECT_LT(index_of(t, "map:0"), index_of(t, "mesh:0"));
    // Effects are blended by their alpha, so they have to come after the solid meshes they may
    // cover.
    EXPECT_LT(index_of(t, "mesh:46"), index_of(t, "effect"));
}

// The grenade and the small object are set up just as live as in the mission test, so their
// absence from the list comes from the game state and not from empty slots.
TEST(DrawWorld, OpeningDrawsBulletsButNoGrenadesOrSmallObjects) {
    Fixture f;
    Game& g = *f.g;
    g.game_state = STATE_OPENING;
    g.state_counter = 100;
    g.bullets[0].life = 5;
    g.grenades[0].active = 1;
    g.small_objects[0].hp = 5;
    step_and_draw(g, *f.list);
    const std::vector<int> expected = {MESH_SKY, MESH_BULLET};
    EXPECT_EQ(mesh_ids(*f.list), expected);
}

}  // namespace
}  // namespace korvane
