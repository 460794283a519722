#pragma once
// The objects of one world: their storage, creation from templates, deferred
// removal and the lifecycle calls of their components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LiveHandles.h"
#include "platform/scene/SceneObserver.h"
#include "platform/scene/SpareComponents.h"

namespace lc {

class World;

// Old object -> its copy, while a template is copied. The Scene keeps one
// and reuses its storage, so a customer or a banknote made from its template
// does not allocate a lookup table each time.
class CopyMap {
public:
    void Clear() { pairs_.clear(); }
    void Add(const GameObject* from, GameObject* to) { pairs_.emplace_back(from, to); }
    // Call once every object of the tree is added, before any Find.
    void Seal();
    // The copy of `from`, or nullptr when `from` lies outside the copied tree.
    GameObject* Find(const GameObject* from) const;

private:
    std::vector<std::pair<const GameObject*, GameObject*>> pairs_;
};

class Scene : public LiveHandles {
public:
    // `observer` hears of objects that leave the running scene.
    Scene(World& world, SceneObserver& observer);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    World& world() const { return world_; }

    // A new active object at the origin, under `parent` or as a root. Under a
    // template it becomes part of that template.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A template root: never active in the hierarchy, only copied.
    GameObject& CreateTemplate(std::string name);
    // A deep copy of `original` at a world position and rotation, under
    // `parent` or as a root. References inside the original point inside
    // the copy. The copy's root is named "<name>(Clone)".
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // A deep copy keeping the original's local transform, under `parent`.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Sets storage aside for `copies` copies of `original` alive at once
    // under `parent` (objects, their lists, their components and their
    // places among the parent's children), so that a cafe never asks the
    // heap when it reaches a new peak of customers.
    void KeepRoomFor(const GameObject& original, std::size_t copies, GameObject* parent);
    // Removes the object and its children at the end of the frame.
    void Destroy(GameObject& object);

    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::vector<GameObject*>& templates() const { return templates_; }
    // An object by its path from the roots ("Cafe/Desk/Slot1"). A segment
    // "Name#k" picks the k-th later sibling of that name.
    GameObject* Find(std::string_view path) const;
    // A template, or an object inside one, by its path from the template root.
    GameObject* FindTemplate(std::string_view path) const;
    GameObject* Get(ObjectHandle h) const;
    bool IsAlive(ObjectHandle h) const { return IsLive(h); }
    std::size_t objectCount() const { return liveObjects_; }
    // Grows whenever an object is made, a component is attached or an object
    // is reparented or destroyed: what an object finds on itself and its
    // ancestors, and the objects of the tree in their order, stay the same
    // while this stays the same, so a lookup in the tree can be kept.
    std::uint64_t shapeVersion() const { return shapeVersion_; }
    // Destroyed objects and components whose storage waits for the next
    // ones; never part of the scene. For tests.
    std::size_t spareObjectCount() const { return spareObjects_.size(); }
    std::size_t spareComponentCount() const { return spareComponents_.keptCount(); }

    // While loading, objects and components are set up without any hook;
    // EndLoad then wakes every active object in scene order.
    void BeginLoad() { ++suspended_; }
    void EndLoad();

    // Frame loop.
    void RunPendingStarts();
    void FlushDestroyed();
    const std::vector<Component*>& updateList() const { return updates_; }
    const std::vector<Component*>& lateUpdateList() const { return lateUpdates_; }
    const std::vector<Component*>& fixedUpdateList() const { return fixedUpdates_; }

    // Held while a walk over the tree runs (drawing, the interface, the
    // state dump): creating, copying, parenting or showing and hiding an
    // object then is a programmer's error, since the walk's lists would
    // change under it. Queue the edit (Destroy already waits for the frame's
    // end) or make it before the walk.
    class WalkGuard {
    public:
        explicit WalkGuard(const Scene& scene) : scene_(scene) { ++scene_.walking_; }
        ~WalkGuard() { --scene_.walking_; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;

    private:
        const Scene& scene_;
    };
    bool walking() const { return walking_ > 0; }

    // Called by GameObject and Component.
    void OnAttached(Component& c);
    void OnActiveChanged(GameObject& o);
    void OnEnabledChanged(Component& c);
    void Reparent(GameObject& o, GameObject* newParent);
    void Rest(Component& c);

private:
    GameObject& NewObject(std::string name, GameObject* parent);
    // Named `name` followed by `suffix`, in the storage of a destroyed
    // object when there is one, with room for the lists of `like`.
    GameObject& NewObject(std::string_view name, std::string_view suffix, const GameObject& like,
                          GameObject* parent);
    std::unique_ptr<GameObject> TakeSpare(std::size_t nameLength, std::size_t children, std::size_t components);
    GameObject& Place(std::unique_ptr<GameObject> owned, GameObject* parent);
    void RoomForEveryObject();
    // Destroys its components and empties its lists; the object itself
    // waits among the spares.
    void ClearForReuse(GameObject& gone);
    GameObject& CopyHeld(const GameObject& original, GameObject* parent);
    GameObject& CopyTree(const GameObject& src, std::string_view name, std::string_view suffix, GameObject* parent);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void BecameActive(GameObject& o);
    void BecameInactive(GameObject& o);
    void ActivateTree(GameObject& o);
    void MarkPending(GameObject& o);
    void SortByStartOrder();
    void Teardown(GameObject& o);
    static void Compact(std::vector<Component*>& list);
    // The tree changed: a kept lookup may be stale, so every resting
    // component wakes to look again.
    void Reshaped();
    std::vector<GameObject*>& SiblingsOf(GameObject* parent);

    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };

    World& world_;
    SceneObserver& observer_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> templates_;
    std::vector<Component*> updates_, lateUpdates_, fixedUpdates_;
    std::vector<Component*> pendingStarts_, startBatch_;
    std::vector<Component*> resting_;  // room for every listed component, so that resting never allocates
    std::vector<GameObject*> destroyQueue_;
    // Scratch lists kept between calls so that steady frames reuse their
    // storage: the tree being copied, the objects going at the frame's end,
    // the objects switched on and off by one change of an active flag (a
    // hook may switch more; each call works past the entries of its caller),
    // and the start batch with its order of arrival.
    CopyMap copyMap_;
    std::vector<std::pair<Component*, const Component*>> copiedComponents_;
    std::vector<GameObject*> gone_, goneInTreeOrder_;
    std::vector<GameObject*> switchedOn_, switchedOff_;
    std::vector<std::pair<Component*, std::size_t>> startKeys_;
    // Objects destroyed at the end of a frame leave their storage here for
    // the objects made next: a customer or a banknote coming and going then
    // costs no allocation.
    std::vector<std::unique_ptr<GameObject>> spareObjects_;
    SpareComponents spareComponents_;
    bool copying_ = false;
    bool flushing_ = false;
    std::size_t liveObjects_ = 0;
    std::uint64_t shapeVersion_ = 1;
    int suspended_ = 0;
    mutable int walking_ = 0;
    bool tearingDown_ = false;
};

}  // namespace lc
