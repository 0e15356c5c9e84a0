// .x meshes: the three encodings of the same file agree, frames are flattened into the vertices
// as the classic loader does, subsets follow the materials, and broken files fail cleanly.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bytes.h"
#include "corpus.h"
#include "platform/assets/mesh.h"
#include "x_compress.h"

namespace korvane {
namespace {

using test::Bytes;
using test::compress_x;

// Copies by the string's length, not up to a terminator, so zero bytes inside binary cases that
// were built as strings come through.
std::vector<uint8_t> bytes_of(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A failed decode is only recorded here, and the mesh is returned as it stands. Callers must
// therefore check sizes with ASSERT before they index into subsets or vertices.
Mesh decode_ok(const std::vector<uint8_t>& file) {
    Mesh mesh;
    const DecodeResult r = decode_x_mesh(file.data(), file.size(), mesh);
    EXPECT_TRUE(r.ok) << r.reason;
    return mesh;
}

// Besides the failure itself, this holds the decoder to two rules: no subsets are left in the
// mesh, and a reason is given. The reason is returned so that callers can look for the words of
// the fault they planted.
std::string decode_fail(const std::vector<uint8_t>& file) {
    Mesh mesh;
    const DecodeResult r = decode_x_mesh(file.data(), file.size(), mesh);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(mesh.subsets.empty());
    EXPECT_FALSE(r.reason.empty());
    return r.reason;
}

// Compares the position only, within an absolute 1e-5. The frame tests need that slack because
// their expected values are worked out by hand while the decoder multiplies matrices in floating
// point.
void expect_vertex(const MeshVertex& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// The text file is the reference. The others must match it in subset count, index order and vertex
// order, so the vertices can be compared one to one without searching for partners.
TEST(XMesh, TextBinaryAndCompressedCubesAgree) {
    SKIP_WITHOUT_CORPUS();
    const std::vector<uint8_t> text = test::read_corpus_file("x/test_cube_text.x");
    const Mesh a = decode_ok(text);
    for (const char* other : {"x/test_cube_binary.x", "x/test_cube_compressed.x"}) {
        const Mesh b = decode_ok(test::read_corpus_file(other));
        // The loops below run over the counts of a and index b with them, so a mismatch has to end
        // the test here rather than read past the end of b.
        ASSERT_EQ(a.subsets.size(), b.subsets.size()) << other;
        for (size_t s = 0; s < a.subsets.size(); ++s) {
            ASSERT_EQ(a.subsets[s].vertices.size(), b.subsets[s].vertices.size()) << other;
            EXPECT_EQ(a.subsets[s].indices, b.subsets[s].indices) << other;
            for (size_t i = 0; i < a.subsets[s].vertices.size(); ++i) {
                const MeshVertex& p = a.subsets[s].vertices[i];
                const MeshVertex& q = b.subsets[s].vertices[i];
                EXPECT_FLOAT_EQ(p.x, q.x);
                EXPECT_FLOAT_EQ(p.y, q.y);
                EXPECT_FLOAT_EQ(p.z, q.z);
                EXPECT_FLOAT_EQ(p.nx, q.nx);
                EXPECT_FLOAT_EQ(p.ny, q.ny);
                EXPECT_FLOAT_EQ(p.nz, q.nz);
                EXPECT_FLOAT_EQ(p.u, q.u);
                EXPECT_FLOAT_EQ(p.v, q.v);
            }
            // The binary files hold the colour at more digits than the text.
            EXPECT_NEAR(a.subsets[s].material.diffuse[0], b.subsets[s].material.diffuse[0], 1e-6f);
        }
    }
    // The cube: 12 triangles over 24 corners, its one material taken by reference from the top.
    ASSERT_EQ(a.subsets.size(), 1u);
    // Twelve triangles have 36 corners, so 24 vertices means that corners are shared within a side
    // (4 on each of 6 sides) but not across an edge, where the normals differ.
    EXPECT_EQ(a.triangle_count(), 12u);
    EXPECT_EQ(a.vertex_count(), 24u);
    EXPECT_NEAR(a.subsets[0].material.diffuse[0], 0.639216f, 1e-6f);
    EXPECT_EQ(a.format, "text");
    EXPECT_TRUE(a.has_normals);
    EXPECT_TRUE(a.has_uvs);
}

// Nested frames: the inner matrix turns the mesh a quarter about z and moves it +5 in y (and it
// comes after the mesh in the file); the outer one scales by 2 and moves +10 in x.
const char* const NESTED = R"(xof 0303txt 0032
template Dummy { <11111111-2222-3333-4444-555555555555> DWORD x; }
Frame Outer {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 10,0,0,1;; }
  Frame Inner {
    Mesh Tri {
      3; 1;0;0;, 0;1;0;, 0;0;1;;
      1; 3;0,1,2;;
    }
    FrameTransformMatrix relative { 0,1,0,0, -1,0,0,0, 0,0,1,0, 0,5,0,1;; }
  }
}
Mesh Loose {
  3; 1;2;3;, 4;5;6;, 7;8;9;;
  1; 3;2,1,0;;
})";

// Points are row vectors, so a mesh goes through its own frame's matrix first and then outwards.
// The expected values tell the two orders apart: taking Outer first would send (0,1,0) to (10,2,0)
// and then to (-2,15,0), not to (8,10,0).
TEST(XMesh, FramesAreFlattenedIntoTheVertices) {
    const Mesh mesh = decode_ok(bytes_of(NESTED));
    EXPECT_EQ(mesh.mesh_count, 2);
    // Each mesh without a material list brings one default material.
    ASSERT_EQ(mesh.subsets.size(), 2u);
    const MeshSubset& tri = mesh.subsets[0];
    ASSERT_EQ(tri.vertices.size(), 3u);
    // v x Inner x Outer: (1,0,0) -> (0,6,0) -> (10,12,0) and so on.
    expect_vertex(tri.vertices[0], 10, 12, 0);
    // (0,1,0) picks Inner's second row, (-1,0,0), and adds the move (0,5,0) to give (-1,5,0).
    // Outer doubles that and adds 10 in x.
    expect_vertex(tri.vertices[1], 8, 10, 0);
    // (0,0,1) becomes (0,5,1) in Inner, then (10,10,2) in Outer.
    expect_vertex(tri.vertices[2], 10, 10, 2);
    EXPECT_EQ(tri.indices, (std::vector<uint32_t>{0, 1, 2}));
    // The top-level mesh is untouched.
    const MeshSubset& loose = mesh.subsets[1];
    ASSERT_EQ(loose.vertices.size(), 3u);
    // Vertices are numbered in the order the faces first use them, not in file order. The face
    // lists 2, 1, 0, so the file's last point, (7,8,9), comes out first.
    expect_vertex(loose.vertices[0], 7, 8, 9);
    expect_vertex(loose.vertices[2], 1, 2, 3);
    EXPECT_FLOAT_EQ(loose.material.diffuse[0], 0.5f);
    EXPECT_TRUE(loose.material.texture_file.empty());
    EXPECT_FALSE(mesh.has_normals);
    EXPECT_FALSE(mesh.has_uvs);
}

TEST(XMesh, NormalsFollowTheInverseTranspose) {
    // Stretching x by 2 turns the normal (1, 1, 0) of the plane x + y = c into (1/2, 1, 0),
    // made unit length; the point itself is stretched.
    const char* text = R"(xof 0303txt 0032
Frame { FrameTransformMatrix { 2,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Mesh { 3; 1;0;0;, 0;1;0;, 0;1;1;; 1; 3;0,1,2;;
    MeshNormals { 1; 0.70710678;0.70710678;0;; 1; 3;0,0,0;; } } })";
    const Mesh mesh = decode_ok(bytes_of(text));
    ASSERT_EQ(mesh.subsets.size(), 1u);
    ASSERT_EQ(mesh.subsets[0].vertices.size(), 3u);
    const MeshVertex& v = mesh.subsets[0].vertices[0];
    expect_vertex(v, 2, 0, 0);
    // (1/2, 1, 0) has length sqrt(5)/2, which gives (1, 2, 0) / sqrt(5). Sending the normal
    // through the frame matrix like a point would give (2, 1, 0) / sqrt(5), so the unequal x and y
    // values catch that mistake.
    EXPECT_NEAR(v.nx, 1 / std::sqrt(5.0f), 1e-5f);
    EXPECT_NEAR(v.ny, 2 / std::sqrt(5.0f), 1e-5f);
    EXPECT_NEAR(v.nz, 0, 1e-6f);
    EXPECT_TRUE(mesh.has_normals);
}

TEST(XMesh, SubsetsFollowMaterialsAndCornersSplitByNormal) {
    // A quad and a triangle. The material list names three materials (the second by reference)
    // but lists only the first face: the second face takes the last entry. Corner 0 is shared
    // by both faces with different normals, so it becomes two vertices.
    const char* text = R"(xof 0303txt 0032
Material Blue { 0;0;1;1;; 8; 1;1;1;; 0;0;0;; TextureFilename { "blue.bmp"; } }
Mesh Two {
  5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 0;0;1;;
  2; 4;0,1,2,3;, 3;0,3,4;;
  MeshNormals { 2; 0;0;1;, 1;0;0;; 2; 4;0,0,0,0;, 3;1,1,1;; }
  MeshTextureCoords { 5; 0;0;, 1;0;, 1;1;, 0;1;, 0.5;0.5;; }
  MeshMaterialList { 3; 1; 2;
    Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }
    { Blue }
    Material Green { 0;1;0;0.5;; 0; 0;0;0;; 0;0;0;; }
  }
})";
    const Mesh mesh = decode_ok(bytes_of(text));
    // A subset is kept for every entry of the material list, used or not, so that a subset's
    // position equals its material index.
    ASSERT_EQ(mesh.subsets.size(), 3u);
    EXPECT_FLOAT_EQ(mesh.subsets[0].material.diffuse[0], 1);
    EXPECT_EQ(mesh.subsets[1].material.texture_file, "blue.bmp");
    EXPECT_FLOAT_EQ(mesh.subsets[1].material.power, 8);
    EXPECT_FLOAT_EQ(mesh.subsets[2].material.diffuse[3], 0.5f);
    // Both faces use material 2; materials 0 and 1 are empty subsets.
    EXPECT_TRUE(mesh.subsets[0].indices.empty());
    EXPECT_TRUE(mesh.subsets[1].indices.empty());
    const MeshSubset& s = mesh.subsets[2];
    // The quad is the fan (0,1,2), (0,2,3); the triangle adds corner 0 again with its other
    // normal, and corners 3 and 4.
    ASSERT_EQ(s.indices.size(), 9u);
    // Corner 3 is split as well as corner 0, because the quad gives it normal 0 and the triangle
    // normal 1. Five positions plus two repeats make the 7 vertices, and the triangle uses the new
    // ones, 4, 5 and 6.
    EXPECT_EQ(s.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    ASSERT_EQ(s.vertices.size(), 7u);
    expect_vertex(s.vertices[4], 0, 0, 0);
    EXPECT_FLOAT_EQ(s.vertices[4].nx, 1);
    EXPECT_FLOAT_EQ(s.vertices[0].nz, 1);
    // Vertex 6 is corner 4 of the file, so its texture coordinate must be looked up by corner and
    // not by the new vertex number.
    EXPECT_FLOAT_EQ(s.vertices[6].u, 0.5f);
    // Corner 2 has v = 1 in the file and keeps it: v is not turned into 1 - v.
    EXPECT_FLOAT_EQ(s.vertices[2].v, 1);
}

// ---- Binary and compressed files made here ----

enum : uint16_t { NAME = 1, STRING = 2, INT = 3, INT_LIST = 6, FLOAT_LIST = 7, OBRACE = 10, CBRACE = 11 };

// Writes a token stream by chained calls. The caller puts the file header into b first, then the
// tokens in file order. Nothing here checks that braces balance or that counts suit the object,
// which lets the tests build broken files with the same helper.
struct BinaryX {
    Bytes b;
    // Widens the numbers written by floats() only. It must be set before the first list and agree
    // with the float size in the header, since the list itself does not say how wide its entries
    // are.
    bool doubles = false;
    BinaryX& name(const std::string& s) {
        b.u16(NAME).u32(static_cast<uint32_t>(s.size())).text(s);
        return *this;
    }
    BinaryX& open() {
        b.u16(OBRACE);
        return *this;
    }
    BinaryX& close() {
        b.u16(CBRACE);
        return *this;
    }
    BinaryX& ints(std::initializer_list<uint32_t> v) {
        b.u16(INT_LIST).u32(static_cast<uint32_t>(v.size()));
        for (uint32_t x : v) b.u32(x);
        return *this;
    }
    BinaryX& floats(std::initializer_list<double> v) {
        // The count is in numbers, not bytes, so it is the same for both widths: 16 for a matrix,
        // followed by 64 or 128 bytes.
        b.u16(FLOAT_LIST).u32(static_cast<uint32_t>(v.size()));
        for (double x : v) {
            if (doubles) {
                b.f64(x);
            } else {
                b.f32(static_cast<float>(x));
            }
        }
        return *this;
    }
};

// The nested frames of NESTED, written as binary tokens.
std::vector<uint8_t> nested_binary(bool doubles) {
    BinaryX x;
    x.doubles = doubles;
    // The last four digits give the float size in bits and have to match x.doubles, or the reader
    // would step through the lists at the wrong width.
    x.b.text(doubles ? "xof 0303bin 0064" : "xof 0303bin 0032");
    x.name("Frame").name("Outer").open();
    // The matrix is stored row by row with the move in the last row, here (10, 0, 0).
    x.name("FrameTransformMatrix").open().floats({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 0, 0, 1}).close();
    x.name("Frame").name("Inner").open();
    // List tokens need not line up with the fields of an object. {1, 3, 0, 1, 2} holds the face
    // count, the corner count of the one face and its three indices in a single run.
    x.name("Mesh")
        .name("Tri")
        .open()
        .ints({3})
        .floats({1, 0, 0, 0, 1, 0, 0, 0, 1})
        .ints({1, 3, 0, 1, 2})
        .close();
    // Kept after the mesh as in the text version, so a reader that applies the matrix as soon as
    // it meets the mesh fails here too.
    x.name("FrameTransformMatrix").open().floats({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 5, 0, 1}).close();
    x.close().close();
    x.name("Mesh")
        .name("Loose")
        .open()
        .ints({3})
        .floats({1, 2, 3, 4, 5, 6, 7, 8, 9})
        .ints({1, 3, 2, 1, 0})
        .close();
    return x.b.b;
}

// A failing ASSERT returns from this helper alone, so the calling test carries on with its next
// line.
void expect_nested(const Mesh& mesh) {
    ASSERT_EQ(mesh.subsets.size(), 2u);
    ASSERT_EQ(mesh.subsets[0].vertices.size(), 3u);
    expect_vertex(mesh.subsets[0].vertices[0], 10, 12, 0);
    expect_vertex(mesh.subsets[0].vertices[1], 8, 10, 0);
    expect_vertex(mesh.subsets[0].vertices[2], 10, 10, 2);
    ASSERT_EQ(mesh.subsets[1].vertices.size(), 3u);
    expect_vertex(mesh.subsets[1].vertices[0], 7, 8, 9);
}

TEST(XMesh, BinaryWith32And64BitFloats) {
    const Mesh f32 = decode_ok(nested_binary(false));
    expect_nested(f32);
    EXPECT_EQ(f32.format, "binary");
    const Mesh f64 = decode_ok(nested_binary(true));
    expect_nested(f64);
    EXPECT_EQ(f64.format, "binary 64-bit");
}

TEST(XMesh, CompressedBlocksCarryTheirDictionary) {
    const std::vector<uint8_t> plain = nested_binary(false);
    std::vector<uint8_t> second;
    const std::vector<uint8_t> packed = compress_x(plain, 120, &second);
    const Mesh mesh = decode_ok(packed);
    expect_nested(mesh);
    EXPECT_EQ(mesh.format, "compressed binary");

    // The second block refers back into the first: alone it does not unpack.
    ASSERT_FALSE(second.empty());
    // Negative window bits select raw deflate, with no zlib header. No dictionary is set, so a
    // reference to bytes before the start of this block's output is reported as a data error.
    z_stream zs{};
    ASSERT_EQ(inflateInit2(&zs, -MAX_WBITS), Z_OK);
    // 32 KB of room keeps a full output buffer from being the cause of the failure expected below.
    std::vector<uint8_t> out(32768);
    zs.next_in = second.data();
    zs.avail_in = static_cast<uInt>(second.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&zs, Z_FINISH), Z_DATA_ERROR);
    inflateEnd(&zs);

    // Text files compress the same way.
    const Mesh text = decode_ok(compress_x(bytes_of(NESTED), 64));
    expect_nested(text);
    EXPECT_EQ(text.format, "compressed text");
}

TEST(XMesh, BrokenCompressedFiles) {
    const std::vector<uint8_t> packed = compress_x(nested_binary(false), 120);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason_part;
    };
    // The cases below read bytes 26 to 39 and cut at 40, so the file has to be longer than that.
    ASSERT_GT(packed.size(), 60u);
    // Bytes 16..19 hold the unpacked size, 20..23 the first block's sizes, 24..25 its "CK".
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) { return test::patch(packed, at, bytes); };
    const std::vector<uint8_t> huge = patched(16, {0xFF, 0xFF, 0xFF, 0xFF});  // 4 GB unpacked
    const std::vector<uint8_t> no_ck = patched(24, {'X'});
    std::vector<uint8_t> garbage(14);
    // XOR with a nonzero value changes each of the 14 bytes, whatever the compressor wrote there.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(packed[26 + i] ^ 0x5A);
    const std::vector<uint8_t> bad_data = patched(26, garbage);
    // Sixteen bytes from offset 24 remain, fewer than the size the first block states for itself.
    const std::vector<uint8_t> short_block(packed.begin(), packed.begin() + 40);
    // The low byte comes first: 0x9001 is 36865, above the 32768 limit.
    const std::vector<uint8_t> big_block = patched(20, {0x01, 0x90});  // 36865: more than a block holds
    const Case cases[] = {
        {"huge", huge, "claims"},
        {"no CK", no_ck, "CK"},
        {"bad deflate data", bad_data, "unpack"},
        {"short block", short_block, "past the end"},
        {"block over 32 KB", big_block, "block of"},
    };
    for (const Case& c : cases) {
        const std::string why = decode_fail(c.file);
        EXPECT_NE(why.find(c.reason_part), std::string::npos) << c.name << ": " << why;
    }
}

TEST(XMesh, BrokenFiles) {
    const std::string head = "xof 0303txt 0032\n";
    std::string deep = head;
    // The braces are closed again below and the mesh inside is valid, so the depth is the only
    // thing wrong with this file.
    for (int i = 0; i < 100; ++i) deep += "Frame {";
    deep += "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }";
    for (int i = 0; i < 100; ++i) deep += "}";
    BinaryX huge_list;
    huge_list.b.text("xof 0303bin 0032");
    huge_list.name("Junk").open();
    // The list claims 2^30 floats but holds one. At 4 bytes each that is 2^32 bytes, which wraps
    // to 0 in 32-bit arithmetic, so a size check done that way would let it through.
    huge_list.b.u16(FLOAT_LIST).u32(0x40000000).f32(1);
    BinaryX bad_token;
    bad_token.b.text("xof 0303bin 0032").u16(99);

    struct Case {
        const char* name;
        std::string file;
        const char* reason_part;
    };
    // The last field is matched as part of the decoder's reason, so rewording a message there
    // means changing it here. In texts such as "index 3 of 3" the bad index comes first and the
    // count second; the highest valid index is 2.
    const Case cases[] = {
        {"empty", "", "header"},
        {"not xof", "xyz 0303txt 0032 Mesh {}", "signature"},
        {"unknown format", "xof 0303zip 0032", "format"},
        {"unknown float size", "xof 0303txt 0016", "float size"},
        {"no mesh", head + "Frame { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; } }", "no mesh"},
        {"index past vertices", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }", "index 3 of 3"},
        {"two-corner face", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }", "fewer than 3"},
        {"vertex count past the file", head + "Mesh { 1000; 0;0;0;; 1; 3;0,0,0;; }", "larger than the file"},
        {"material index",
         head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 4; } }",
         "material 4 of 1"},
        {"normal faces",
         head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, "
                "3;0,0,0;; } }",
         "MeshNormals lists 2"},
        {"normal index",
         head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 1; 3;0,1,0;; } }",
         "index 1 of 1"},
        {"texture coordinates",
         head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 2; 0;0;, 1;1;; } }",
         "2 entries for 3"},
        {"float where a count goes", head + "Mesh { 3.5; }", "vertex count"},
        {"name where a number goes", head + "Mesh { 3; 0;zero;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }",
         "vertex coordinate"},
        {"unclosed string", head + "Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"a.bmp; } }",
         "string"},
        {"unclosed mesh", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;", "ends inside a Mesh"},
        {"stray brace", head + "}", "unmatched"},
        {"nesting", deep, "nested"},
        {"binary list past the file", std::string(huge_list.b.b.begin(), huge_list.b.b.end()), "runs past"},
        {"unknown binary token", std::string(bad_token.b.b.begin(), bad_token.b.b.end()), "token 99"},
    };
    for (const Case& c : cases) {
        const std::string why = decode_fail(bytes_of(c.file));
        EXPECT_NE(why.find(c.reason_part), std::string::npos) << c.name << ": " << why;
    }
}

TEST(XMesh, EveryTruncationFailsCleanly) {
    // Every cut leaves an object open, except a cut between the two top-level objects, which
    // leaves a whole file of one mesh.
    const std::vector<uint8_t> text = bytes_of(NESTED);
    const std::vector<uint8_t> binary = nested_binary(false);
    for (const std::vector<uint8_t>* file : {&text, &binary}) {
        int whole = 0;
        for (size_t cut = 0; cut < file->size(); ++cut) {
            Mesh mesh;
            const DecodeResult r = decode_x_mesh(file->data(), cut, mesh);
            if (r.ok) {
                // The one mesh must be the framed one, as the loose mesh comes last and is the
                // part cut away.
                EXPECT_EQ(mesh.mesh_count, 1) << "cut at " << cut;
                ++whole;
            } else {
                EXPECT_FALSE(r.reason.empty());
            }
        }
        // In the text, the cuts that can pass are right after Outer's closing brace and after the
        // line break behind it. In the binary file only the first exists, because one byte more is
        // half a token.
        EXPECT_LE(whole, 2);
    }
    const std::vector<uint8_t> packed = compress_x(binary, 120);
    // Here no cut may pass, not even one that falls between two blocks, because the header states
    // the full unpacked size and the remaining blocks yield less.
    for (size_t cut = 0; cut < packed.size(); ++cut) {
        Mesh mesh;
        EXPECT_FALSE(decode_x_mesh(packed.data(), cut, mesh).ok) << "compressed cut at " << cut;
    }
}

}  // namespace
}  // namespace korvane
