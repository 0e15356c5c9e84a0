/*
 * Builds each asset in memory, encodes it and writes it below data/ in a fixed order: meshes, BMP
 * pictures, DDS effects, title and glyph sheet, then sounds. The first failure ends the run,
 * whether a write returned false or a builder threw. Files written before it stay on disk and in
 * the report.
 */
#include "tools/datagen/datagen.h"

#include <exception>

#include "tools/datagen/formats.h"
#include "tools/datagen/meshes.h"
#include "tools/datagen/sounds.h"
#include "tools/datagen/textures.h"

namespace korvane::datagen {

namespace {

// Keeps what lies between the last slash and the first dot after it, so "a/b.x" gives "korvane_b".
// Without a slash, npos + 1 wraps to 0 and the search starts at the beginning.
std::string mesh_name(const std::string& path) {
    std::string stem = path.substr(path.rfind('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    return "korvane_" + stem;
}

}  // namespace

bool write_data_pack(const std::string& game_dir, PackReport& report) {
    const std::string data = game_dir + "/data/";
    // Lists a path only after its write succeeded.
    auto put = [&](const std::string& rel, const Bytes& bytes) {
        if (!write_file(data + rel, bytes)) {
            report.error = "cannot write " + data + rel;
            return false;
        }
        report.files.push_back(rel);
        return true;
    };
    try {
        for (int id = 0; id < MESH_COUNT; ++id) {
            std::string text = write_x(to_xmesh(build_mesh(id)), mesh_name(mesh_files[id]));
            if (!put(mesh_files[id], Bytes(text.begin(), text.end()))) return false;
        }
        for (auto* group :
             {&make_skins, &make_weapon_textures, &make_object_textures, &make_block_textures, &make_skies})
            for (const NamedImage& img : (*group)())
                if (!put(img.path, encode_bmp(img.image))) return false;
        for (const NamedImage& img : make_effect_textures())
            if (!put(img.path, encode_dds(img.image))) return false;
        if (!put("title.dds", encode_dds(make_title()))) return false;
        if (!put("char.dds", encode_dds(make_glyph_sheet()))) return false;
        for (const NamedSound& s : make_sounds())
            if (!put(s.path, encode_wav(s.samples))) return false;
    } catch (const std::exception& e) {
        report.error = e.what();
        return false;
    }
    return true;
}

}  // namespace korvane::datagen
