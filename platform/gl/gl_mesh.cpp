// Meshes on the GPU: each subset in buffers of its own, drawn with the current world matrix and
// texture in white (the files' materials are not used, and there is no lighting).
#include <cstddef>
#include <cstdio>
#include <vector>

#include "platform/assets/mesh.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_state.h"

namespace korvane {

bool GlRenderer::load_mesh(int id, const char* path) {
    if (id < 0 || id >= MESH_COUNT) return false;
    std::vector<uint8_t> bytes;
    Mesh mesh;
    release_mesh(id);
    // A missing file: the id keeps no subsets; one refused for what it is is said.
    if (const DecodeResult read = read_file_bytes(path, MESH_FILE, bytes); !read) {
        if (!nothing_there(read))
            std::fprintf(stderr, "korvane: %s: not loaded: %s\n", path, read.reason.c_str());
        return false;
    }
    // A file that does not decode, or would take the meshes past what they may draw together,
    // is a missing file too, and says so.
    DecodeResult r = decode_x_mesh(bytes.data(), bytes.size(), mesh);
    if (r) {
        size_t held = 0;
        for (size_t t : s_->mesh_triangles) held += t;
        r = fit_pack_mesh_budget(held, mesh);
    }
    if (!r) {
        std::fprintf(stderr, "korvane: %s: not loaded: %s\n", path, r.reason.c_str());
        return false;
    }
    return set_mesh(id, mesh);
}

bool GlRenderer::set_mesh(int id, const Mesh& mesh) {
    if (!ready() || id < 0 || id >= MESH_COUNT) return false;
    release_mesh(id);
    auto& subsets = s_->meshes[static_cast<size_t>(id)];
    for (const MeshSubset& sub : mesh.subsets) {
        State::SubsetGpu g;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        // In the layout of the map's vertices, with the white a mesh is drawn in: one vertex
        // layout for everything the renderer draws.
        std::vector<BlockVertex> v(sub.vertices.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const MeshVertex& m = sub.vertices[i];
            v[i] = {m.x, m.y, m.z, 0xFFFFFFFFu, m.u, m.v};
        }
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BlockVertex)), v.data(),
                     GL_STATIC_DRAW);
        setup_block_vertex_layout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sub.indices.size() * sizeof(uint32_t)),
                     sub.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        // An index outside the subset's vertices would read past the buffer: such a subset
        // draws nothing.
        bool indices_ok = sub.indices.size() % 3 == 0;
        for (uint32_t i : sub.indices)
            if (i >= sub.vertices.size()) indices_ok = false;
        g.index_count = indices_ok ? static_cast<GLsizei>(sub.indices.size()) : 0;
        subsets.push_back(g);
    }
    s_->mesh_triangles[static_cast<size_t>(id)] = mesh.triangle_count();
    return true;
}

void GlRenderer::release_mesh(int id) {
    if (id < 0 || id >= MESH_COUNT) return;
    auto& subsets = s_->meshes[static_cast<size_t>(id)];
    for (State::SubsetGpu& g : subsets) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    subsets.clear();
    s_->mesh_triangles[static_cast<size_t>(id)] = 0;
}

void GlRenderer::release_meshes() {
    for (int id = 0; id < MESH_COUNT; ++id) release_mesh(id);
}

void GlRenderer::State::draw_mesh(int id) {
    if (id < 0 || id >= MESH_COUNT) return;
    const auto& subsets = meshes[static_cast<size_t>(id)];
    if (subsets.empty()) return;
    use(false, true);  // meshes are drawn in opaque white
    for (const SubsetGpu& g : subsets) {
        if (g.index_count == 0) continue;
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
        ++draw_calls;
    }
}

}  // namespace korvane
