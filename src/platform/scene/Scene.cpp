#include "platform/scene/Scene.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/log/Assert.h"
#include "platform/scene/ComponentType.h"

namespace lc {

void CopyMap::Seal() {
    std::sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

GameObject* CopyMap::Find(const GameObject* from) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), from,
                               [](const auto& pair, const GameObject* key) { return pair.first < key; });
    return it != pairs_.end() && it->first == from ? it->second : nullptr;
}

Scene::Scene(World& world, SceneObserver& observer) : world_(world), observer_(observer) {
    updates_.reserve(256);
    lateUpdates_.reserve(64);
    fixedUpdates_.reserve(64);
}

Scene::~Scene() {
    tearingDown_ = true;
    // What the systems keep of an object (its routines, whose frames may
    // still point at its components; its bodies, its agents) goes first,
    // while every component still lives.
    for (auto& s : slots_)
        if (s.object) observer_.ObjectDestroyed(*s.object);
    // Components may hold references into one another; drop them without hooks.
    for (auto& s : slots_)
        if (s.object) s.object->components_.clear();
    slots_.clear();
    MarkAllGone();
}

GameObject& Scene::NewObject(std::string name, GameObject* parent) {
    LC_ASSERT(!walking(), "a tree edited in the middle of a walk over it");
    return Place(std::make_unique<GameObject>(*this, std::move(name)), parent);
}

namespace {

// Spare storage too small for the object that takes it grows with room to
// spare, so that it fits whichever object of a tree asks for it next time.
constexpr std::size_t kSpareListRoom = 8;
constexpr std::size_t kSpareNameRoom = 31;

template <class List>
void RoomFor(List& list, std::size_t n) {
    if (n > list.capacity()) list.reserve(std::max(n, kSpareListRoom));
}

}  // namespace

std::unique_ptr<GameObject> Scene::TakeSpare(std::size_t nameLength, std::size_t children, std::size_t components) {
    if (spareObjects_.empty()) return nullptr;
    // The latest one whose storage is large enough, else the latest: the
    // objects of a tree come back in the order a copy of it asks for them.
    auto fit = spareObjects_.end() - 1;
    for (auto it = spareObjects_.end(); it != spareObjects_.begin();) {
        --it;
        const GameObject& o = **it;
        if (o.name.capacity() >= nameLength && o.children_.capacity() >= children &&
            o.components_.capacity() >= components) {
            fit = it;
            break;
        }
    }
    std::unique_ptr<GameObject> owned = std::move(*fit);
    spareObjects_.erase(fit);
    return owned;
}

GameObject& Scene::NewObject(std::string_view name, std::string_view suffix, const GameObject& like,
                             GameObject* parent) {
    LC_ASSERT(!walking(), "a tree edited in the middle of a walk over it");
    std::unique_ptr<GameObject> owned =
        TakeSpare(name.size() + suffix.size(), like.children_.size(), like.components_.size());
    if (!owned) {
        // A copy may be destroyed and its storage reused for any object of
        // any tree: it gets the room a spare keeps from the start, so that
        // neither its removal nor its reuse allocates.
        std::string full;
        full.reserve(std::max(name.size() + suffix.size(), kSpareNameRoom));
        full.append(name).append(suffix);
        GameObject& o = Place(std::make_unique<GameObject>(*this, std::move(full)), parent);
        RoomFor(o.children_, std::max(like.children_.size(), kSpareListRoom));
        RoomFor(o.components_, std::max(like.components_.size(), kSpareListRoom));
        return o;
    }
    GameObject& o = *owned;
    // Built anew where the old one was, exactly as a new object starts,
    // with the storage of its name and lists handed over.
    std::string keptName = std::move(o.name);
    keptName.assign(name).append(suffix);
    std::string keptTag = std::move(o.tag);
    std::vector<GameObject*> keptChildren = std::move(o.children_);
    std::vector<std::unique_ptr<Component>> keptComponents = std::move(o.components_);
    std::destroy_at(&o);
    std::construct_at(&o, *this, std::move(keptName));
    keptTag.assign(o.tag);
    o.tag = std::move(keptTag);
    keptChildren.clear();
    keptComponents.clear();
    o.children_ = std::move(keptChildren);
    o.components_ = std::move(keptComponents);
    RoomFor(o.children_, like.children_.size());
    RoomFor(o.components_, like.components_.size());
    return Place(std::move(owned), parent);
}

GameObject& Scene::Place(std::unique_ptr<GameObject> owned, GameObject* parent) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
        RoomForEveryObject();
    }
    Reshaped();
    Slot& slot = slots_[index];
    slot.object = std::move(owned);
    GameObject& o = *slot.object;
    o.handle_ = {index, slot.generation};
    MarkLive(o.handle_);
    ++liveObjects_;
    if (parent) {
        o.parent_ = parent;
        o.transform.SetParent(&parent->transform);
        o.template_ = parent->template_;
        parent->children_.push_back(&o);
        o.RefreshActive(parent->activeInHierarchy_);
    } else {
        roots_.push_back(&o);
        o.RefreshActive(true);
    }
    return o;
}

void Scene::RoomForEveryObject() {
    // The lists of objects destroyed in one frame never hold more than
    // there are objects: they grow with the slot table, when a new object
    // is made, and never at the end of a frame with customers leaving.
    const std::size_t n = slots_.capacity();
    if (freeSlots_.capacity() >= n) return;
    freeSlots_.reserve(n);
    ReserveLive(n);
    destroyQueue_.reserve(n);
    gone_.reserve(n);
    goneInTreeOrder_.reserve(n);
    spareObjects_.reserve(n);
}

void Scene::ClearForReuse(GameObject& gone) {
    Reshaped();
    // The components go first and in order, as they would with the object.
    for (auto& c : gone.components_)
        if (c) spareComponents_.Keep(std::move(c));
    gone.components_.clear();
    gone.children_.clear();
    gone.parent_ = nullptr;
    gone.transform.parent_ = nullptr;
    gone.transform.Mark();
    // Room for the usual object of any tree, so that whichever object asks
    // for this storage next finds it large enough; a failure only leaves
    // the storage as it was.
    try {
        RoomFor(gone.children_, kSpareListRoom);
        RoomFor(gone.components_, kSpareListRoom);
        if (gone.name.capacity() < kSpareNameRoom) gone.name.reserve(kSpareNameRoom);
    } catch (const std::bad_alloc&) {
    }
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    GameObject& o = NewObject(std::move(name), parent);
    if (!suspended_ && o.activeInHierarchy_) BecameActive(o);
    return o;
}

GameObject& Scene::CreateTemplate(std::string name) {
    GameObject& o = NewObject(std::move(name), nullptr);
    roots_.pop_back();
    templates_.push_back(&o);
    o.template_ = true;
    o.activeInHierarchy_ = false;
    return o;
}

GameObject& Scene::CopyTree(const GameObject& src, std::string_view name, std::string_view suffix,
                           GameObject* parent) {
    GameObject& o = NewObject(name, suffix, src, parent);
    copyMap_.Add(&src, &o);
    o.components_.reserve(src.components_.size());
    o.children_.reserve(src.children_.size());
    o.tag = src.tag;
    o.activeSelf_ = src.activeSelf_;
    o.RefreshActive(parent ? parent->activeInHierarchy_ : true);
    o.transform.SetLocalPosition(src.transform.localPosition());
    o.transform.SetLocalRotation(src.transform.localRotation());
    o.transform.SetLocalScale(src.transform.localScale());
    for (const auto& c : src.components_) {
        if (!c->copy_) continue;  // a type that cannot be copied stays behind
        std::unique_ptr<Component> copy = spareComponents_.CopyOf(*c);
        copy->type_ = c->type_;
        copy->copy_ = c->copy_;
        copy->hooks_ = c->hooks_;
        copy->startOrder_ = c->startOrder_;
        copiedComponents_.emplace_back(copy.get(), c.get());
        o.Attach(std::move(copy));
    }
    for (GameObject* child : src.children_) CopyTree(*child, child->name, {}, &o);
    return o;
}

GameObject& Scene::CopyHeld(const GameObject& original, GameObject* parent) {
    LC_ASSERT(!walking(), "a tree edited in the middle of a walk over it");
    LC_ASSERT(!copying_, "a template copied while another is being copied");
    copying_ = true;
    ++suspended_;
    copyMap_.Clear();
    copiedComponents_.clear();
    GameObject& copy = CopyTree(original, original.name, "(Clone)", parent);
    copyMap_.Seal();
    for (auto& [to, from] : copiedComponents_)
        if (to->type_) to->type_->Remap(*to, *from, copyMap_);
    copiedComponents_.clear();
    --suspended_;
    copying_ = false;
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    GameObject& copy = CopyHeld(original, parent);
    if (!suspended_) ActivateTree(copy);
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    GameObject& copy = CopyHeld(original, parent);
    copy.transform.SetPosition(position);
    copy.transform.SetRotation(rotation);
    if (!suspended_) ActivateTree(copy);
    return copy;
}

void Scene::KeepRoomFor(const GameObject& original, std::size_t copies, GameObject* parent) {
    LC_ASSERT(!walking(), "room kept in the middle of a walk over the tree");
    std::vector<const GameObject*> tree{&original};
    std::vector<std::pair<const ComponentCopy*, std::size_t>> perCopy;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto& c : tree[i]->components_) {
            if (!c->copy_) continue;
            auto it = std::find_if(perCopy.begin(), perCopy.end(), [&](const auto& t) { return t.first == c->copy_; });
            if (it == perCopy.end()) perCopy.emplace_back(c->copy_, 1);
            else ++it->second;
        }
        for (const GameObject* child : tree[i]->children_) tree.push_back(child);
    }
    for (const auto& [type, count] : perCopy) spareComponents_.KeepRoom(*type, count * copies);
    // Objects shaped for the tree's largest name and lists, in as many slots.
    std::size_t name = kSpareNameRoom, children = kSpareListRoom, components = kSpareListRoom;
    for (const GameObject* o : tree) {
        name = std::max(name, o->name.size() + std::string_view("(Clone)").size());
        children = std::max(children, o->children_.size());
        components = std::max(components, o->components_.size());
    }
    const std::size_t objects = tree.size() * copies;
    spareObjects_.reserve(spareObjects_.size() + objects);
    for (std::size_t i = 0; i < objects; ++i) {
        std::string kept;
        kept.reserve(name);
        auto spare = std::make_unique<GameObject>(*this, std::move(kept));
        spare->children_.reserve(children);
        spare->components_.reserve(components);
        spareObjects_.push_back(std::move(spare));
    }
    slots_.reserve(slots_.size() + objects);
    RoomForEveryObject();
    std::vector<GameObject*>& siblings = SiblingsOf(parent);
    siblings.reserve(siblings.size() + copies);
}

void Scene::EndLoad() {
    if (--suspended_ > 0) return;
    // Wake what became active while hooks were held back, in scene order.
    for (std::size_t i = 0; i < roots_.size(); ++i) ActivateTree(*roots_[i]);
}

void Scene::ActivateTree(GameObject& o) {
    if (!o.activeInHierarchy_) return;
    BecameActive(o);
    for (std::size_t i = 0; i < o.children_.size(); ++i) ActivateTree(*o.children_[i]);
}

void Scene::Wake(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    c.awoken_ = true;
    if (c.hooks_ & kHookUpdate) updates_.push_back(&c);
    if (c.hooks_ & kHookLateUpdate) lateUpdates_.push_back(&c);
    if (c.hooks_ & kHookFixedUpdate) fixedUpdates_.push_back(&c);
    const std::size_t listed = updates_.size() + lateUpdates_.size() + fixedUpdates_.size();
    if (resting_.capacity() < listed) resting_.reserve(std::max<std::size_t>(64, 2 * listed));
    c.Awake();
}

void Scene::Rest(Component& c) {
    if (c.listedResting_) return;
    // Only a listed component has hooks to pass over; the room was made as it was listed.
    if (resting_.size() == resting_.capacity()) {
        c.resting_ = false;
        return;
    }
    c.listedResting_ = true;
    resting_.push_back(&c);
}

void Scene::Reshaped() {
    ++shapeVersion_;
    for (Component* c : resting_) {
        c->resting_ = false;
        c->listedResting_ = false;
    }
    resting_.clear();
}

void Scene::Enable(Component& c) {
    if (c.enabledCalled_ || !c.enabled_ || c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(&c);
    }
}

void Scene::Disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Scene::BecameActive(GameObject& o) {
    // Index loop: an Awake may add components to its own object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        Wake(c);
        if (!o.activeInHierarchy_) return;  // the Awake hid the object again
        Enable(c);
    }
}

void Scene::BecameInactive(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) Disable(*o.components_[i]);
    observer_.ObjectDeactivated(o);
}

void Scene::OnAttached(Component& c) {
    Reshaped();
    if (suspended_ || tearingDown_) return;
    if (c.owner_->activeInHierarchy_) {
        Wake(c);
        Enable(c);
    }
}

void Scene::OnEnabledChanged(Component& c) {
    if (suspended_ || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_) {
        Wake(c);
        Enable(c);
    } else {
        Disable(c);
    }
}

void Scene::OnActiveChanged(GameObject& root) {
    LC_ASSERT(!walking(), "a tree edited in the middle of a walk over it");
    // Recompute the subtree first, then call hooks in scene order.
    struct Walk {
        static void Flags(GameObject& o, bool parentActive, std::vector<GameObject*>& on,
                          std::vector<GameObject*>& off) {
            const bool was = o.activeInHierarchy_;
            o.RefreshActive(parentActive);
            if (was != o.activeInHierarchy_) (o.activeInHierarchy_ ? on : off).push_back(&o);
            for (GameObject* c : o.children_) Flags(*c, o.activeInHierarchy_, on, off);
        }
    };
    // A hook below may switch other objects: that call appends past this
    // one's entries and trims back to them, so indices here stay valid.
    const std::size_t onBegin = switchedOn_.size(), offBegin = switchedOff_.size();
    Walk::Flags(root, root.parent_ ? root.parent_->activeInHierarchy_ : true, switchedOn_, switchedOff_);
    const std::size_t onEnd = switchedOn_.size(), offEnd = switchedOff_.size();
    if (!suspended_) {
        for (std::size_t i = offBegin; i < offEnd; ++i) BecameInactive(*switchedOff_[i]);
        for (std::size_t i = onBegin; i < onEnd; ++i)
            if (switchedOn_[i]->activeInHierarchy_) BecameActive(*switchedOn_[i]);
    }
    switchedOn_.resize(onBegin);
    switchedOff_.resize(offBegin);
}

std::vector<GameObject*>& Scene::SiblingsOf(GameObject* parent) {
    return parent ? parent->children_ : roots_;
}

void Scene::Reparent(GameObject& o, GameObject* newParent) {
    LC_ASSERT(!walking(), "a tree edited in the middle of a walk over it");
    Reshaped();
    auto& from = o.template_ && !o.parent_ ? templates_ : SiblingsOf(o.parent_);
    from.erase(std::find(from.begin(), from.end(), &o));
    o.parent_ = newParent;
    o.transform.SetParent(newParent ? &newParent->transform : nullptr);
    SiblingsOf(newParent).push_back(&o);
    OnActiveChanged(o);
}

GameObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    GameObject* root = detail::FindIn(roots_, path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

GameObject* Scene::FindTemplate(std::string_view path) const {
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    GameObject* root = detail::FindIn(templates_, path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

GameObject* Scene::Get(ObjectHandle h) const {
    return IsAlive(h) ? slots_[h.index].object.get() : nullptr;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    MarkPending(object);
    destroyQueue_.push_back(&object);
}

void Scene::MarkPending(GameObject& o) {
    o.destroyPending_ = true;
    for (GameObject* c : o.children_) MarkPending(*c);
}

void Scene::RunPendingStarts() {
    // Starts queued while starting (objects created in a Start) run in the
    // same pass, after the batch that created them.
    while (!pendingStarts_.empty()) {
        startBatch_.swap(pendingStarts_);
        SortByStartOrder();
        for (std::size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            if (!c) continue;
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
        startBatch_.clear();
    }
}

void Scene::SortByStartOrder() {
    // Equal orders keep their order of arrival. The arrival index breaks
    // ties, which std::sort keeps without the buffer a stable sort takes.
    startKeys_.clear();
    for (std::size_t i = 0; i < startBatch_.size(); ++i) startKeys_.emplace_back(startBatch_[i], i);
    std::sort(startKeys_.begin(), startKeys_.end(), [](const auto& a, const auto& b) {
        const int oa = a.first ? a.first->startOrder_ : 0, ob = b.first ? b.first->startOrder_ : 0;
        return oa != ob ? oa < ob : a.second < b.second;
    });
    for (std::size_t i = 0; i < startKeys_.size(); ++i) startBatch_[i] = startKeys_[i].first;
}

void Scene::Teardown(GameObject& o) {
    goneInTreeOrder_.push_back(&o);
    for (std::size_t i = 0; i < o.children_.size(); ++i) Teardown(*o.children_[i]);
    for (auto& c : o.components_) {
        Disable(*c);
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
    }
    observer_.ObjectDestroyed(o);
    gone_.push_back(&o);
}

void Scene::Compact(std::vector<Component*>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return !c || c->destroyed_; }),
               list.end());
}

void Scene::FlushDestroyed() {
    if (destroyQueue_.empty()) return;
    LC_ASSERT(!flushing_, "the destroyed objects flushed from inside their own flush");
    flushing_ = true;
    gone_.clear();
    goneInTreeOrder_.clear();
    // Index loop: an OnDestroy may destroy more objects.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        GameObject* o = destroyQueue_[i];
        if (std::find(gone_.begin(), gone_.end(), o) != gone_.end()) continue;
        bool ancestorGone = false;
        for (GameObject* p = o->parent_; p; p = p->parent_)
            if (std::find(destroyQueue_.begin(), destroyQueue_.begin() + i, p) != destroyQueue_.begin() + i)
                ancestorGone = true;
        if (ancestorGone) continue;
        Teardown(*o);
        auto& siblings = o->template_ && !o->parent_ ? templates_ : SiblingsOf(o->parent_);
        siblings.erase(std::find(siblings.begin(), siblings.end(), o));
    }
    destroyQueue_.clear();
    Compact(updates_);
    Compact(lateUpdates_);
    Compact(fixedUpdates_);
    Compact(pendingStarts_);
    // Room first for every storage kept, so that nothing can fail once the
    // objects are taken out of their slots.
    const std::size_t spares = spareObjects_.size() + gone_.size();
    if (spares > spareObjects_.capacity()) spareObjects_.reserve(std::max(spares, 2 * spareObjects_.capacity()));
    for (GameObject* o : gone_) {
        const std::uint32_t index = o->handle_.index;
        Slot& slot = slots_[index];
        MarkGone(index);
        ++slot.generation;
        if (slot.generation == 0) slot.generation = 1;
        ClearForReuse(*slot.object.release());
        freeSlots_.push_back(index);
        --liveObjects_;
    }
    // Last in, first out: a copy of a tree takes its objects root first,
    // so each tree goes in from its last object to its root.
    for (std::size_t i = goneInTreeOrder_.size(); i-- > 0;) spareObjects_.emplace_back(goneInTreeOrder_[i]);
    goneInTreeOrder_.clear();
    gone_.clear();
    flushing_ = false;
}

}  // namespace lc
