#pragma once
// What one frame of the 3D scene shows, gathered in one walk of the scene
// tree: the primitives by kind (shadow casters first), the light, and the
// flat things (sprites, labels, sparks) sorted far to near. Hidden objects
// and disabled components are left out; interface trees are drawn apart.
// No GL here, so tests can check what would be drawn.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Math.h"

namespace lc {

class Camera;
class Component;
class GameObject;
class Light;
class Scene;

struct MeshInstance {
    Mat4 model{1.0f};
    glm::mat3 normal{1.0f};  // for normals: inverse transpose of the model's 3 x 3 part
    Color color;
};

struct MeshBatch {
    // Opaque shadow casters, then other opaque ones (each group near to
    // far), then see-through ones (far to near).
    std::vector<MeshInstance> instances;
    std::size_t casters = 0;
    std::size_t opaque = 0;
};

struct FlatItem {
    const Component* component = nullptr;  // SpriteRenderer, TextLabel or ParticleBurst
    Mat4 world{1.0f};
    float depth = 0;  // along the camera's view
};

class SceneCollector {
public:
    // `gameSeconds` sets the walk cycles; `realSeconds` since the last
    // frame moves the doors.
    void Collect(Scene& scene, const Camera* camera, double gameSeconds = 0, float realSeconds = 0);

    const std::array<MeshBatch, kPrimitiveTypeCount>& meshes() const { return meshes_; }
    const Light* light() const { return light_; }
    const std::vector<FlatItem>& flats() const { return flats_; }
    std::size_t meshCount() const;

private:
    void Visit(GameObject& object, const Mat4& parentWorld);
    void NearFirst(std::vector<MeshInstance>& instances);
    std::array<MeshBatch, kPrimitiveTypeCount> meshes_;
    std::array<std::vector<MeshInstance>, kPrimitiveTypeCount> seeThrough_, others_;
    std::vector<float> depthScratch_;
    std::vector<std::uint32_t> order_;
    std::vector<MeshInstance> sorted_;
    std::vector<FlatItem> flats_;
    const Light* light_ = nullptr;
    Vec3 eye_{0.0f}, view_{0, 0, 1};
    double gameSeconds_ = 0;
    float realSeconds_ = 0;
};

}  // namespace lc
