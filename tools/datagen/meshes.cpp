/*
 * Maps a mesh id to its file path, its kind, its usual texture and its generated geometry. The id
 * is the only link between these: it indexes the path table directly and selects cases in the
 * switches. Building goes through the kind first, which picks the recipe group, and the recipe
 * then receives the id or, for legs, a pose number derived from it. Nothing here keeps mutable
 * state, so calls may come in any order.
 */
#include "tools/datagen/meshes.h"

namespace korvane::datagen {

// Position is the id, so inserting or reordering entries shifts every later mesh away from its
// switch cases. Too many entries fail to compile, but too few leave null pointers at the end. The
// extern declaration in the header gives this const array external linkage.
const std::array<const char*, MESH_COUNT> mesh_files = {
    "model/up0.x",
    "model/leg.x",
    "model/run01.x",
    "model/run02.x",
    "model/run03.x",
    "model/run04.x",
    "model/run05.x",
    "model/run06.x",
    "model/arm01.x",
    "model/arm02.x",
    "model/weapon/psg1.x",
    "model/weapon/mp5.x",
    "model/bullet.x",
    "model/weapon/m92f.x",
    "model/weapon/mac10.x",
    "model/weapon/p90.x",
    "model/weapon/glock18.x",
    "model/walk01.x",
    "model/walk02.x",
    "model/walk03.x",
    "model/walk04.x",
    "model/weapon/de.x",
    "model/weapon/aug.x",
    "model/weapon/grenade.x",
    "model/weapon/ak47.x",
    "model/weapon/mp5sd.x",
    "sky/sky.x",
    "model/arm00.x",
    "model/weapon/m249.x",
    "model/weapon/m4.x",
    "model/weapon/ump.x",
    "model/up1.x",
    "model/weapon/case.x",
    "model/up2.x",
    "model/weapon/cg.x",
    "model/up3.x",
    "model/up4.x",
    "article/can.x",
    "model/up5.x",
    "article/pc.x",
    "article/pc2.x",
    "article/pc3.x",
    "article/pc_w.x",
    "article/pc2_w.x",
    "article/pc3_w.x",
    "article/isu.x",
    "article/dan.x",
};

MeshKind mesh_kind(int id) {
    switch (id) {
        case 0:
        case 31:
        case 33:
        case 35:
        case 36:
        case 38:
            return MeshKind::upper_body;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 17:
        case 18:
        case 19:
        case 20:
            return MeshKind::legs;
        case 8:
        case 9:
        case 27:
            return MeshKind::arms;
        case 12:
            return MeshKind::bullet;
        case 26:
            return MeshKind::sky;
        case 37:
        case 39:
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
            return MeshKind::object;
        // Weapons are whatever is not listed above, for example 10, 28 and 34. A new id of another
        // kind needs its own case, and an id outside the table also lands here.
        default:
            return MeshKind::weapon;
    }
}

const char* mesh_texture(int id) {
    switch (id) {
        case 10:
            return "model/weapon/psg1.bmp";
        case 11:
            return "model/weapon/mp5.bmp";
        case 12:
            return "model/bullet.bmp";
        case 13:
            return "model/weapon/m92f.bmp";
        case 14:
            return "model/weapon/mac10.bmp";
        case 15:
            return "model/weapon/p90.bmp";
        case 16:
            return "model/weapon/glock18.bmp";
        case 21:
            return "model/weapon/de.bmp";
        case 22:
            return "model/weapon/aug.bmp";
        case 23:
            return "model/weapon/grenade.bmp";
        case 24:
            return "model/weapon/ak47.bmp";
        case 25:
            return "model/weapon/mp5sd.bmp";
        case 26:
            return "sky/sky1.bmp";
        case 28:
            return "model/weapon/m249.bmp";
        case 29:
            return "model/weapon/m4.bmp";
        case 30:
            return "model/weapon/ump.bmp";
        case 32:
            return "model/weapon/case.bmp";
        case 34:
            return "model/weapon/cg.bmp";
        case 37:
            return "article/can.bmp";
        // The six computer meshes share one picture: 39 to 41 take its dark casing rectangles and
        // 42 to 44 its pale ones.
        case 39:
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
            return "article/pc.bmp";
        case 45:
            return "article/isu.bmp";
        case 46:
            return "article/dan.bmp";
        case 31:
            return "model/riiman.bmp";
        case 33:
            return "model/police.bmp";
        case 35:
            return "model/woman.bmp";
        case 36:
            return "model/soldier0.bmp";
        case 38:
            return "model/soldier_black.bmp";
        // Reached by upper body 0 and by all legs and arms.
        default:
            return "model/soldier_green.bmp";
    }
}

Mesh build_mesh(int id) {
    switch (mesh_kind(id)) {
        case MeshKind::upper_body:
            return build_upper_body(id);
        case MeshKind::legs:
            // Standing legs, id 1, become pose -1; the others subtract 2, so 2..7 give running
            // poses 0..5 and 17..20 give walking poses 15..18.
            return build_legs(id == 1 ? -1 : id <= 7 ? id - 2 : id - 2);
        case MeshKind::arms:
            return build_arms(id);
        case MeshKind::weapon:
            return build_weapon_mesh(id);
        case MeshKind::bullet:
            return build_bullet();
        case MeshKind::sky:
            return build_sky_dome();
        case MeshKind::object:
            return build_small_object(id);
    }
    // Every enumerator returns above, so this empty mesh only covers a value outside the enum.
    return {};
}

}  // namespace korvane::datagen
