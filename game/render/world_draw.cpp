/*
 * Turns the game's map, people, projectiles, objects and effects into draw list calls. Solid
 * models share one path: a position, angles and a scale become a world matrix, then a texture and
 * a mesh are chosen. The texture stays set between calls, which the parts of a human rely on, so
 * the order of those calls matters. Effects take a separate path: they are sorted by depth from
 * the camera and drawn as quads turned towards it. Unused records are skipped in each loop, and
 * nothing in the game is changed.
 */
#include "game/render/world_draw.h"

#include <cfloat>

#include "game/human/held_weapon.h"
#include "game/human/human_tables.h"
#include "game/math/vec3.h"
#include "game/render/draw_list.h"
#include "game/render/resources.h"
#include "game/shell/game.h"

namespace korvane {

namespace {

void draw_mesh_id(DrawList& list, int mesh) {
    // An id outside the table names no mesh: it draws nothing, as a mesh that did not load.
    if (mesh >= 0 && mesh < MESH_COUNT) list.draw_mesh(mesh);
}

}  // namespace

// Composes scale, then the turns about z, x and y, then the move. Scaling comes first and
// translation last so that neither the scale nor the turns affect the position in the world.
Matrix mesh_world_matrix(float x, float y, float z, float rx, float ry, float rz, float scale) {
    Matrix m = matrix_scaling(scale, scale, scale);
    m = matrix_multiply(m, matrix_rotation_z(rz));
    m = matrix_multiply(m, matrix_rotation_x(rx));
    m = matrix_multiply(m, matrix_rotation_y(ry));
    return matrix_multiply(m, matrix_translation(x, y, z));
}

void draw_mesh(DrawList& list, float x, float y, float z, float rx, float ry, float rz, float scale, int slot,
               int mesh) {
    list.set_world(to_draw(mesh_world_matrix(x, y, z, rx, ry, rz, scale)));
    list.set_texture(slot);
    draw_mesh_id(list, mesh);
}

// Draws with the texture set by an earlier call, so several meshes can share one skin. A draw_mesh
// call in between would replace that texture.
void draw_mesh_keep_texture(DrawList& list, float x, float y, float z, float rx, float ry, float rz,
                            float scale, int mesh) {
    list.set_world(to_draw(mesh_world_matrix(x, y, z, rx, ry, rz, scale)));
    draw_mesh_id(list, mesh);
}

void draw_map(const Game& g, DrawList& list) {
    // Map vertices are stored at ten times world scale, so this matrix serves the whole map and is
    // set once, before the loop.
    list.set_world(to_draw(matrix_scaling(0.1f, 0.1f, 0.1f)));
    for (int s = 0; s < BLOCK_TEXTURE_COUNT; s++) {
        const int faces = g.texture_face_counts[s];
        if (faces <= 0) continue;  // no vertex buffer for this texture
        const int first = g.block_vertex_start[s];
        // Each face takes six vertices, two triangles: 10 faces make a run of 60 starting at
        // first.
        const int count = faces * 6;
        // Skips a run that would leave the vertex array. Comparing count with the space left
        // avoids adding first and count, and the earlier tests on first keep that subtraction from
        // going negative.
        if (first < 0 || first > MAX_BLOCK_VERTICES || count > MAX_BLOCK_VERTICES - first) continue;
        list.set_texture(TEX_BLOCK_FIRST + s);
        list.draw_map_slot(s, g, first, count);
    }
}

// The sky mesh is centred on the camera, so it never gets nearer as the camera moves. Depth is
// cleared afterwards so that the world covers it at any distance, which means the sky has to be
// drawn first. Fog is left off for the caller to restore.
void draw_sky(const Game& g, DrawList& list) {
    list.begin_sky();
    list.set_fog_enable(false);
    draw_mesh(list, g.cam_pos.x, g.cam_pos.y, g.cam_pos.z, 0.0f, 0.0f, 0.0f, 20.0f, TEX_SKY, MESH_SKY);
    list.set_vertex_format(VERTEX_3D);
    list.clear(CLEAR_ZBUFFER, 0, 1.0f);
    list.end_sky();
}

// Body, legs and arms use the skin texture, and the weapon comes last because draw_mesh replaces
// it. The player's own figure is left out entirely in first person.
void draw_humans(const Game& g, DrawList& list) {
    for (int i = 0; i < MAX_HUMANS; i++) {
        const Human& h = g.humans[i];
        if (h.state == HUMAN_FREE) continue;
        if (i == g.player_index && g.first_person == 1) continue;
        // A type outside the table is drawn as type 0 instead of indexing past the end.
        const HumanType& type = human_types[h.type < HUMAN_TYPE_COUNT ? h.type : 0];

        // A skin without a slot keeps whatever texture was set before.
        if (type.skin >= 0 && type.skin < HUMAN_SKIN_COUNT) {
            const int slot = g.skin_slots[type.skin];
            if (slot >= TEX_HUMAN_FIRST && slot <= TEX_HUMAN_LAST) list.set_texture(slot);
        }

        const float turned = h.yaw + PI_F;
        draw_mesh_keep_texture(list, h.pos.x, h.pos.y - 0.02f, h.pos.z, h.tilt, turned, 0.0f, 0.9f,
                               type.body_mesh);
        // The leg meshes follow the standing one in the order of the poses.
        draw_mesh_keep_texture(list, h.pos.x, h.pos.y, h.pos.z, h.tilt, h.body_yaw + PI_F, 0.0f, 0.9f,
                               MESH_STANDING_LEGS + (h.anim_frame - ANIM_FRAME_STANDING));

        Vec3 shoulder = {0.0f, 1.6f, 0.0f};
        // The shoulder point, 1.6 above the feet, is turned by the tilt and yaw, so the arms stay
        // attached when the figure leans or falls.
        rotate_roll_pitch_yaw(shoulder, 0.0f, h.tilt, h.yaw);
        const Vec3 p = h.pos + shoulder;
        const int weapon = held_weapon(h);
        const WeaponSpec& ws = weapon_specs[weapon];
        const float aim = h.pitch + h.weapon_kick + h.tilt;
        draw_mesh_keep_texture(list, p.x, p.y, p.z, aim, turned, 0.0f, 0.9f, ws.arms_mesh);

        if (weapon != WEAPON_NONE) {
            // The weapon's position comes from the pitch with the kick added, and its angle from
            // aim, which also includes the tilt, so it lines up with the arms.
            const Vec3 at = weapon_point(h, ws.hand_offset, h.pitch + h.weapon_kick);
            draw_mesh(list, at.x, at.y, at.z, aim, turned, 0.0f, static_cast<float>(ws.weapon_scale) * 0.01f,
                      ws.weapon_texture, ws.weapon_mesh);
        }
    }
}

void draw_bullets(const Game& g, DrawList& list) {
    for (const Bullet& b : g.bullets) {
        if (b.life == 0 || b.team == BULLET_TEAM_SILENT) continue;
        draw_mesh(list, b.pos.x, b.pos.y, b.pos.z, b.pitch, b.yaw + PI_F, 0.0f, 0.1f, TEX_BULLET,
                  MESH_BULLET);
    }
}

void draw_grenades(const Game& g, DrawList& list) {
    for (const Grenade& n : g.grenades) {
        if (n.active == 0) continue;
        draw_mesh(list, n.pos.x, n.pos.y, n.pos.z, 0.0f, n.draw_yaw, HALF_PI_F, 0.79999995f, TEX_GRENADE,
                  MESH_GRENADE);
    }
}

void draw_small_objects(const Game& g, DrawList& list) {
    for (const SmallObject& o : g.small_objects) {
        // The type is checked before it indexes the table, and an object whose hp has reached 0 is
        // no longer drawn.
        if (o.hp == 0 || o.type < 0 || o.type >= SMALL_OBJECT_TYPE_COUNT) continue;
        const SmallObjectType& type = small_object_types[static_cast<size_t>(o.type)];
        draw_mesh(list, o.pos.x, o.pos.y, o.pos.z, o.rot_x, o.rot_y, 0.0f, 0.5f, type.texture, type.mesh);
    }
}

void draw_ground_weapons(const Game& g, DrawList& list) {
    for (const GroundWeapon& w : g.ground_weapons) {
        if (w.weapon == WEAPON_NONE || w.weapon >= WEAPON_COUNT) continue;
        const WeaponSpec& ws = weapon_specs[w.weapon];
        // Uses the same 0.01 scale factor as a weapon in the hand, so it keeps its size when
        // dropped; the quarter turn about z lays it on its side.
        draw_mesh(list, w.pos.x, w.pos.y, w.pos.z, 0.0f, w.draw_yaw, HALF_PI_F,
                  static_cast<float>(ws.weapon_scale) * 0.01f, ws.weapon_texture, ws.weapon_mesh);
    }
}

// Fills order with each record index once, farthest effect first, by repeatedly picking the
// largest remaining key. With three records at depths 5 and 12 and one free, the keys are 1005,
// 1012 and -FLT_MAX, and the order is 1, 0, 2.
void effect_draw_order(const Game& g, int order[MAX_EFFECTS]) {
    // Only active records are drawn, and the selection keeps the relative order of any two
    // records whatever the others' keys are, so free records simply go last, in index order.
    float key[MAX_EFFECTS];
    bool taken[MAX_EFFECTS];
    for (int i = 0; i < MAX_EFFECTS; i++) {
        const Effect& e = g.effects[i];
        taken[i] = false;
        if (e.lifetime == 0) {
            key[i] = -FLT_MAX;
            continue;
        }
        Vec3 v = e.pos - g.cam_pos;
        // The camera's angles are negated to undo its rotation, which leaves z as the distance
        // along the view direction.
        rotate_yaw_pitch_roll(v, -g.cam_yaw, -g.cam_pitch, -g.cam_roll);
        key[i] = v.z + 1000.0f;
    }
    for (int n = 0; n < MAX_EFFECTS; n++) {
        int best = -1;
        for (int i = 0; i < MAX_EFFECTS; i++) {
            if (taken[i]) continue;
            // Strictly larger wins: of equal keys the lowest index comes first.
            if (best < 0 || key[i] > key[best]) best = i;
        }
        // best is always a valid index here: each pass takes one record, so at least one is still
        // free to pick.
        order[n] = best;
        taken[best] = true;
    }
}

// Drawn from far to near so that nearer translucent quads blend over those behind them.
void draw_effects(const Game& g, DrawList& list) {
    int order[MAX_EFFECTS];
    effect_draw_order(g, order);
    int last_texture = TEXTURE_NONE - 1;  // no slot set yet in this pass
    // The camera's pitch and yaw are the same for every quad, so these two matrices are built
    // once; the half turns make the quads face back towards the camera.
    const Matrix rx = matrix_rotation_x(g.cam_pitch + PI_F);
    const Matrix ry = matrix_rotation_y(g.cam_yaw + PI_F);
    for (int n = 0; n < MAX_EFFECTS; n++) {
        const Effect& e = g.effects[order[n]];
        if (e.lifetime == 0) continue;
        // Neighbours in the order that share a texture set it once. The starting value differs
        // from TEXTURE_NONE too, so the first active effect sets its texture even if it has none.
        if (e.texture != last_texture) {
            list.set_texture(e.texture);
            last_texture = e.texture;
        }
        Matrix m = matrix_rotation_z(e.rotation - g.cam_roll + PI_F);
        m = matrix_multiply(m, rx);
        m = matrix_multiply(m, ry);
        m = matrix_multiply(m, matrix_translation(e.pos.x, e.pos.y, e.pos.z));
        list.set_world(to_draw(m));
        // Darkness lowers all three colour channels equally and opacity becomes the alpha:
        // darkness 55 with opacity 128 gives 0x80C8C8C8.
        const int shade = 255 - e.darkness;
        list.draw_effect_quad(e.size, (static_cast<uint32_t>(e.opacity) << 24) |
                                          (static_cast<uint32_t>(shade) << 16) |
                                          (static_cast<uint32_t>(shade) << 8) | static_cast<uint32_t>(shade));
    }
}

}  // namespace korvane
