// The pack read with the game's own loaders (korvane_assets), as the game loads it: every file
// decodes, and what the game sees is what our writers wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/human/human_tables.h"
#include "game/render/resources.h"
#include "pack_fixture.h"
#include "platform/assets/image.h"
#include "platform/assets/mesh.h"
#include "platform/assets/sound.h"

namespace korvane::datagen {
namespace {

// Two tests read the one shared pack that pack() writes on its first call, and each stops at once
// when that write failed. The first takes the files of the report, picks a decoder by the file's
// ending, and compares what the game's decoder returns with what the tools' own reader returns for
// the same bytes. The second starts from the game's tables instead: it loads the textures they
// name with the parameters of their use and checks the mip levels of slots, skins and block
// textures.
bool ends_with(const std::string& s, const char* e) {
    std::string t(e);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// "./data/model/up0.x" -> the file in the pack.
std::string game_file(const char* path) {
    // Dropping 7 characters removes "./data/", and pack().file() puts the pack's own data folder
    // in front of the rest. A path shorter than 7 characters would make substr throw.
    return pack().file(std::string(path).substr(7));
}

TEST(GameLoaders, ReadEveryFileAsWeWroteIt) {
    ASSERT_TRUE(pack().ok) << pack().report.error;
    for (const std::string& f : pack().report.files) {
        Bytes b;
        ASSERT_TRUE(read_file(pack().file(f), b)) << f;
        if (ends_with(f, ".bmp") || ends_with(f, ".dds")) {
            korvane::Image game;
            DecodeResult r = decode_image(b.data(), b.size(), game);
            ASSERT_TRUE(r.ok) << f << ": " << r.reason;
            Rgba8 ours;
            ASSERT_TRUE(ends_with(f, ".dds") ? decode_dds(b, ours) : decode_bmp(b, ours)) << f;
            ASSERT_EQ(game.width(), ours.w) << f;
            ASSERT_EQ(game.height(), ours.h) << f;
            // Just the full-size level is compared; the sizes were asserted first, so a mismatch
            // here means different pixels and not a different shape.
            EXPECT_TRUE(game.levels[0].rgba == ours.px) << f << ": the game sees other pixels";
            EXPECT_EQ(game.file_has_alpha, ends_with(f, ".dds")) << f;
        } else if (ends_with(f, ".x")) {
            korvane::Mesh game;
            DecodeResult r = decode_x_mesh(b.data(), b.size(), game);
            ASSERT_TRUE(r.ok) << f << ": " << r.reason;
            XMesh ours;
            ASSERT_TRUE(read_x(std::string(b.begin(), b.end()), ours)) << f;
            ASSERT_EQ(game.subsets.size(), 1u) << f << ": one subset, drawn with the slot's texture";
            EXPECT_TRUE(game.has_normals) << f;
            EXPECT_TRUE(game.has_uvs) << f;
            const MeshSubset& s = game.subsets[0];
            // Three indices per face. This must hold before the loop below, which reads index t *
            // 3 + k: corner 1 of face 2 is index 7.
            ASSERT_EQ(s.indices.size(), ours.faces.size() * 3) << f;
            for (size_t t = 0; t < ours.faces.size(); ++t)
                for (int k = 0; k < 3; ++k) {
                    // Corners are compared through each side's own index list, so the game's
                    // loader may store its vertices in another order or number, as long as the
                    // triangles and their corners keep their order.
                    const MeshVertex& gv = s.vertices[s.indices[t * 3 + k]];
                    const auto& p = ours.positions[ours.faces[t][k]];
                    const auto& uv = ours.uvs[ours.faces[t][k]];
                    ASSERT_FLOAT_EQ(gv.x, p[0]) << f;
                    ASSERT_FLOAT_EQ(gv.y, p[1]) << f;
                    ASSERT_FLOAT_EQ(gv.z, p[2]) << f;
                    ASSERT_FLOAT_EQ(gv.u, uv[0]) << f;
                    ASSERT_FLOAT_EQ(gv.v, uv[1]) << f;
                }
        } else if (ends_with(f, ".wav")) {
            korvane::Sound game;
            DecodeResult r = decode_wav(b.data(), b.size(), game);
            ASSERT_TRUE(r.ok) << f << ": " << r.reason;
            EXPECT_EQ(game.format, "PCM 16-bit mono 22050 Hz") << f;
            Pcm16 ours;
            ASSERT_TRUE(decode_wav(b, ours)) << f;
            // With one channel a frame is one sample, so the two counts can be compared directly
            // and channel 0 holds the whole sound.
            ASSERT_EQ(game.frame_count(), ours.samples.size()) << f;
            for (size_t i = 0; i < ours.samples.size(); ++i)
                ASSERT_EQ(game.sample(i, 0), ours.samples[i]) << f;
        } else {
            // A new kind of file in the pack fails here until it gets a branch of its own.
            ADD_FAILURE() << "unexpected file " << f;
        }
    }
}

TEST(GameLoaders, EveryTextureSlotAndMeshOfTheGameLoads) {
    ASSERT_TRUE(pack().ok);
    // The loop below indexes the table by mesh id, so its length is settled first.
    ASSERT_EQ(std::size(korvane::mesh_files), static_cast<size_t>(MESH_COUNT));
    for (int id = 0; id < MESH_COUNT; ++id)
        EXPECT_EQ(std::string(korvane::mesh_files[id]), std::string("./data/") + datagen::mesh_files[id])
            << id;
    int fixed = 0;
    for (const TextureSlot& slot : texture_slots) {
        // A slot without a file is neither loaded nor counted in fixed.
        if (!slot.file) continue;
        korvane::Image img;
        DecodeResult r = load_texture_file(game_file(slot.file).c_str(), slot.params, img);
        EXPECT_TRUE(r.ok) << slot.file << ": " << r.reason;
        // Slots want the full mip chain: halving 256 x 256 down to 1 x 1 gives nine levels. Skins
        // stop at two levels and block textures at four.
        EXPECT_EQ(static_cast<int>(img.levels.size()), full_mip_chain_length(img.width(), img.height()))
            << slot.file;
        ++fixed;
    }
    // Without this count, a table whose slots had lost their files would pass with nothing loaded.
    EXPECT_EQ(fixed, 30);
    for (const char* skin : human_skins) {
        korvane::Image img;
        EXPECT_TRUE(load_texture_file(game_file(skin).c_str(), TEXTURE_PARAMS_HUMAN, img).ok) << skin;
        EXPECT_EQ(img.levels.size(), 2u) << skin;
    }
    for (int i = 1; i <= 4; ++i) {
        korvane::Image img;
        std::string sky = "./data/sky/sky" + std::to_string(i) + ".bmp";
        EXPECT_TRUE(load_texture_file(game_file(sky.c_str()).c_str(), TEXTURE_PARAMS_SKY, img).ok) << sky;
    }
    // The map folders come from the maps; here an empty one stands in for data/map1/.
    std::filesystem::create_directories(pack().file("map1"));
    // The map1 folder must exist before these loads: the system resolves "map1/../tex/" one folder
    // at a time and cannot step back out of a folder that is not there.
    for (const std::string& f : pack().report.files) {
        if (f.rfind("tex/", 0) != 0) continue;
        korvane::Image img;
        // As a map in data/map1/ names it.
        std::string path = pack().file("map1/../" + f);
        EXPECT_TRUE(load_texture_file(path.c_str(), TEXTURE_PARAMS_BLOCK, img).ok) << f;
        EXPECT_EQ(img.levels.size(), 4u) << f;
    }
}

}  // namespace
}  // namespace korvane::datagen
