/*
 * Walks the scene tree once per call and sorts what it finds into draw lists. Collect empties the
 * lists, keeps the times, eye and view direction in members, and starts Visit at each root with an
 * identity matrix. Visit hands the world matrix down and files components into per-kind lists, the
 * flat list or the light. Back in Collect, the lists are ordered by depth and joined into one
 * batch per kind. The results hold raw component pointers, so they must be used while those
 * components live.
 */
#include "platform/render/SceneCollector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Camera.h"
#include "platform/render/DoorSwing.h"
#include "platform/render/PoseSource.h"
#include "platform/render/WalkSwing.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"

namespace lc {

void SceneCollector::Collect(Scene& scene, const Camera* camera, double gameSeconds, float realSeconds) {
    const Scene::WalkGuard walking(scene);
    gameSeconds_ = gameSeconds;
    realSeconds_ = realSeconds;
    for (std::size_t k = 0; k < meshes_.size(); ++k) {
        meshes_[k].instances.clear();
        seeThrough_[k].clear();
        others_[k].clear();
    }
    flats_.clear();
    light_ = nullptr;
    // Without a camera, eye_ and view_ keep their last values, at first the origin looking along
    // +z, so depths are still defined.
    if (camera) {
        eye_ = camera->transform().position();
        view_ = camera->transform().forward();
    }
    for (GameObject* root : scene.roots()) Visit(*root, Mat4(1.0f));
    for (std::size_t k = 0; k < meshes_.size(); ++k) {
        MeshBatch& b = meshes_[k];
        NearFirst(b.instances);
        NearFirst(others_[k]);
        // Each count is taken before the next group is appended, so it marks where that group
        // starts. With 3 casters, 2 other opaque and 1 see-through instance, casters is 3, opaque
        // is 5 and the size is 6.
        b.casters = b.instances.size();
        b.instances.insert(b.instances.end(), others_[k].begin(), others_[k].end());
        b.opaque = b.instances.size();
        auto& clear = seeThrough_[k];
        std::sort(clear.begin(), clear.end(), [this](const MeshInstance& a, const MeshInstance& c) {
            return glm::dot(Vec3(a.model[3]) - eye_, view_) > glm::dot(Vec3(c.model[3]) - eye_, view_);
        });
        b.instances.insert(b.instances.end(), clear.begin(), clear.end());
    }
    // Stable, so flat things at equal depth stay in tree order.
    std::stable_sort(flats_.begin(), flats_.end(), [](const FlatItem& a, const FlatItem& b) { return a.depth > b.depth; });
}

// Opaque things nearest the camera first, each by its far side: what they
// hide is then skipped by the depth test instead of lit and shaded first,
// and the big floors, whose far side is farthest, go last. A software
// rasteriser pays for every pixel it shades.
void SceneCollector::NearFirst(std::vector<MeshInstance>& instances) {
    auto farSide = [this](const MeshInstance& m) {
        // Half the diagonal of a unit box under this matrix: scales 3, 4 and 12 give 0.5 * 13 =
        // 6.5.
        const float reach = 0.5f * std::sqrt(glm::dot(Vec3(m.model[0]), Vec3(m.model[0])) +
                                             glm::dot(Vec3(m.model[1]), Vec3(m.model[1])) +
                                             glm::dot(Vec3(m.model[2]), Vec3(m.model[2])));
        return glm::dot(Vec3(m.model[3]) - eye_, view_) + reach;
    };
    depthScratch_.resize(instances.size());
    order_.resize(instances.size());
    for (std::size_t i = 0; i < instances.size(); ++i) {
        depthScratch_[i] = farSide(instances[i]);
        order_[i] = static_cast<std::uint32_t>(i);
    }
    // Sorts indices rather than whole matrices; the index breaks ties, so equal depths keep the
    // order of the walk.
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return depthScratch_[a] < depthScratch_[b] || (depthScratch_[a] == depthScratch_[b] && a < b);
    });
    sorted_.clear();
    for (std::uint32_t i : order_) sorted_.push_back(instances[i]);
    instances.swap(sorted_);
}

void SceneCollector::Visit(GameObject& o, const Mat4& parentWorld) {
    if (!o.activeSelf()) return;
    Mat4 local = o.transform.localMatrix();
    // Swings must be applied in a pass of their own, because a mesh may stand before its swing in
    // the component list and still needs the finished matrix.
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* swing = dynamic_cast<WalkSwing*>(c.get())) {
            const PoseSource* pose = PoseSourceOf(o);
            if (pose) local = local * glm::mat4_cast(swing->PoseAt(gameSeconds_, pose->GetFloat(swing->strideParameter)));
        } else if (auto* door = dynamic_cast<DoorSwing*>(c.get())) {
            const PoseSource* pose = PoseSourceOf(o);
            // Advance gets realSeconds_ on each visit, so a second Collect for the same frame
            // should pass 0.
            local = local * glm::mat4_cast(door->Advance(pose ? pose->currentStateName() : "", realSeconds_));
        }
    }
    const Mat4 world = parentWorld * local;
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        Component* raw = c.get();
        // Leaves the whole object, so its later components and all its children are skipped too.
        if (dynamic_cast<Canvas*>(raw)) return;  // an interface: drawn over the scene
        if (auto* mr = dynamic_cast<MeshRenderer*>(raw)) {
            MeshInstance inst{world, glm::transpose(glm::inverse(glm::mat3(world))), mr->color};
            const auto kind = static_cast<std::size_t>(mr->mesh);
            // Alpha is tested first: a see-through mesh is kept out of the casters even when
            // castShadows is set.
            if (mr->color.a < 1.0f) seeThrough_[kind].push_back(inst);
            else if (mr->castShadows) meshes_[kind].instances.push_back(inst);
            else others_[kind].push_back(inst);
        } else if (auto* light = dynamic_cast<Light*>(raw)) {
            // The first enabled light in tree order wins.
            if (!light_) light_ = light;
        } else if (dynamic_cast<SpriteRenderer*>(raw) || dynamic_cast<TextLabel*>(raw) ||
                   dynamic_cast<ParticleBurst*>(raw)) {
            if (auto* burst = dynamic_cast<ParticleBurst*>(raw); burst && !burst->isPlaying()) continue;
            flats_.push_back({raw, world, glm::dot(Vec3(world[3]) - eye_, view_)});
        }
    }
    for (GameObject* child : o.children()) Visit(*child, world);
}

std::size_t SceneCollector::meshCount() const {
    std::size_t n = 0;
    for (const auto& b : meshes_) n += b.instances.size();
    return n;
}

}  // namespace lc
