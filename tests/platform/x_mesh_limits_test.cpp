// The .x loader's limits: whatever a file claims, the loader keeps no more than its totals allow.
// Each limit is tried at its value (loads) and one past it (refused with a reason), with files
// built from the cheapest objects that reach it, so a small file cannot ask for much memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/assets/mesh.h"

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
        {"corners over all meshes", 3 * MAX_MESH_TRIANGLES,
         [third_corners](size_t n) {
             // n / 3 triangles split over two meshes; one corner more makes a four-corner face.
             const size_t triangles = n / 3;
             std::string s =
                 mesh_of_faces(third_corners / 2) + mesh_of_faces(triangles - third_corners / 2 - 1);
             return s +
                    (n % 3 ? "Mesh { 1; 0;0;0;; 1; 4;0,0,0,0;; }\n" : "Mesh { 1; 0;0;0;; 1; 3;0,0,0;; }\n");
         },
         "more face corners"},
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
