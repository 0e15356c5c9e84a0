// One data pack written into a temporary folder, shared by the tests of this binary.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/formats.h"
#include "tools/datagen/mesh.h"
#include "tools/datagen/meshes.h"

namespace korvane::datagen {

struct TempDir {
    std::string path;
    explicit TempDir(const std::string& tag) {
        path = (std::filesystem::temp_directory_path() /
                ("korvane-datagen-" + tag + "-" + std::to_string(::getpid())))
                   .string();
        std::filesystem::remove_all(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Pack {
    TempDir dir{"pack"};
    PackReport report;
    bool ok = false;
    Pack() { ok = write_data_pack(dir.path, report); }
    std::string file(const std::string& rel) const { return dir.path + "/data/" + rel; }
};

inline const Pack& pack() {
    static Pack p;
    return p;
}

// A mesh of the pack read back with our .x reader (fails the test when it does not parse).
inline Mesh pack_mesh(int id) {
    Bytes b;
    EXPECT_TRUE(read_file(pack().file(mesh_files[id]), b)) << mesh_files[id];
    XMesh x;
    std::string why;
    EXPECT_TRUE(read_x(std::string(b.begin(), b.end()), x, &why)) << mesh_files[id] << ": " << why;
    return from_xmesh(x);
}

}  // namespace korvane::datagen
