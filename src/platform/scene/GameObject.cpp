/*
 * Keeps an object's place in the tree and resolves names within it, while the Scene edits the
 * sibling lists and runs the hooks. SetActive and SetParent check or change the object's own
 * state, then hand over to the Scene. Find and Path share the Name#k form that tells siblings of
 * one name apart.
 */
#include "platform/scene/GameObject.h"

#include <charconv>

#include "platform/log/Assert.h"
#include "platform/scene/Scene.h"

namespace lc {

namespace detail {
// Defined where the types are complete; a Ref keeps the scene as a LiveHandles, so it can test
// liveness without touching the object.
GameObject* OwnerOf(GameObject* o) { return o; }
GameObject* OwnerOf(Transform* t) { return &t->gameObject(); }
GameObject* OwnerOf(Component* c) { return &c->gameObject(); }
const LiveHandles* SceneOf(const GameObject* o) { return &o->scene(); }
ObjectHandle HandleOf(const GameObject* o) { return o->handle(); }
}  // namespace detail

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}
GameObject::~GameObject() = default;

World& GameObject::world() const { return scene_->world(); }

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    scene_->OnActiveChanged(*this);
}

void GameObject::RefreshActive(bool parentActive) {
    // The parent's flag must be current, so a subtree is refreshed from its top down.
    activeInHierarchy_ = !template_ && activeSelf_ && parentActive;
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

std::size_t GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return i;
    return 0;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Climbing from the new parent meets this object if the move would close a loop.
    for (GameObject* p = newParent; p; p = p->parent_) {
        LC_ASSERT(p != this, "an object parented under itself or one of its own children");
        if (p == this) return;  // a release build keeps the tree as it was
    }
    // Read before the move, while the old parent still gives the world values.
    const Vec3 pos = transform.position();
    const Quat rot = transform.rotation();
    const Vec3 scale = transform.lossyScale();
    scene_->Reparent(*this, newParent);
    if (worldPositionStays) {
        transform.SetPosition(pos);
        transform.SetRotation(rot);
        const Vec3 parentScale = newParent ? newParent->transform.lossyScale() : Vec3(1.0f);
        // A world scale of 2 under a parent of scale 4 becomes a local 0.5.
        transform.SetLocalScale(scale / parentScale);
    }
}

namespace {

// The k-th object named `name` in `list`, k = 0 for the first.
GameObject* NthNamed(const std::vector<GameObject*>& list, std::string_view name, std::size_t k) {
    for (GameObject* o : list)
        if (o->name == name && k-- == 0) return o;
    return nullptr;
}

}  // namespace

GameObject* detail::FindIn(const std::vector<GameObject*>& list, std::string_view segment) {
    // The whole segment goes first, so an object really named Slot#1 wins over the second Slot.
    if (GameObject* o = NthNamed(list, segment, 0)) return o;
    const auto hash = segment.rfind('#');
    if (hash == std::string_view::npos || hash + 1 == segment.size()) return nullptr;
    std::size_t k = 0;
    const char* first = segment.data() + hash + 1;
    const char* last = segment.data() + segment.size();
    auto [end, ec] = std::from_chars(first, last, k);
    // Slot#0 and Slot#2x find nothing here: the first of a name is written without a number.
    if (ec != std::errc() || end != last || k == 0) return nullptr;
    return NthNamed(list, segment.substr(0, hash), k);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view seg = path.substr(0, slash);
        at = detail::FindIn(at->children_, seg);
        if (!at) return nullptr;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    const auto& siblings = parent_ ? parent_->children_ : (template_ ? scene_->templates() : scene_->roots());
    std::size_t k = 0;
    for (GameObject* o : siblings) {
        if (o == this) break;
        if (o->name == name) ++k;
    }
    // The third sibling named Slot gives k = 2 and so Slot#2, as FindIn counts.
    std::string own = k ? name + "#" + std::to_string(k) : name;
    return parent_ ? parent_->Path() + "/" + own : own;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // Owner and list entry come before OnAttached, which may run Awake and OnEnable at once; ref
    // is taken before the move empties c.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->OnAttached(ref);
}

}  // namespace lc
