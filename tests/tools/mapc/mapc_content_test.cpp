// The default content: every map and mission source compiles, decompiles and compiles again to
// the same bytes, and building the content twice gives the same files.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/mapc/mapc.h"

namespace fs = std::filesystem;

namespace korvane::mapc {
namespace {

TEST(Content, EverySourceRoundTripsByteForByte) {
    int maps = 0, missions = 0;
    for (const auto& dir : fs::directory_iterator(KORVANE_CONTENT_DIR)) {
        // Only a folder with a map.json counts as a map, so other folders next to the maps are
        // passed over.
        if (!dir.is_directory() || !fs::is_regular_file(dir.path() / "map.json")) continue;
        for (const auto& f : fs::directory_iterator(dir.path())) {
            if (f.path().extension() != ".json") continue;
            Report r(f.path().string());
            Json src;
            ASSERT_TRUE(read_json(f.path().string(), src, r));
            std::vector<uint8_t> bytes, again;
            Report r2;
            // In a map folder "map.json" is the map, and any other .json file is compiled as a
            // mission.
            if (f.path().stem() == "map") {
                CompiledMap m, m2;
                ASSERT_TRUE(compile_map(src, m, r)) << f.path();
                bytes = map_bytes(m);
                const Json back = decompile_map(bytes, r2);
                ASSERT_TRUE(compile_map(back, m2, r2)) << f.path();
                again = map_bytes(m2);
                ++maps;
            } else {
                CompiledMission m, m2;
                ASSERT_TRUE(compile_mission(src, m, r)) << f.path();
                bytes = mission_bytes(m);
                const Json back = decompile_mission(bytes, r2);
                ASSERT_TRUE(compile_mission(back, m2, r2)) << f.path();
                again = mission_bytes(m2);
                // Sources the compiler numbered come back in the friendly form, without ids.
                EXPECT_EQ(back.dump().find("\"id\""), std::string::npos) << f.path();
                ++missions;
            }
            EXPECT_EQ(bytes, again) << f.path();
            EXPECT_TRUE(r2.ok()) << f.path();
        }
    }
    // Without exact counts, a content folder with nothing in it would pass.
    EXPECT_EQ(maps, 12);
    EXPECT_EQ(missions, 39);
}

// A file that cannot be read fails the test but still returns, so the comparison goes on with the
// bytes there are.
std::vector<uint8_t> slurp(const fs::path& p) {
    std::vector<uint8_t> b;
    EXPECT_TRUE(read_file(p.string(), b)) << p;
    return b;
}

TEST(Content, BuildingTwiceGivesTheSameFiles) {
    const fs::path a = fs::path(KORVANE_MAPC_TEST_OUT) / "build-a",
                   b = fs::path(KORVANE_MAPC_TEST_OUT) / "build-b";
    // Files left from an earlier run would be compared and counted as if this build had written
    // them.
    fs::remove_all(a);
    fs::remove_all(b);
    ASSERT_EQ(command_build(KORVANE_CONTENT_DIR, a.string()), 0);
    ASSERT_EQ(command_build(KORVANE_CONTENT_DIR, b.string()), 0);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), a);
        EXPECT_EQ(slurp(e.path()), slurp(b / rel)) << rel;
        ++files;
    }
    // 12 maps, 39 missions, 33 briefings and their pictures.
    EXPECT_GE(files, 12 + 39 + 33 + 33);
    // Two known files pin down the folder layout, which comparing one build with the other cannot
    // do.
    EXPECT_TRUE(fs::is_regular_file(a / "data" / "map10" / "op.pd1"));
    EXPECT_TRUE(fs::is_regular_file(a / "data" / "briefing" / "map1_ext.bmp"));
}

}  // namespace
}  // namespace korvane::mapc
