// korvane-assets run as a modder runs it: over the shared corpus and over small data folders
// made here, checking its lines and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bytes.h"
#include "corpus.h"
#include "game/render/resource_tables.h"
#include "platform/assets/mesh.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// What one run of the program left behind, filled by run() and read by the tests. The raw output
// stays in out for failure messages, while lines lets a test look a file up by the exact path
// string it expects. A status of -1 means that no exit status was obtained: the shell could not be
// started, or the command did not exit normally.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::map<std::string, std::string> lines;  // path -> what follows "path: "
};

// args goes into a shell command as it stands, so a caller passes each path through quoted().
// Standard error is dropped, which means that a text a test finds in out was printed to standard
// output.
ProgramRun run(const std::string& args) {
    ProgramRun r;
    const std::string command = std::string(KORVANE_ASSETS_PROGRAM) + " " + args + " 2>/dev/null";
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, p)) r.out += buffer;
    // The output is read to its end before pclose, which then waits for the program. Its result is
    // a wait status and not the exit code, hence the unpacking below.
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        // The path is everything before the first ": " that is followed by ok or failed.
        for (const char* mark : {": ok (", ": failed: "}) {
            // "/d/a.bmp: ok (1 x 1)" gives the key "/d/a.bmp" and the value "ok (1 x 1)": at + 2
            // skips the colon and the space. A line with neither mark enters no entry, and a
            // second line for the same path replaces the first.
            const size_t at = line.find(mark);
            if (at != std::string::npos) {
                r.lines[line.substr(0, at)] = line.substr(at + 2);
                break;
            }
        }
    }
    return r;
}

// Single quotes keep the shell from splitting a path at spaces or expanding it. The path must hold
// no single quote itself, since that would end the quoting.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

TEST(KorvaneAssets, CorpusLinesAndStatus) {
    SKIP_WITHOUT_CORPUS();
    const std::string dir = test::corpus_dir();
    const ProgramRun r = run("check " + quoted(dir));
    EXPECT_EQ(r.status, 1) << "the corpus holds files that must fail";
    // Equal counts together with the lookup of each corpus file below also rule out lines for
    // files the corpus list does not name.
    ASSERT_EQ(r.lines.size(), test::corpus_files().size()) << r.out;
    for (const test::CorpusFile& f : test::corpus_files()) {
        const auto it = r.lines.find(dir + "/" + f.path);
        ASSERT_NE(it, r.lines.end()) << f.path << " has no line";
        if (f.expect == "load") {
            // rfind with position 0 can match at the start only, so this tests the prefix without
            // searching the whole line.
            EXPECT_EQ(it->second.rfind("ok (", 0), 0u) << f.path << ": " << it->second;
        } else if (f.expect == "fail") {
            EXPECT_EQ(it->second.rfind("failed: ", 0), 0u) << f.path << ": " << it->second;
        }
    }
    // A few summaries as a modder reads them.
    EXPECT_EQ(r.lines.at(dir + "/bmp/g_pal8rle.bmp"), "ok (127 x 64, BMP 8-bit RLE8)");
    EXPECT_EQ(r.lines.at(dir + "/x/test_cube_compressed.x"),
              "ok (compressed binary, 1 mesh, 1 subset, 12 triangles, 24 vertices)");
    // 4 frames at 44100 Hz last about 0.00009 s, which two decimals show as 0.00.
    EXPECT_EQ(r.lines.at(dir + "/wav/hound_pcm16_44100_mono.wav"),
              "ok (PCM 16-bit mono 44100 Hz, 4 frames, 0.00 s)");
    // Halving 129 and rounding down gives widths 129, 64, 32, 16, 8, 4, 2, 1: eight levels.
    EXPECT_EQ(r.lines.at(dir + "/dds/dxt5_mips_129x66.dds"), "ok (129 x 66, DDS DXT5, 8 levels)");
}

TEST(KorvaneAssets, OnlyGoodFilesGiveStatusZero) {
    SKIP_WITHOUT_CORPUS();
    const std::string dir = test::corpus_dir();
    const ProgramRun good =
        run("check " + quoted(dir + "/bmp/g_pal8.bmp") + " " + quoted(dir + "/x/test.x") + " " +
            quoted(dir + "/wav/scipy_u8_8000_stereo.wav") + " " + quoted(dir + "/dds/dxt1_nomip_64.dds"));
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_EQ(good.lines.size(), 4u);
    // One good file beside a bad one: a single failure is enough for status 1.
    const ProgramRun bad = run("check " + quoted(dir + "/bmp/g_pal8.bmp") + " " + quoted(dir + "/x/empty.x"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.lines.at(dir + "/x/empty.x"), "failed: .x: file shorter than the 16-byte header");
}

// A data folder of the game's own kinds, made here.
class DataFolder : public ::testing::Test {
   protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Whatever an earlier run left under that name is removed first, so a folder check counts
        // no stale files.
        root_ = fs::temp_directory_path() / ("korvane_assets_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data" / "map1");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The parent folder must exist already: an ofstream creates none, and a failed write is not
    // reported here.
    void write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        std::ofstream out(root_ / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    // Builds a 312-byte header and then the records. The names start at bytes 0 and 31, zeros fill
    // up to byte 310, and the count takes the last two bytes. Each record is 312 + 4 = 316 bytes.
    // count and records are separate so that a file can claim more than it holds, as block_file(3,
    // 2) does.
    static std::vector<uint8_t> block_file(int16_t count, int records) {
        test::Bytes b;
        b.text("wall.bmp").zeros(31 - 8).text("floor.dds").zeros(310 - 31 - 9);
        b.u16(static_cast<uint16_t>(count));
        for (int i = 0; i < records; ++i) b.zeros(312).u32(1);
        return b.b;
    }
    // A two-byte count, then 20 bytes a record: four floats and four single bytes. point_file(3,
    // 3) is thus 62 bytes long, and a negative count keeps its bit pattern through the cast.
    static std::vector<uint8_t> point_file(int16_t count, int records) {
        test::Bytes b;
        b.u16(static_cast<uint16_t>(count));
        for (int i = 0; i < records; ++i) b.f32(1).f32(2).f32(3).f32(0).raw({1, 0, 0, 7});
        return b.b;
    }
    static std::vector<uint8_t> text(const std::string& s) {
        return std::vector<uint8_t>(s.begin(), s.end());
    }

    fs::path root_;
};

TEST_F(DataFolder, MapPointAndBriefingFiles) {
    write("data/map1/temp.bd1", block_file(2, 2));
    write("data/map1/m1.pd1", point_file(3, 3));
    // Two pictures, sky 3, text with a CP932 word (" 作成").
    std::vector<uint8_t> briefing = text("brief1\r\nbrief2\r\n3\r\nGo. ");
    briefing.insert(briefing.end(), {0x8d, 0xec, 0x90, 0xac, '\r', '\n'});
    write("data/map1/m1.txt", briefing);
    write("data/map1/m2.txt", text("solo\r\n!\r\n0\r\n"));
    write("data/map1/notes.md", text("not a game file"));
    const ProgramRun r = run("check " + quoted(path("data")));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.lines.size(), 4u) << r.out;  // notes.md is passed over
    EXPECT_EQ(r.lines.at(path("data/map1/temp.bd1")), "ok (2 blocks, 2 textures named)");
    EXPECT_EQ(r.lines.at(path("data/map1/m1.pd1")), "ok (3 points)");
    // The 11 bytes fit a count in the file's own encoding that skips one byte after the sky digit:
    // the line feed, 4 for "Go. ", 4 for the two CP932 characters and 2 for the line end. In
    // m2.txt the same count leaves just the line feed, hence 1.
    EXPECT_EQ(r.lines.at(path("data/map1/m1.txt")),
              "ok (pictures \"brief1\" and \"brief2\", sky 3, 11 bytes of text)");
    EXPECT_EQ(r.lines.at(path("data/map1/m2.txt")), "ok (pictures \"solo\" only, sky 0, 1 bytes of text)");
}

TEST_F(DataFolder, BrokenFilesAreNamed) {
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    // 0x81 opens a two-byte CP932 character, but 0x20 cannot be its second byte. With the line
    // feed after the sky digit as byte 0 and 'x' as byte 1, the bad sequence starts at byte 2.
    std::vector<uint8_t> bad_text = text("a\r\nb\r\n1\r\n");
    bad_text.insert(bad_text.end(), {'x', 0x81, 0x20});
    // A count above the records present fails, except in many.bd1: it claims 130 and holds 120, as
    // many as the game reads, so it passes with a note.
    const Case cases[] = {
        {"short.bd1", std::vector<uint8_t>(100, 0), "failed: block file: shorter than its 312-byte header"},
        {"negative.bd1", block_file(-1, 0), "failed: block file: negative block count -1"},
        {"truncated.bd1", block_file(3, 2), "failed: block file: holds 2 of its 3 block records"},
        {"many.bd1", block_file(130, 120),
         "ok (120 blocks, 2 textures named (count 130: the game reads the first 120))"},
        {"negative.pd1", point_file(-5, 0), "failed: point file: negative point count -5"},
        {"truncated.pd1", point_file(4, 1), "failed: point file: holds 1 of its 4 point records"},
        {"empty.txt", {}, "failed: briefing: no first picture name"},
        {"sky.txt", text("a\r\nb\r\nX\r\ntext"),
         "failed: briefing: the byte after the picture names is not a sky digit 0-9"},
        {"cp932.txt", bad_text, "failed: briefing: CP932: invalid byte sequence at byte 2"},
        {"picture.bmp", text("BM"), "failed: BMP: file ends inside the file header"},
        {"sound.wav", text("RIFF"), "failed: WAV: file shorter than the RIFF header"},
    };
    // All files go into one command, so the test also shows that a failure does not keep the later
    // files from getting their lines.
    std::string args = "check";
    for (const Case& c : cases) {
        write(c.file, c.bytes);
        args += " " + quoted(path(c.file));
    }
    write("many.zip", text("PK"));
    args += " " + quoted(path("missing.dds")) + " " + quoted(path("many.zip"));
    const ProgramRun r = run(args);
    EXPECT_EQ(r.status, 1);
    for (const Case& c : cases) {
        // Checked before at(), which would throw on a missing path without showing the program's
        // output.
        ASSERT_TRUE(r.lines.count(path(c.file))) << c.file << "\n" << r.out;
        EXPECT_EQ(r.lines.at(path(c.file)), c.line) << c.file;
    }
    EXPECT_EQ(r.lines.at(path("missing.dds")), "failed: no such file or folder");
    // A file named on the command line fails for its unknown extension, whereas notes.md, met
    // while walking a folder, is passed over.
    EXPECT_EQ(r.lines.at(path("many.zip")), "failed: not a kind of file the game reads (extension \".zip\")");
}

TEST_F(DataFolder, TheGamesMeshesDrawABoundedNumberOfTrianglesTogether) {
    // Meshes of the most one mesh may draw, in the files the game loads first: the pack's budget
    // holds eight of them, and the ninth is refused as the game refuses it.
    std::string mesh = "xof 0303txt 0032\nMesh { 1; 0;0;0;; " + std::to_string(MAX_MESH_TRIANGLES) + ";";
    // Each face is a triangle using the single vertex 0 three times, which keeps the file small
    // while the triangle count reaches the limit.
    for (size_t i = 0; i < MAX_MESH_TRIANGLES; ++i) mesh += "3;0,0,0;,";
    // The last face's comma becomes the semicolon that closes the face list.
    mesh.back() = ';';
    mesh += "; }\n";
    const size_t fit = MAX_PACK_MESH_TRIANGLES / MAX_MESH_TRIANGLES;
    fs::create_directories(root_ / "data" / "model");
    // The bound is inclusive: ids 0 to fit make fit + 1 files, one more than the budget holds.
    for (size_t id = 0; id <= fit; ++id) write(mesh_files[id], text(mesh));
    const ProgramRun r = run("check " + quoted(root_.string()));
    EXPECT_EQ(r.status, 1);
    // Normalising drops "." parts and doubled separators from the joined path, so that the key
    // matches the spelling in the output.
    const std::string first = (root_ / mesh_files[0]).lexically_normal().string();
    const std::string last = (root_ / mesh_files[fit]).lexically_normal().string();
    ASSERT_TRUE(r.lines.count(last)) << r.out;
    EXPECT_EQ(r.lines.at(first).rfind("ok (", 0), 0u) << r.lines.at(first);
    EXPECT_NE(
        r.lines.at(last).find("all meshes together may draw " + std::to_string(MAX_PACK_MESH_TRIANGLES)),
        std::string::npos)
        << r.lines.at(last);
}

TEST(KorvaneAssets, HelpAndUsage) {
    const ProgramRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: korvane-assets check FILE|DIR..."), std::string::npos);
    // Status 2 marks a command line that cannot be carried out: no command, no files or an unknown
    // command. It stays distinct from 1, which means that a file failed.
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("check").status, 2);
    EXPECT_EQ(run("verify x.bmp").status, 2);
}

}  // namespace
}  // namespace korvane
