// The sky-last drawing order gives the pictures of the list's own order, pixel for pixel: stills
// of the recorded winning runs in the default data pack, written in both orders by
// korvane-measure --pictures and compared here. The stills are chosen to show each sky, indoors
// (no sky) and out, night, smoke and blood in view, windows set into walls (faces at the same
// depth as the wall behind them), and the end of a long tunnel, where the world reaches the far
// plane.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/korvane/e2e_support.h"
#include "tests/platform/korvane/png_io.h"
#include "tests/support/map_builder.h"

namespace korvane::test {
namespace {

#if defined(KORVANE_DATAGEN) && defined(KORVANE_MAPC) && defined(KORVANE_CONFIG) && defined(KORVANE_MEASURE)

struct Still {
    int mission;   // a row of runs/runs.tsv, and of the mission table
    int sky;       // the sky it shows (0: none, indoors)
    bool effects;  // smoke, blood or flashes in view at one of its steps at least
    const char* what;
};

// Each still is told what it shows, so a change of the runs that leaves it showing something else
// fails here rather than quietly testing less. The runs are made again whenever a mission's content
// changes, so a still is not one step of its run but STEPS_A_RUN steps spread over the run's length
// (from runs.tsv): every one of them is compared, and one of them at least must show effects.
constexpr Still STILLS[] = {
    {8, 1, true, "the busiest mission outdoors, in a fight"},
    {10, 0, true, "underground, no sky, in a fight"},
    {16, 2, false, "an alley with windows set into its walls"},
    {20, 3, true, "another alley under the third sky, in a fight"},
    {9, 4, true, "a warehouse under the fourth sky"},
    {21, 3, true, "the long tunnel, where the world reaches the far plane"},
    {31, 0, true, "a school at night"},
};
constexpr int STEPS_A_RUN = 5;

// The frames of a mission's recorded run, from the runs' table; 0 if it has none.
int run_frames(int mission) {
    std::FILE* f = std::fopen((std::string(KORVANE_RUNS_DIR) + "/runs.tsv").c_str(), "r");
    if (f == nullptr) return 0;
    char line[256];
    int frames = 0;
    while (frames == 0 && std::fgets(line, sizeof line, f) != nullptr) {
        int m = 0, seed = 0, n = 0;
        if (std::sscanf(line, "%d\t%d\t%d", &m, &seed, &n) == 3 && m == mission) frames = n;
    }
    std::fclose(f);
    return frames;
}

struct StillLine {
    int sky = -1, effects = -1;
    double classic_samples = 0, sky_last_samples = 0;
};

// The tool's line for a still: "mission M step S WxH: state .., sky K, .. humans, E effects, ..
// samples a pixel: classic A, sky-last B; ...".
bool find_line(const std::string& out, int mission, int step, int w, int h, StillLine& line) {
    std::istringstream in(out);
    char head[64];
    std::snprintf(head, sizeof head, "mission %d step %d %dx%d:", mission, step, w, h);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind(head, 0) != 0) continue;
        int state = 0, humans = 0, calls = 0;
        return std::sscanf(
                   l.c_str() + std::string(head).size(),
                   " state %d, sky %d, %d humans, %d effects, %d draw calls; samples a pixel: classic "
                   "%lf, sky-last %lf;",
                   &state, &line.sky, &humans, &line.effects, &calls, &line.classic_samples,
                   &line.sky_last_samples) == 7;
    }
    return false;
}

TEST(DrawOrder, SkyLastPicturesAreTheListOrdersPixelForPixel) {
    TempGameDir pack;
    const std::vector<std::string> tools_env = {"ASAN_OPTIONS=detect_leaks=0"};
    ASSERT_EQ(run_program({KORVANE_DATAGEN, pack.path()}, tools_env, 120000), 0);
    ASSERT_EQ(run_program({KORVANE_MAPC, "build", KORVANE_CONTENT_DIR, pack.path()}, tools_env, 120000), 0);
    ASSERT_EQ(
        run_program({KORVANE_CONFIG, "--defaults", "--file", pack.path() + "/config.dat"}, tools_env, 60000),
        0);
    const std::string pictures = pack.path() + "/pictures";
    std::filesystem::create_directories(pictures);
    // The 4:3 picture, and a wide one (the projection widened to the drawable).
    const int sizes[2][2] = {{640, 480}, {1280, 720}};

    for (const Still& still : STILLS) {
        SCOPED_TRACE(still.what);
        const int frames = run_frames(still.mission);
        ASSERT_GT(frames, STEPS_A_RUN) << "mission " << still.mission << " has no recorded run in runs.tsv";
        int steps[STEPS_A_RUN];
        std::string step_list;
        for (int k = 0; k < STEPS_A_RUN; ++k) {
            steps[k] = frames * (k + 1) / (STEPS_A_RUN + 1);
            step_list += (k ? "," : "") + std::to_string(steps[k]);
        }
        char run[32];
        std::snprintf(run, sizeof run, "/m%02d.rec", still.mission);
        std::string out;
        const int status =
            run_program({KORVANE_MEASURE, "--dir", pack.path(), "--pictures", pictures, "--play",
                         std::string(KORVANE_RUNS_DIR) + run, "--mission", std::to_string(still.mission),
                         "--steps", step_list, "--wide", "--size", "640x480", "--size", "1280x720"},
                        {"ASAN_OPTIONS=detect_leaks=0"}, 180000, &out);
        if (status != 0 && out.find("renderer:") == std::string::npos)
            GTEST_SKIP() << "no OpenGL 3.3 context for korvane-measure: " << out;
        ASSERT_EQ(status, 0) << out;

        bool effects_seen = false, fewer_seen = false;
        for (const int step : steps) {
            for (const auto& size : sizes) {
                const int w = size[0], h = size[1];
                SCOPED_TRACE("step " + std::to_string(step) + " at " + std::to_string(w) + "x" +
                             std::to_string(h));
                StillLine line;
                ASSERT_TRUE(find_line(out, still.mission, step, w, h, line)) << out;
                EXPECT_EQ(line.sky, still.sky);
                effects_seen = effects_seen || line.effects > 0;
                // The sky-last order was taken where there is a sky: it never shades more samples,
                // and where the world covers some of the picture, fewer.
                if (still.sky != 0) {
                    EXPECT_LE(line.sky_last_samples, line.classic_samples);
                    fewer_seen = fewer_seen || line.sky_last_samples < line.classic_samples - 0.05;
                }

                char name[64];
                Frame pictures_of[2];
                const char* orders[2] = {"classic", "sky-last"};
                for (int o = 0; o < 2; ++o) {
                    std::snprintf(name, sizeof name, "/m%02d-s%05d-%dx%d-%s.png", still.mission, step, w, h,
                                  orders[o]);
                    ASSERT_TRUE(load_png(pictures + name, pictures_of[o])) << pictures + name;
                }
                ASSERT_EQ(pictures_of[0].w, w);
                ASSERT_EQ(pictures_of[1].w, w);
                ASSERT_EQ(pictures_of[0].rgba.size(), pictures_of[1].rgba.size());
                long differ = 0;
                size_t first = 0;
                for (size_t i = 0; i < pictures_of[0].rgba.size(); i += 4) {
                    bool same = true;
                    for (size_t k = 0; k < 3; ++k)
                        same = same && pictures_of[0].rgba[i + k] == pictures_of[1].rgba[i + k];
                    if (!same && differ++ == 0) first = i / 4;
                }
                if (differ != 0) {
                    std::filesystem::create_directories(KORVANE_FAILED_FRAMES_DIR);
                    for (int o = 0; o < 2; ++o) {
                        std::snprintf(name, sizeof name, "/m%02d-s%05d-%dx%d-%s.png", still.mission, step, w,
                                      h, orders[o]);
                        std::filesystem::copy_file(pictures + name,
                                                   std::string(KORVANE_FAILED_FRAMES_DIR) + name,
                                                   std::filesystem::copy_options::overwrite_existing);
                    }
                }
                EXPECT_EQ(differ, 0) << "the first at (" << first % static_cast<size_t>(w) << ", "
                                     << first / static_cast<size_t>(w) << "); both pictures are in "
                                     << KORVANE_FAILED_FRAMES_DIR;
            }
        }
        if (still.effects) {
            EXPECT_TRUE(effects_seen) << "no step of the run shows smoke, blood or a flash";
        }
        if (still.sky != 0) {
            EXPECT_TRUE(fewer_seen) << "no step shades fewer samples in the sky-last order";
        }
    }
}

#endif

}  // namespace
}  // namespace korvane::test
