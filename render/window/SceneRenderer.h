#pragma once
// Draws the 3D part of a draw list with OpenGL 3.3 core: the shapes flat-shaded by one directional
// light plus ambient, with depth and back-face culling, then the world triangles (lines, particles,
// billboards) unlit and alpha-blended over them. Needs the window's context to be current.
#include <array>
#include <memory>
#include <string>

#include "render/DrawList.h"
#include "render/Viewport.h"

namespace render {

class SceneRenderer {
public:
    // Compiles the shaders and uploads the unit meshes once; none, with the reason, on failure.
    static std::unique_ptr<SceneRenderer> Create(std::string& error);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the list's colour and draws its meshes and world triangles.
    void Draw(const DrawList& list, const Viewport& viewport);

private:
    SceneRenderer() = default;

    struct Mesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        int vertexCount = 0;
    };
    static constexpr int kKinds = 4;  // engine::Shape::Kind

    unsigned litProgram_ = 0;
    int litModel_ = -1, litViewProjection_ = -1, litNormal_ = -1, litColor_ = -1, litLight_ = -1;
    unsigned unlitProgram_ = 0;
    int unlitViewProjection_ = -1;
    std::array<Mesh, kKinds> meshes_{};
    unsigned worldVao_ = 0;
    unsigned worldVbo_ = 0;
    std::size_t worldCapacity_ = 0;  // bytes of the world buffer's store
};

}  // namespace render
