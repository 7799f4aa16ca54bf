/*
 * Draws a frame's 3D content in two passes that share one view-projection matrix: opaque lit
 * meshes first, then blended triangles tested against the depth those meshes left. Create links
 * both programs and uploads the fixed shape meshes, while the world triangles are uploaded anew in
 * each Draw that has some. Vertex arrays remember the attribute layout, so drawing just binds
 * them. Draw sets the OpenGL state it depends on instead of trusting what the previous frame left.
 * Creation, drawing and destruction all need the same context current.
 */
#include "render/window/SceneRenderer.h"

#include <GL/glcorearb.h>
#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "render/ShapeMeshes.h"

namespace render {

namespace {

// The flat output takes its value from one vertex of each triangle, so a whole face gets a single
// shade. Its normal is already in world space, like the light direction it is compared with.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
flat out vec3 worldNormal;
void main() {
    worldNormal = normalize(normalMatrix * normal);
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

// Brightness runs from 0.45 for a face turned away from the light to 1.0 for one facing it; at 60
// degrees the dot product is 0.5 and the factor 0.45 + 0.275 = 0.725.
constexpr const char* kLitFragment = R"(#version 330 core
flat in vec3 worldNormal;
uniform vec4 color;
uniform vec3 towardsLight;
out vec4 fragment;
void main() {
    float diffuse = max(dot(normalize(worldNormal), towardsLight), 0.0);
    fragment = vec4(color.rgb * (0.45 + 0.55 * diffuse), color.a);
}
)";

// There is no model matrix here: these vertices arrive in world space with a colour of their own.
constexpr const char* kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
uniform mat4 viewProjection;
out vec4 vertexColor;
void main() {
    vertexColor = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

constexpr const char* kUnlitFragment = R"(#version 330 core
in vec4 vertexColor;
out vec4 fragment;
void main() { fragment = vertexColor; }
)";

// Returns 0 on failure, which OpenGL never gives to a real shader, with the log in error, cut to
// fit the buffer. On success error is left untouched.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = fmt::format("a shader does not compile: {}", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is just marked for deletion here and is freed with the
    // program, so neither outcome below has to delete it again.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = fmt::format("the shaders do not link: {}", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The upper-left 3x3 of the inverse transpose: normals stay perpendicular under a non-uniform scale.
std::array<float, 9> NormalMatrix(const engine::Matrix4x4& model) {
    const engine::Matrix4x4 n = model.inverse().transpose();
    // The first index runs fastest, giving the column order that glUniformMatrix3fv expects with
    // GL_FALSE. A scale of (2, 1, 1) yields the diagonal (0.5, 1, 1).
    return {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1), n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
}

// Its sign tells whether the model matrix mirrors: scale (-1, 1, 1) gives -1, while (-1, -1, 1)
// gives 1, being a plain half turn. Translation plays no part.
float Determinant3x3(const engine::Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// A zero vector has no direction and would divide by zero, so it becomes straight up.
engine::Vector3 Normalized(engine::Vector3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? engine::Vector3{v.x / length, v.y / length, v.z / length} : engine::Vector3{0, 1, 0};
}

}  // namespace

// When a program fails to link, the destructor still runs on the partly filled object; that works
// because unset names are 0, which the glDelete calls ignore.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    r->litProgram_ = Link(kLitVertex, kLitFragment, error);
    if (!r->litProgram_) return nullptr;
    r->unlitProgram_ = Link(kUnlitVertex, kUnlitFragment, error);
    if (!r->unlitProgram_) return nullptr;
    r->litModel_ = glGetUniformLocation(r->litProgram_, "model");
    r->litViewProjection_ = glGetUniformLocation(r->litProgram_, "viewProjection");
    r->litNormal_ = glGetUniformLocation(r->litProgram_, "normalMatrix");
    r->litColor_ = glGetUniformLocation(r->litProgram_, "color");
    r->litLight_ = glGetUniformLocation(r->litProgram_, "towardsLight");
    r->unlitViewProjection_ = glGetUniformLocation(r->unlitProgram_, "viewProjection");

    for (int kind = 0; kind < kKinds; ++kind) {
        // The slot in meshes_ is the numeric value of the kind, and Draw indexes with the same
        // cast, so kKinds has to cover each value of the enum.
        const std::vector<MeshVertex>& vertices = ShapeMesh(static_cast<engine::Shape::Kind>(kind)).vertices;
        Mesh& mesh = r->meshes_[static_cast<std::size_t>(kind)];
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Records the bound vertex buffer in the vertex array along with the layout, so the buffer
        // must be bound before this call. Attributes 0 and 1 match the locations in the shaders.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        mesh.vertexCount = static_cast<int>(vertices.size());
    }

    // This buffer gets no storage yet: worldCapacity_ is 0, so the first Draw with world triangles
    // allocates it. Later reallocations keep the same buffer name, so the layout recorded here
    // stays valid.
    glGenVertexArrays(1, &r->worldVao_);
    glGenBuffers(1, &r->worldVbo_);
    glBindVertexArray(r->worldVao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->worldVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<const void*>(offsetof(WorldVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<const void*>(offsetof(WorldVertex, color)));
    glBindVertexArray(0);
    return r;
}

SceneRenderer::~SceneRenderer() {
    for (Mesh& mesh : meshes_) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    glDeleteBuffers(1, &worldVbo_);
    glDeleteVertexArrays(1, &worldVao_);
    glDeleteProgram(litProgram_);
    glDeleteProgram(unlitProgram_);
}

void SceneRenderer::Draw(const DrawList& list, const Viewport& viewport) {
    glViewport(0, 0, viewport.drawableWidth, viewport.drawableHeight);
    // glClear obeys both the scissor box and the depth mask, so leftovers from earlier drawing
    // could keep parts of the old frame or its depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is just the clear colour.
    if (!list.hasCamera) return;

    // The view applies first, then the projection, since the shaders multiply column vectors from
    // the right.
    const engine::Matrix4x4 viewProjection = list.projection * list.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The unit meshes are counter-clockwise in eye space.
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    glUseProgram(litProgram_);
    glUniformMatrix4fv(litViewProjection_, 1, GL_FALSE, viewProjection.data());
    const engine::Vector3 light = Normalized(list.lightDirection);
    // The list holds the way the light travels and the shader wants the way back to it: (0, -2, 0)
    // becomes (0, 1, 0), which lights upward faces fully.
    glUniform3f(litLight_, -light.x, -light.y, -light.z);
    for (const MeshDraw& draw : list.meshes) {
        const Mesh& mesh = meshes_[static_cast<std::size_t>(draw.kind)];
        glUniformMatrix4fv(litModel_, 1, GL_FALSE, draw.model.data());
        const std::array<float, 9> normal = NormalMatrix(draw.model);
        glUniformMatrix3fv(litNormal_, 1, GL_FALSE, normal.data());
        glUniform4f(litColor_, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
        // A mirrored part turns its faces inside out; cull its other side instead.
        const bool mirrored = Determinant3x3(draw.model) < 0.0f;
        if (mirrored) glFrontFace(GL_CW);
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
        // Put back at once, since the next mesh assumes the usual winding.
        if (mirrored) glFrontFace(GL_CCW);
    }

    if (!list.worldTriangles.empty()) {
        // Ribbons and sprites are seen from both sides and do not hide what is behind them.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth writing stops but testing goes on, so solid shapes still cover triangles behind
        // them while overlapping triangles blend in list order.
        glDepthMask(GL_FALSE);
        glUseProgram(unlitProgram_);
        glUniformMatrix4fv(unlitViewProjection_, 1, GL_FALSE, viewProjection.data());
        glBindVertexArray(worldVao_);
        glBindBuffer(GL_ARRAY_BUFFER, worldVbo_);
        const std::size_t bytes = list.worldTriangles.size() * sizeof(WorldVertex);
        // Doubling spares a reallocation at each small growth: 1000 bytes reserve 2000, a later
        // 1800 fits, and 2400 reserves 4800. The store does not shrink.
        if (bytes > worldCapacity_) {
            worldCapacity_ = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(worldCapacity_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.worldTriangles.data());
        // The count comes from this frame's list, so older vertices further along the buffer are
        // not drawn.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.worldTriangles.size()));
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Left off so that flat drawing after this is neither hidden by scene depth nor culled.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace render
