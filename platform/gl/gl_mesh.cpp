// Meshes on the GPU: each subset in buffers of its own, drawn with the current world matrix and
// texture in white (the files' materials are not used, and there is no lighting).
#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

#include "platform/assets/mesh.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_state.h"

namespace korvane {

bool GlRenderer::load_mesh(int id, const char* path) {
    if (id < 0 || id >= MESH_COUNT) return false;
    std::vector<uint8_t> bytes;
    Mesh mesh;
    if (!read_file_bytes(path, bytes) || !decode_x_mesh(bytes.data(), bytes.size(), mesh)) {
        // A file that does not decode is a missing file: the id keeps no subsets.
        release_mesh(id);
        return false;
    }
    return set_mesh(id, mesh);
}

bool GlRenderer::set_mesh(int id, const Mesh& mesh) {
    if (s_->program == 0 || id < 0 || id >= MESH_COUNT) return false;
    release_mesh(id);
    auto& subsets = s_->meshes[static_cast<size_t>(id)];
    for (const MeshSubset& sub : mesh.subsets) {
        State::SubsetGpu g;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sub.vertices.size() * sizeof(MeshVertex)),
                     sub.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
        // No colour in a mesh's vertices: the constant white of attribute 1 stands in.
        glDisableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, u)));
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
}

void GlRenderer::release_meshes() {
    for (int id = 0; id < MESH_COUNT; ++id) release_mesh(id);
}

int GlRenderer::mesh_subsets(int id) const {
    if (id < 0 || id >= MESH_COUNT) return 0;
    return static_cast<int>(s_->meshes[static_cast<size_t>(id)].size());
}

void GlRenderer::State::draw_mesh(int id) {
    if (id < 0 || id >= MESH_COUNT) return;
    const auto& subsets = meshes[static_cast<size_t>(id)];
    if (subsets.empty()) return;
    set_world_uniforms();
    glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
    for (const SubsetGpu& g : subsets) {
        if (g.index_count == 0) continue;
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
        ++draw_calls;
    }
}

}  // namespace korvane
