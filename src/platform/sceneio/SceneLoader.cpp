/*
 * Turns the text of a scene file into objects and components of a World. The text is parsed to
 * JSON once and then walked by two SceneLoaders, the first on a scratch World and the second on
 * the real one. Each walk creates objects and queues component fields in pending_, which
 * ReadFields works off at the end. Push and Pop keep a JSON pointer in step with the walk, so a
 * failure can name its place. The walk has to lie between BeginLoad and EndLoad, and the JSON must
 * outlive it because the queue points into it.
 */
#include "platform/sceneio/SceneLoader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/loop/World.h"
#include "platform/sceneio/Registry.h"
#include "platform/sceneio/SceneDocument.h"

namespace lc {

namespace {

using Json = nlohmann::ordered_json;

// Sends a path to templates_ instead of roots_ in Resolve. ReadName keeps this unambiguous by
// refusing a root of that name.
constexpr std::string_view kTemplatePrefix = "templates/";
// BuildObject refuses any key not listed here, so a new key needs an entry as well as the code
// that reads it.
constexpr const char* kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components",
                                       "children"};

// A value as the file wrote it, cut short when it would swamp the message.
template <class J>
std::string Excerpt(const J& value) {
    constexpr std::size_t kMax = 80;
    // With the replace handler, invalid UTF-8 is substituted; by default dump would throw and hide
    // the fault being reported.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() <= kMax) return text;
    // 77 bytes plus the three dots make 80. If byte 77 is the second byte of a two-byte character,
    // the loop steps back to 76 and the whole character is left out.
    std::size_t cut = kMax - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    return text.substr(0, cut) + "...";
}

bool IsObjectKey(const std::string& key) {
    for (const char* k : kObjectKeys)
        if (key == k) return true;
    return false;
}

// The object at `path` among `tops` and their descendants; every segment is
// a name, or "Name#k" for the k-th later sibling of that name.
GameObject* FindPath(const std::vector<GameObject*>& tops, std::string_view path) {
    const std::vector<GameObject*>* list = &tops;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        // Catches an empty path, a leading or doubled "/" and also a trailing one: "Desk/" finds
        // Desk, then meets an empty segment and fails.
        if (segment.empty()) return nullptr;
        GameObject* at = detail::FindIn(*list, segment);
        if (!at || slash == std::string_view::npos) return at;
        list = &at->children();
        path.remove_prefix(slash + 1);
    }
}

// Builds one file's objects into a World whose hooks are held back, in two
// rounds: every object and component first, then every field in file order,
// so that a reference may lead to any object of the file.
class SceneLoader final : public LoadContext {
public:
    // The document and file name are held by reference, so both must live as long as the loader.
    SceneLoader(World& world, const Json& document, const std::string& file)
        : scene_(world.scene()), document_(document), file_(file) {}

    void Build() {
        if (!document_.is_object())
            FailAt("an object {\"objects\": [...], \"templates\": [...]}", document_);
        // Either key may be absent; an empty object loads nothing.
        for (const auto& [key, value] : document_.items()) {
            if (key == "objects") {
                BuildList(value, key, Kind::Root);
            } else if (key == "templates") {
                BuildList(value, key, Kind::Template);
            } else {
                // Pushed before failing so that the pointer in the message includes the bad key.
                // No Pop is needed, as the exception ends this walk.
                Push(key);
                FailMessage("unknown key \"" + key + "\" (expected objects, templates)");
            }
        }
        // Has to come after both lists, since Resolve sees only the roots and templates recorded
        // so far.
        ReadFields();
    }

    // Hides and removes what Build made, for a Build that stopped part-way.
    void Discard() {
        // Call this before EndLoad, so that the objects are inactive when the hooks are released.
        // BuildObject lists a root or template right after creating it, so one that failed on its
        // own keys is found here too.
        for (auto* list : {&roots_, &templates_})
            for (GameObject* o : *list) {
                o->SetActive(false);
                scene_.Destroy(*o);
            }
    }

    [[noreturn]] void Fail(const std::string& expected, const nlohmann::json& got) const override {
        FailMessage("expected " + expected + ", got " + Excerpt(got));
    }
    [[noreturn]] void FailMessage(const std::string& message) const override {
        // base_ is empty while objects are built and pointer() holds the full path. In ReadFields
        // the two halves join, as "/objects/4/components/0" and "/areaOneCapacity".
        throw SceneError::At(file_, base_ + pointer(), message);
    }
    GameObject& Resolve(const std::string& path) const override {
        const std::string_view p = path;
        // "templates/Customer/Body" is looked up as "Customer/Body" among the templates; a path
        // without the prefix starts at a root.
        GameObject* o = p.substr(0, kTemplatePrefix.size()) == kTemplatePrefix
                            ? FindPath(templates_, p.substr(kTemplatePrefix.size()))
                            : FindPath(roots_, p);
        if (!o) FailMessage("unknown path \"" + path + "\"");
        return *o;
    }

private:
    enum class Kind { Root, Template, Child };

    // The values point into document_, which stays unchanged during the walk. The component must
    // keep its address while later ones are added.
    struct PendingFields {
        Component* component;
        std::string pointer;
        std::vector<std::pair<const FieldInfo*, const Json*>> values;
    };

    // Fail for the loader's own checks, whose values are still ordered_json. Going through Fail
    // would convert them and lose the file's key order in the excerpt.
    [[noreturn]] void FailAt(const std::string& expected, const Json& got) const {
        FailMessage("expected " + expected + ", got " + Excerpt(got));
    }

    void BuildList(const Json& list, const std::string& key, Kind kind) {
        Push(key);
        if (!list.is_array()) FailAt("an array of objects", list);
        for (std::size_t i = 0; i < list.size(); ++i) {
            Push(i);
            BuildObject(list[i], nullptr, kind);
            Pop();
        }
        Pop();
    }

    // Calls itself for children. The parser's limit of 128 levels bounds this: the document and
    // its list take two, and each object after the first adds two, so objects nest at most 63
    // deep.
    void BuildObject(const Json& j, GameObject* parent, Kind kind) {
        if (!j.is_object()) FailAt("an object {\"name\": ...}", j);
        for (const auto& [key, value] : j.items())
            if (!IsObjectKey(key)) {
                Push(key);
                FailMessage("unknown key \"" + key +
                            "\" (expected name, tag, active, position, rotation, scale, components, children)");
            }
        const std::string name = ReadName(j, kind);
        GameObject& o = kind == Kind::Template ? scene_.CreateTemplate(name) : scene_.CreateObject(name, parent);
        if (kind == Kind::Root) roots_.push_back(&o);
        if (kind == Kind::Template) templates_.push_back(&o);

        // ReadOptional leaves its target alone when the key is absent, so each default is set
        // first.
        o.tag = "Untagged";
        ReadOptional(j, "tag", o.tag);
        bool active = true;
        ReadOptional(j, "active", active);
        // Only false leads to a call, so "active": true in the file does not switch on a template.
        if (!active) o.SetActive(false);
        // Starting from the object's own values means that writing all three back changes nothing
        // for an absent key.
        Vec3 position = o.transform.localPosition();
        Quat rotation = o.transform.localRotation();
        Vec3 scale = o.transform.localScale();
        ReadOptional(j, "position", position);
        ReadOptional(j, "rotation", rotation);
        ReadOptional(j, "scale", scale);
        o.transform.SetLocalPosition(position);
        o.transform.SetLocalRotation(rotation);
        o.transform.SetLocalScale(scale);

        if (const auto it = j.find("components"); it != j.end()) {
            Push("components");
            if (!it->is_array()) FailAt("an array of components", *it);
            for (std::size_t i = 0; i < it->size(); ++i) {
                Push(i);
                BuildComponent((*it)[i], o);
                Pop();
            }
            Pop();
        }
        if (const auto it = j.find("children"); it != j.end()) {
            Push("children");
            if (!it->is_array()) FailAt("an array of objects", *it);
            for (std::size_t i = 0; i < it->size(); ++i) {
                Push(i);
                BuildObject((*it)[i], &o, Kind::Child);
                Pop();
            }
            Pop();
        }
    }

    std::string ReadName(const Json& j, Kind kind) {
        const auto it = j.find("name");
        if (it == j.end()) FailMessage("missing \"name\"");
        Push("name");
        // A "/" would split the name when a path leads to the object.
        if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
            it->get_ref<const std::string&>().find('/') != std::string::npos)
            FailAt("a non-empty name without \"/\"", *it);
        std::string name = it->get<std::string>();
        // Tested before Pop so that the message points at the name. Templates and children may use
        // it, because only the first segment of a path chooses the list.
        if (kind == Kind::Root && name == "templates")
            FailMessage("a root may not be named \"templates\": paths starting with it lead to templates");
        Pop();
        return name;
    }

    // Checks the type and all field names before adding the component, then queues the values,
    // which are not decoded until ReadFields.
    void BuildComponent(const Json& j, GameObject& o) {
        if (!j.is_object()) FailAt("a component {\"type\": ...}", j);
        const auto typeIt = j.find("type");
        if (typeIt == j.end()) FailMessage("missing \"type\"");
        Push("type");
        const TypeInfo* type =
            typeIt->is_string() ? Registry::Global().Find(typeIt->get_ref<const std::string&>()) : nullptr;
        if (!type) FailAt("a registered component type", *typeIt);
        Pop();
        bool enabled = true;
        ReadOptional(j, "enabled", enabled);

        // The pointer is copied now because the walk will have moved on by the time the fields are
        // read.
        PendingFields pending{nullptr, pointer(), {}};
        for (const auto& [key, value] : j.items()) {
            // The loader handles these two itself, so they are not looked up as fields.
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* field = type->FindField(key);
            if (!field) {
                Push(key);
                FailMessage("unknown field \"" + key + "\" of " + type->name);
            }
            pending.values.emplace_back(field, &value);
        }
        Component& c = type->add(o);
        if (!enabled) c.SetEnabled(false);
        pending.component = &c;
        pending_.push_back(std::move(pending));
    }

    template <class V>
    void ReadOptional(const Json& j, const char* key, V& out) {
        const auto it = j.find(key);
        if (it == j.end()) return;
        Push(key);
        // Codecs take plain json, hence the converted copy. Passing the loader itself lets them
        // report a fault at the current pointer.
        FieldCodec<V>::Read(nlohmann::json(*it), out, *this);
        Pop();
    }

    void ReadFields() {
        for (const PendingFields& p : pending_) {
            // Every Push of the first round has been popped by now, so pointer() starts empty and
            // holds just the part below the component.
            base_ = p.pointer;
            for (const auto& [field, value] : p.values) {
                Push(field->name);
                field->read(*p.component, nlohmann::json(*value), *this);
                Pop();
            }
        }
        base_.clear();
    }

    Scene& scene_;
    const Json& document_;
    const std::string& file_;
    std::string base_;  // pointer of the component whose fields are read
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> templates_;
    std::vector<PendingFields> pending_;
};

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as stored, so line ends are not translated. The unique_ptr
    // closes the file on the throwing paths too.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw SceneError::At(path, "", std::string("cannot open the file: ") + std::strerror(errno));
    std::string text;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
    // fread returns 0 both at the end and on an error; only this test tells them apart.
    if (std::ferror(file.get()))
        throw SceneError::At(path, "", std::string("cannot read the file: ") + std::strerror(errno));
    return text;
}

}  // namespace

void LoadSceneText(World& world, std::string_view text, const std::string& name) {
    // A syntax fault throws here, before either World is involved.
    const Json document = ParseSceneDocument(text, name);
    {
        // A dry run in a World of its own meets every fault of the file
        // before the real World is touched, so a bad file leaves nothing.
        World scratch;
        // No EndLoad follows, so the dry run does not release the hooks it holds back.
        scratch.scene().BeginLoad();
        SceneLoader(scratch, document, name).Build();
    }
    world.MakeCurrent();  // the Awake calls below reach their services through it
    Scene& scene = world.scene();
    SceneLoader loader(world, document, name);
    scene.BeginLoad();
    try {
        loader.Build();
    } catch (...) {
        // Only a component's own failure gets here (the dry run passed):
        // keep the half-built objects asleep until they are removed.
        loader.Discard();
        // Pairs with BeginLoad on the failing path as well; the component's exception then goes on
        // to the caller unchanged.
        scene.EndLoad();
        throw;
    }
    scene.EndLoad();
}

// The path also serves as the name shown in messages.
void LoadSceneFile(World& world, const std::string& path) { LoadSceneText(world, ReadFile(path), path); }

}  // namespace lc
