/*
 * Checks how a map's blocks become the bytes of a block file and come back, then how the game
 * loads such a file from disk. The byte tests build a Sample, write it with
 * test::block_file_bytes, in places cut or patch the bytes, and let read_block_bytes fill a map to
 * compare. The fixture tests run load_block_file on a temporary game folder with a platform that
 * records the texture calls. The offsets rest on one layout: ten names of 31 bytes in 0..309, the
 * count in 310..311, and records of 316 bytes from 312.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/map/blocks.h"
#include "game/mission/map_loading.h"
#include "game/shell/game.h"
#include "game/shell/null_platform.h"
#include "tests/support/map_builder.h"

namespace korvane {
namespace {

// A map with a few distinct boxes and texture names, the bytes of its file, and files cut or
// patched from them.
struct Sample {
    std::unique_ptr<MapState> map = std::make_unique<MapState>();

    explicit Sample(int blocks) {
        for (int i = 0; i < blocks; ++i) {
            // Twelve boxes to a row, 2 units apart and 1.5 wide, so none touch. Block 13 starts at
            // x = -9, z = -7 and is 1.25 high, which makes a record read into the wrong slot show
            // up.
            const float x = static_cast<float>(i % 12) * 2.0f - 11.0f;
            const float z = static_cast<float>(i / 12) * 2.0f - 9.0f;
            test::add_box_block(*map, {x, 0, z},
                                {x + 1.5f, 1.0f + 0.25f * static_cast<float>(i % 4), z + 1.5f},
                                {i % 10, (i + 1) % 10, 2, 3, 4, 5});
        }
        test::set_texture_name(*map, 0, "wall.bmp");
        test::set_texture_name(*map, 3, "floor.dds");
        test::set_texture_name(*map, 9, "0123456789012345678901234567890");  // 31 bytes, no end
    }
};

// Overwrites the count field, low byte first, and needs at least 312 bytes. Going through uint16_t
// keeps the bit pattern of negative counts: -1 becomes FF FF, and 130 becomes 82 00.
void set_count(std::vector<uint8_t>& bytes, int16_t count) {
    bytes[310] = static_cast<uint8_t>(static_cast<uint16_t>(count));
    bytes[311] = static_cast<uint8_t>(static_cast<uint16_t>(count) >> 8);
}

int in_use_count(const MapState& map) {
    int n = 0;
    // Any nonzero value counts as in use, negative ones too.
    for (const Block& b : map.blocks) n += b.in_use != 0 ? 1 : 0;
    return n;
}

TEST(BlockFile, LayoutIsLittleEndianFieldByField) {
    Sample s(2);
    s.map->blocks[1].corner_x[0] = 1.0f;  // 0x3F800000
    // Four different bytes, so any swapped order would be caught.
    s.map->blocks[1].face_texture[5] = 0x01020304;
    s.map->blocks[1].in_use = -2;
    const std::vector<uint8_t> bytes = test::block_file_bytes(*s.map);
    ASSERT_EQ(bytes.size(), 312u + 2u * 316u);
    EXPECT_EQ(std::memcmp(bytes.data(), "wall.bmp\0", 9), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 3 * 31, "floor.dds\0", 10), 0);
    EXPECT_EQ(bytes[310], 2);
    EXPECT_EQ(bytes[311], 0);
    // Start of the second record, byte 628, so the record size is tested along with the field
    // offsets.
    const size_t rec = 312 + 316;
    EXPECT_EQ(bytes[rec + 0], 0x00);
    EXPECT_EQ(bytes[rec + 2], 0x80);
    EXPECT_EQ(bytes[rec + 3], 0x3F);
    EXPECT_EQ(bytes[rec + 288 + 20], 0x04);  // face_texture[5], low byte first
    EXPECT_EQ(bytes[rec + 288 + 23], 0x01);
    EXPECT_EQ(bytes[rec + 312], 0xFE);  // in_use
    EXPECT_EQ(bytes[rec + 315], 0xFF);
}

TEST(BlockFile, WriteReadWriteGivesTheSameBytes) {
    for (int blocks : {0, 1, 7, 120}) {
        Sample s(blocks);
        const std::vector<uint8_t> first = test::block_file_bytes(*s.map, blocks);
        auto back = std::make_unique<MapState>();
        read_block_bytes(*back, first.data(), first.size());
        EXPECT_EQ(in_use_count(*back), blocks);
        EXPECT_EQ(test::block_file_bytes(*back, blocks), first) << blocks;
        if (blocks > 0) {
            // Compares the whole last record bit for bit; with 0 blocks there is no last record to
            // look at.
            EXPECT_EQ(std::memcmp(&back->blocks[blocks - 1], &s.map->blocks[blocks - 1], sizeof(Block)), 0);
        }
        EXPECT_EQ(std::memcmp(back->block_texture_names, s.map->block_texture_names, 310), 0);
    }
}

TEST(BlockFile, CountsAndLengthsThatDoNotMatch) {
    struct Case {
        const char* what;
        // The number of slots filled is the smallest of the count field, the whole records present
        // and 120, and a negative count gives none. For "count 3 over 2.5 records" the file has
        // 312 + 2 * 316 + 200 = 1144 bytes, which leaves two whole records, so slot 2 must end up
        // free.
        int records_in_file;  // whole records after the header
        int16_t count;        // the count field
        size_t extra;         // bytes of one more, partial record
        int want_in_use;
    };
    const Case cases[] = {
        {"empty map", 0, 0, 0, 0},
        {"count as written", 5, 5, 0, 5},
        {"130 records: exactly 0..119", 130, 130, 0, 120},
        {"count 130 over 5 records", 5, 130, 0, 5},
        {"count 3 over 2.5 records", 2, 3, 200, 2},
        {"count 3 over 2 records and 4 bytes", 2, 3, 4, 2},
        {"negative count: nothing", 5, -1, 0, 0},
        {"most negative count", 5, -32768, 0, 0},
        {"largest count", 5, 32767, 0, 5},
        {"count 0 with records after it", 5, 0, 0, 0},
    };
    Sample big(120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes =
            test::block_file_bytes(*big.map, c.records_in_file > 120 ? 120 : c.records_in_file);
        // Records 120.. repeat slot 0 with in_use 7, to see that none is read.
        for (int i = 120; i < c.records_in_file; ++i) {
            std::vector<uint8_t> rec(bytes.begin() + 312, bytes.begin() + 312 + 316);
            rec[312] = 7;
            bytes.insert(bytes.end(), rec.begin(), rec.end());
        }
        for (size_t k = 0; k < c.extra; ++k) bytes.push_back(0x11);
        // Patched last, because the writer has already put its own count into the header.
        set_count(bytes, c.count);
        auto map = std::make_unique<MapState>();
        // With every slot marked beforehand, the expected totals hold only if the reader also
        // frees the slots it does not fill.
        for (Block& b : map->blocks) b.in_use = 1;  // stale from an earlier map
        read_block_bytes(*map, bytes.data(), bytes.size());
        EXPECT_EQ(in_use_count(*map), c.want_in_use);
        for (int i = 0; i < c.want_in_use; ++i) {
            EXPECT_EQ(std::memcmp(&map->blocks[i], &big.map->blocks[i], sizeof(Block)), 0) << i;
        }
    }
}

TEST(BlockFile, FilesTooShortForTheHeader) {
    Sample s(3);
    const std::vector<uint8_t> full = test::block_file_bytes(*s.map);
    // Sizes 310 and 311 hold all the names but no complete count, so no block may be read. Size
    // 100 ends 7 bytes into name 3, which leaves "floor.d" there and zeros after it.
    for (size_t size : {size_t{0}, size_t{5}, size_t{100}, size_t{310}, size_t{311}}) {
        auto map = std::make_unique<MapState>();
        // Filled with a visible letter so that names the file does not reach must be cleared, not
        // just left alone.
        std::memset(map->block_texture_names, 'x', sizeof map->block_texture_names);
        map->blocks[0].in_use = 1;
        read_block_bytes(*map, full.data(), size);
        EXPECT_EQ(in_use_count(*map), 0) << size;
        // The names the file holds, the rest empty.
        const char* names = &map->block_texture_names[0][0];
        for (size_t i = 0; i < 310; ++i) {
            EXPECT_EQ(names[i], i < size ? static_cast<char>(full[i]) : '\0') << size << " at " << i;
        }
    }
}

TEST(BlockFile, AShorterMapLeavesOldSlotsButFreesThem) {
    Sample first(4), second(1);
    auto map = std::make_unique<MapState>();
    const std::vector<uint8_t> a = test::block_file_bytes(*first.map),
                               b = test::block_file_bytes(*second.map);
    read_block_bytes(*map, a.data(), a.size());
    // The order matters: the one-block map has to come second to find slots 1..3 occupied. Their
    // corners stay in memory, so in_use must be tested before a slot's geometry is used.
    read_block_bytes(*map, b.data(), b.size());
    EXPECT_EQ(map->blocks[0].in_use, 1);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(map->blocks[i].in_use, 0);
        EXPECT_EQ(map->blocks[i].corner_x[3], first.map->blocks[i].corner_x[3]) << i;
    }
}

TEST(BlockFile, WriterRefusesWhatDoesNotFit) {
    Sample s(3);
    // The 0xAA fill shows whether a refused write, here one byte short of 312 + 3 * 316 = 1260,
    // has already touched the buffer. A refusal returns 0, and counts outside 0..120 are refused
    // even when the pointer and size are valid.
    std::vector<uint8_t> out(block_file_size(3), 0xAA);
    EXPECT_EQ(write_block_bytes(*s.map, 3, out.data(), out.size() - 1), 0u);
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(write_block_bytes(*s.map, -1, out.data(), out.size()), 0u);
    EXPECT_EQ(write_block_bytes(*s.map, 121, out.data(), out.size()), 0u);
    EXPECT_EQ(write_block_bytes(*s.map, 3, out.data(), out.size()), block_file_size(3));
    EXPECT_EQ(block_file_size(120), 38232u);
}

// Remembers the load parameters it was asked for.
class TexturePlatform : public NullPlatform {
   public:
    std::vector<TextureParams> params;
    std::vector<int> slots;
    std::vector<int> released;
    bool load_texture(int slot, const char* path, const TextureParams& p) override {
        // Noted before the base class decides the result, so failed loads are listed too and
        // params[i] belongs to slots[i].
        params.push_back(p);
        slots.push_back(slot);
        return NullPlatform::load_texture(slot, path, p);
    }
    void release_texture(int slot) override {
        released.push_back(slot);
        NullPlatform::release_texture(slot);
    }
};

class LoadBlockFileTest : public ::testing::Test {
   protected:
    std::unique_ptr<Game> g = std::make_unique<Game>();
    TexturePlatform platform;
    test::TempGameDir dir;

    void SetUp() override {
        platform.record = true;
        g->platform = &platform;
        dir.use_for(*g);
    }
};

TEST_F(LoadBlockFileTest, MissingFileStopsTheGame) {
    // A leftover block, to show that a failed load still empties the map.
    g->blocks[4].in_use = 1;
    g->running = 1;
    load_block_file(*g, "./data/map3/", "temp.bd1");
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_EQ(platform.errors[0], "error: block data open failed");
    EXPECT_EQ(g->running, 0);
    EXPECT_EQ(platform.texture_load_count, 0);
    EXPECT_EQ(in_use_count(*g), 0);
    // prepare_blocks raises this number on each run, so 0 means that preparation was not reached.
    EXPECT_EQ(g->map_generation, 0u);
}

TEST_F(LoadBlockFileTest, LoadsBlocksTexturesAndPreparesThem) {
    Sample s(3);
    ASSERT_TRUE(dir.write_map("./data/map1/temp.bd1", *s.map));
    // Matches the "floor.dds" that Sample puts in slot 3, so just that one load fails.
    platform.failing_texture = "floor";
    load_block_file(*g, "./data/map1/", "temp.bd1");
    EXPECT_EQ(platform.error_count, 0);
    EXPECT_EQ(g->running, 1);
    EXPECT_EQ(in_use_count(*g), 3);
    EXPECT_EQ(g->map_generation, 1u);
    // Prepared: the top of block 0 faces up.
    EXPECT_EQ(g->face_normals[0][0].y, 1.0f);
    // Face 2 of each sample box uses texture 2, and so do one more face of block 1 and one of
    // block 2.
    EXPECT_GT(g->texture_face_counts[2], 0);

    // A load is requested for all ten slots, not just the three that Sample names, and the failure
    // at slot 3 does not stop the later ones.
    ASSERT_EQ(platform.slots.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(platform.slots[i], i);
        EXPECT_EQ(platform.params[i].mip_levels, 4);
        EXPECT_TRUE(platform.params[i].linear_filter);
        EXPECT_TRUE(platform.params[i].has_alpha);
        EXPECT_EQ(platform.params[i].color_key, 0u);
    }
    EXPECT_EQ(platform.texture_paths[0], dir.path() + "/./data/map1/wall.bmp");
    EXPECT_TRUE(g->block_textures[0]);
    EXPECT_FALSE(g->block_textures[3]);  // failed to load: no texture, no message
    // A name filling all 31 bytes ends there.
    EXPECT_EQ(platform.texture_paths[9], dir.path() + "/./data/map1/0123456789012345678901234567890");

    release_block_resources(*g);
    EXPECT_EQ(platform.block_buffer_releases, 1);
    // Only what loaded is released.
    std::vector<int> want_released;
    for (int i = 0; i < 10; ++i) {
        if (i != 3) want_released.push_back(i);
    }
    EXPECT_EQ(platform.released, want_released);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(g->block_textures[i]) << i;
    for (int s2 = 0; s2 < 10; ++s2) EXPECT_EQ(g->texture_face_counts[s2], 0);
    // The first call cleared the loaded flags, so a second one must not release any texture again.
    release_block_resources(*g);
    EXPECT_EQ(platform.released.size(), want_released.size());
}

TEST_F(LoadBlockFileTest, ReadsNoFurtherThanTheLastRecord) {
    Sample s(120);
    std::vector<uint8_t> bytes = test::block_file_bytes(*s.map);
    // The extra 5000 bytes make 15 more whole records, so the length would allow 135 and the count
    // 200. Only the limit of 120 slots stops the reader here.
    bytes.resize(bytes.size() + 5000, 0x5A);  // trailing rubbish
    set_count(bytes, 200);
    ASSERT_TRUE(dir.write("./data/map2/temp.bd1", bytes));
    load_block_file(*g, "./data/map2/", "temp.bd1");
    EXPECT_EQ(in_use_count(*g), 120);
    EXPECT_EQ(std::memcmp(&g->blocks[119], &s.map->blocks[119], sizeof(Block)), 0);
}

}  // namespace
}  // namespace korvane
