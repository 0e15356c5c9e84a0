// The .x loader's limits: whatever a file claims, the loader keeps no more than its totals allow.
// Each limit is tried at its value (loads) and one past it (refused with a reason), with files
// built from the cheapest objects that reach it, so a small file cannot ask for much memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/assets/mesh.h"
#include "tests/programs/counting_new.h"
#include "x_compress.h"

namespace korvane {
namespace {

const std::string HEAD = "xof 0303txt 0032\n";
const std::string TRIANGLE = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";

// A mesh whose material list claims `materials` materials and holds one.
std::string mesh_claiming(size_t materials) {
    return "Mesh {" + TRIANGLE + " MeshMaterialList { " + std::to_string(materials) +
           "; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }\n";
}

std::string repeated(const std::string& piece, size_t n) {
    std::string s;
    s.reserve(piece.size() * n);
    for (size_t i = 0; i < n; ++i) s += piece;
    return s;
}

// One mesh of `vertices` vertices (all at the origin) and one triangle.
std::string mesh_of_vertices(size_t vertices) {
    std::string s = "Mesh { " + std::to_string(vertices) + ";";
    s += repeated("0;0;0;,", vertices);
    s.back() = ';';
    return s + "; 1; 3;0,0,0;; }\n";
}

// One mesh of one vertex and `faces` triangles on it.
std::string mesh_of_faces(size_t faces) {
    std::string s = "Mesh { 1; 0;0;0;; " + std::to_string(faces) + ";";
    s += repeated("3;0,0,0;,", faces);
    s.back() = ';';
    return s + "; }\n";
}

// One mesh of one vertex and `quads` four-corner faces: two triangles each for four corners.
std::string mesh_of_quads(size_t quads) {
    std::string s = "Mesh { 1; 0;0;0;; " + std::to_string(quads) + ";";
    s += repeated("4;0,0,0,0;,", quads);
    s.back() = ';';
    return s + "; }\n";
}

// A material named `name` whose texture file is `texture`.
std::string named_material(const std::string& name, const std::string& texture) {
    return "Material " + name + " { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" + texture +
           "\"; } }\n";
}

// A mesh whose material list claims `claimed` materials and names the material m `references`
// times.
std::string mesh_referring(size_t claimed, size_t references) {
    return "Mesh {" + TRIANGLE + " MeshMaterialList { " + std::to_string(claimed) + "; 1; 0;; " +
           repeated("{m}", references) + " } }\n";
}

DecodeResult decode(const std::string& body, Mesh& mesh) {
    const std::string file = HEAD + body;
    return decode_x_mesh(reinterpret_cast<const uint8_t*>(file.data()), file.size(), mesh);
}

struct Limit {
    const char* name;
    size_t limit;
    std::function<std::string(size_t)> file_of;  // a file that reaches n of the limited thing
    const char* reason_part;
};

TEST(XMeshLimits, EachLimitLoadsAtItsValueAndRefusesPastIt) {
    const size_t half_vertices = MAX_MESH_VERTICES / 2;
    const size_t third_corners = MAX_MESH_TRIANGLES;  // triangles per mesh: three corners each
    const Limit limits[] = {
        {"materials one list claims", MAX_MESH_MATERIALS, [](size_t n) { return mesh_claiming(n); },
         "material count"},
        {"materials of the whole file", MAX_MESH_SUBSETS,
         [](size_t n) {
             // Lists of the largest claim each, the last one making up the rest.
             std::string s = repeated(mesh_claiming(MAX_MESH_MATERIALS), n / MAX_MESH_MATERIALS);
             if (n % MAX_MESH_MATERIALS) s += mesh_claiming(n % MAX_MESH_MATERIALS);
             return s;
         },
         "more materials"},
        {"meshes", MAX_X_MESHES, [](size_t n) { return repeated("Mesh {" + TRIANGLE + "}\n", n); }, "meshes"},
        {"frames", MAX_X_FRAMES,
         [](size_t n) { return repeated("Frame { }\n", n - 1) + "Frame { Mesh {" + TRIANGLE + "} }\n"; },
         "frames"},
        {"vertices over all meshes", MAX_MESH_VERTICES,
         [half_vertices](size_t n) {
             return mesh_of_vertices(half_vertices) + mesh_of_vertices(n - half_vertices);
         },
         "more vertices"},
        {"corners over all meshes", MAX_MESH_FACE_CORNERS,
         [third_corners](size_t n) {
             // n / 3 triangles split over two meshes; one corner more makes a four-corner face.
             const size_t triangles = n / 3;
             std::string s =
                 mesh_of_faces(third_corners / 2) + mesh_of_faces(triangles - third_corners / 2 - 1);
             return s +
                    (n % 3 ? "Mesh { 1; 0;0;0;; 1; 4;0,0,0,0;; }\n" : "Mesh { 1; 0;0;0;; 1; 3;0,0,0;; }\n");
         },
         "more face corners"},
        {"triangles of the merged mesh", MAX_MESH_TRIANGLES,
         [](size_t n) { return mesh_of_quads(n / 2) + (n % 2 ? "Mesh { 1; 0;0;0;; 1; 3;0,0,0;; }\n" : ""); },
         "triangles: more than one mesh may draw"},
        {"named materials", MAX_X_NAMED_MATERIALS,
         [](size_t n) {
             std::string s;
             for (size_t i = 0; i < n; ++i) s += named_material("m" + std::to_string(i), "t.bmp");
             return s + "Mesh {" + TRIANGLE + "}\n";
         },
         "named materials"},
        {"bytes of a texture file name", MAX_X_NAME_BYTES,
         [](size_t n) {
             return "Mesh {" + TRIANGLE + " MeshMaterialList { 1; 1; 0;; " +
                    named_material("m", std::string(n, 't')) + " } }\n";
         },
         "texture file name longer"},
        {"bytes of a material name", MAX_X_NAME_BYTES,
         [](size_t n) { return named_material(std::string(n, 'm'), "t.bmp") + "Mesh {" + TRIANGLE + "}\n"; },
         "material name longer"},
    };
    for (const Limit& l : limits) {
        Mesh at;
        const DecodeResult ok = decode(l.file_of(l.limit), at);
        EXPECT_TRUE(ok.ok) << l.name << " at " << l.limit << ": " << ok.reason;
        Mesh past;
        const DecodeResult refused = decode(l.file_of(l.limit + 1), past);
        EXPECT_FALSE(refused.ok) << l.name << " at " << l.limit + 1;
        EXPECT_NE(refused.reason.find(l.reason_part), std::string::npos) << l.name << ": " << refused.reason;
        EXPECT_TRUE(past.subsets.empty());
    }
}

TEST(XMeshLimits, ASmallFileClaimingHugeMaterialListsIsRefused) {
    // A few bytes per mesh, each list claiming the 65,536 materials its count field allows: the
    // file that once took gigabytes. Refused at the first list, whatever the number of meshes.
    for (size_t meshes : {size_t{1}, size_t{400}}) {
        Mesh mesh;
        const DecodeResult r = decode(repeated(mesh_claiming(65536), meshes), mesh);
        EXPECT_FALSE(r.ok) << meshes;
        EXPECT_NE(r.reason.find("material count 65536"), std::string::npos) << r.reason;
    }
    // At the per-list limit, the whole-file total stops it after four such lists.
    Mesh mesh;
    const DecodeResult r = decode(repeated(mesh_claiming(MAX_MESH_MATERIALS), 400), mesh);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("more materials"), std::string::npos) << r.reason;
}

TEST(XMeshLimits, ReferencesPastTheClaimedCountCopyNothing) {
    // A named material with a long texture name, and lists naming it far more often than they
    // claim materials: each list keeps what it claims, all of them the named material.
    const std::string texture(MAX_X_NAME_BYTES, 't');
    const std::string file = HEAD + named_material("m", texture) + repeated(mesh_referring(2, 20000), 3);
    Mesh mesh;
    const DecodeResult r = decode_x_mesh(reinterpret_cast<const uint8_t*>(file.data()), file.size(), mesh);
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_EQ(mesh.subsets.size(), 6u);
    for (const MeshSubset& s : mesh.subsets) EXPECT_EQ(s.material.texture_file, texture);
    // The file that once took 610 MB: the same, compressed to a few kilobytes, and a million
    // references. It unpacks to 3 MB and keeps one material, allocating for it once.
    const std::string big = HEAD + named_material("m", texture) + mesh_referring(1, 1000000);
    const std::vector<uint8_t> packed = test::compress_x(std::vector<uint8_t>(big.begin(), big.end()), 32768);
    EXPECT_LT(packed.size(), size_t{8} << 10);
    Mesh from_packed;
    test::allocations = 0;
    test::counting = true;
    const DecodeResult p = decode_x_mesh(packed.data(), packed.size(), from_packed);
    test::counting = false;
    ASSERT_TRUE(p.ok) << p.reason;
    // A copy a reference would be a million allocations of a kilobyte each.
    EXPECT_LT(test::allocations.load(), 1000) << "allocations for one material named a million times";
    ASSERT_EQ(from_packed.subsets.size(), 1u);
    EXPECT_EQ(from_packed.subsets[0].material.texture_file, texture);
}

TEST(XMeshLimits, ACompressedFileUnpacksToNoMoreThanItsLimit) {
    // A few kilobytes that would unpack to 17 MB of spaces: refused by the size they claim.
    const std::string body = HEAD + std::string(MAX_X_FILE_BYTES + 1, ' ') + "Mesh {" + TRIANGLE + "}\n";
    const std::vector<uint8_t> packed =
        test::compress_x(std::vector<uint8_t>(body.begin(), body.end()), 32768);
    Mesh mesh;
    const DecodeResult r = decode_x_mesh(packed.data(), packed.size(), mesh);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("bytes unpacked"), std::string::npos) << r.reason;
}

TEST(XMeshLimits, ThePackMayDrawNoMoreThanItsBudget) {
    Mesh mesh;
    ASSERT_TRUE(decode(mesh_of_faces(1000), mesh).ok);
    ASSERT_EQ(mesh.triangle_count(), 1000u);
    EXPECT_TRUE(fit_pack_mesh_budget(0, mesh).ok);
    EXPECT_TRUE(fit_pack_mesh_budget(MAX_PACK_MESH_TRIANGLES - 1000, mesh).ok);
    const DecodeResult past = fit_pack_mesh_budget(MAX_PACK_MESH_TRIANGLES - 999, mesh);
    EXPECT_FALSE(past.ok);
    EXPECT_NE(past.reason.find("all meshes together may draw " + std::to_string(MAX_PACK_MESH_TRIANGLES)),
              std::string::npos)
        << past.reason;
    // However much is held already, nothing wraps round.
    EXPECT_FALSE(fit_pack_mesh_budget(SIZE_MAX, mesh).ok);
}

TEST(XMeshLimits, ClaimedButAbsentMaterialsAreDefaultSubsets) {
    // The list claims three and holds one: the two others are kept as default materials.
    Mesh mesh;
    const DecodeResult r = decode(mesh_claiming(3), mesh);
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_EQ(mesh.subsets.size(), 3u);
    EXPECT_EQ(mesh.subsets[0].indices.size(), 3u);
    EXPECT_FLOAT_EQ(mesh.subsets[2].material.diffuse[0], 0.5f);
}

}  // namespace
}  // namespace korvane
