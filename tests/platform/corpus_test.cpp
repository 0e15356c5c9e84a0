// Every file of the shared corpus through its loader: files marked load decode, files marked
// fail are rejected, and the others (either, unsupported) may go both ways but must never crash
// or read outside the file (the sanitizer build checks that).
#include "corpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/assets/image.h"
#include "platform/assets/mesh.h"
#include "platform/assets/sound.h"

namespace korvane {
namespace {

using test::CorpusFile;

// Decodes one corpus file with the loader of its folder; checks the shape of what came out.
DecodeResult decode_corpus_file(const CorpusFile& file, const std::vector<uint8_t>& bytes) {
    if (file.folder == "bmp" || file.folder == "dds") {
        Image image;
        DecodeResult r = file.folder == "bmp" ? decode_bmp(bytes.data(), bytes.size(), image)
                                              : decode_dds(bytes.data(), bytes.size(), image);
        if (r) {
            EXPECT_FALSE(image.levels.empty());
            EXPECT_FALSE(image.format.empty());
            int w = image.width(), h = image.height();
            for (const ImageLevel& level : image.levels) {
                EXPECT_EQ(level.width, w);
                EXPECT_EQ(level.height, h);
                EXPECT_EQ(level.rgba.size(), static_cast<size_t>(w) * h * 4);
                w = std::max(1, w / 2);
                h = std::max(1, h / 2);
            }
        } else {
            EXPECT_TRUE(image.levels.empty()) << "a rejected picture leaves nothing behind";
        }
        return r;
    }
    if (file.folder == "x") {
        Mesh mesh;
        DecodeResult r = decode_x_mesh(bytes.data(), bytes.size(), mesh);
        if (r) {
            EXPECT_GE(mesh.mesh_count, 1);
            EXPECT_FALSE(mesh.subsets.empty());
            EXPECT_GT(mesh.triangle_count(), 0u);
            for (const MeshSubset& s : mesh.subsets) {
                EXPECT_EQ(s.indices.size() % 3, 0u);
                size_t outside = 0;
                for (uint32_t i : s.indices) outside += i >= s.vertices.size();
                EXPECT_EQ(outside, 0u);
            }
        } else {
            EXPECT_TRUE(mesh.subsets.empty());
        }
        return r;
    }
    if (file.folder == "wav") {
        Sound sound;
        DecodeResult r = decode_wav(bytes.data(), bytes.size(), sound);
        if (r) {
            EXPECT_TRUE(sound.channels == 1 || sound.channels == 2);
            EXPECT_TRUE(sound.bits_per_sample == 8 || sound.bits_per_sample == 16);
            EXPECT_GT(sound.frame_count(), 0u);
            EXPECT_EQ(sound.pcm.size(), sound.frame_count() * static_cast<size_t>(sound.block_align));
        } else {
            EXPECT_TRUE(sound.pcm.empty());
        }
        return r;
    }
    return DecodeResult::failure("no loader for folder " + file.folder);
}

bool has_loader(const std::string& folder) {
    return folder == "bmp" || folder == "dds" || folder == "x" || folder == "wav";
}

std::vector<CorpusFile> loadable_rows() {
    std::vector<CorpusFile> rows;
    for (const CorpusFile& f : test::corpus_files()) {
        if (has_loader(f.folder)) rows.push_back(f);
    }
    return rows;
}

class CorpusFileTest : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(CorpusFileTest, MeetsExpectation) {
    const CorpusFile& file = GetParam();
    const std::vector<uint8_t> bytes = test::read_corpus_file(file.path);
    const DecodeResult r = decode_corpus_file(file, bytes);
    if (file.expect == "load") {
        EXPECT_TRUE(r.ok) << file.path << ": " << r.reason;
    } else if (file.expect == "fail") {
        EXPECT_FALSE(r.ok) << file.path << " decoded but should be rejected";
        EXPECT_FALSE(r.reason.empty());
    } else {
        // Either way is right; a rejection must still say why.
        if (!r.ok) {
            EXPECT_FALSE(r.reason.empty());
        }
    }
}

std::string row_name(const ::testing::TestParamInfo<CorpusFile>& info) {
    std::string name;
    for (char c : info.param.path) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shared, CorpusFileTest, ::testing::ValuesIn(loadable_rows()), row_name);
// Without the corpus there are no rows; Corpus.TableListsEveryFile then skips and says why.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusFileTest);

// The table was read: every folder has the number of files SOURCES.md gives for it.
TEST(Corpus, TableListsEveryFile) {
    SKIP_WITHOUT_CORPUS();
    std::map<std::string, int> per_folder;
    for (const CorpusFile& f : test::corpus_files()) ++per_folder[f.folder];
    EXPECT_EQ(per_folder["x"], 10);
    EXPECT_EQ(per_folder["bmp"], 62);
    EXPECT_EQ(per_folder["dds"], 28);
    EXPECT_EQ(per_folder["wav"], 31);
    for (const CorpusFile& f : test::corpus_files()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(test::corpus_dir() + "/" + f.path))
            << f.path << " is missing";
    }
}

}  // namespace
}  // namespace korvane
