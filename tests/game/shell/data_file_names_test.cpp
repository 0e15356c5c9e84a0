// Names that data files give (block textures, briefing pictures) are resolved inside the game
// folder: one that climbs out of it or starts at "/" is refused, and the game goes on without
// that picture as it does without a missing one.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/map/blocks.h"
#include "game/mission/game_files.h"
#include "game/mission/map_loading.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"

namespace korvane {
namespace {

TEST(DataFileNames, InsideTheGameFolderOrRefused) {
    struct Case {
        const char* relative;
        bool inside;
    };
    const Case cases[] = {
        {"./data/map1/floor.bmp", true},
        {"./data/map1/../map2/floor.bmp", true},         // another map's folder
        {"./data/map1/../../data/tex/floor.bmp", true},  // back down into the folder
        {"./data/map1/./sub//floor.bmp", true},
        {"./data/map1/..floor.bmp", true},  // a name starting with two dots is a name
        {"./data/map1/../../../floor.bmp", false},
        {"./data/map1/../../../../../../../../etc/passwd", false},
        {"./data/map1/../../..", false},
        {"/dev/zero", false},
        {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        char out[256];
        const char* why = nullptr;
        const bool inside = resolve_data_file("/games/k", c.relative, out, sizeof out, &why);
        EXPECT_EQ(inside, c.inside) << c.relative;
        if (inside) {
            EXPECT_EQ(std::string(out), std::string("/games/k/") + c.relative)
                << "the path as the game writes it";
        } else {
            ASSERT_NE(why, nullptr) << c.relative;
            EXPECT_STREQ(out, "");
        }
    }
}

TEST(DataFileNames, ARefusedTextureIsLoadedAsNone) {
    auto g = std::make_unique<Game>();
    NullPlatform platform;
    platform.record = true;
    g->platform = &platform;
    std::strcpy(g->game_dir, "/games/k");
    // A leading slash in a name still means beside the block file: only ".." can climb out.
    const char* names[] = {"floor.bmp", "../../../../../../../etc/passwd", "../../../../../../../dev/zero",
                           "../../tex/wall.bmp", "/dev/zero"};
    for (int i = 0; i < 5; ++i) std::strncpy(g->block_texture_names[i], names[i], BLOCK_TEXTURE_NAME_SIZE);
    platform.texture_paths[1] = "an old map's texture";
    load_block_textures(*g, "./data/map1/");
    EXPECT_EQ(platform.texture_paths[0], "/games/k/./data/map1/floor.bmp");
    EXPECT_EQ(platform.texture_paths[1], "") << "refused, and the slot is left empty";
    EXPECT_EQ(platform.texture_paths[2], "");
    EXPECT_EQ(platform.texture_paths[3], "/games/k/./data/map1/../../tex/wall.bmp");
    EXPECT_EQ(platform.texture_paths[4], "/games/k/./data/map1//dev/zero");
    EXPECT_FALSE(g->block_textures[1]);
    EXPECT_FALSE(g->block_textures[2]);
}

}  // namespace
}  // namespace korvane
