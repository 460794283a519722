/*
 * Turns the world into one JSON text holding the stored integers, the scene's objects, the log and
 * the clock. DumpState fills ordered JSON, so keys come out in the order they were added, and
 * DumpTree walks down from each root while DumpParts adds what an object's components hold.
 * Numbers are rounded on the way in, to keep two dumps comparable as text. WriteStateDump saves
 * the result and throws std::runtime_error when the file cannot be written.
 */
#include "app/StateDump.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "state/SaveKeys.h"

namespace lc {

namespace {

using ordered = nlohmann::ordered_json;

// Four decimals: enough to compare runs, free of float noise in the text.
double Round(float v) {
    // Widening first keeps the scaling exact enough: 0.1f becomes about 1000.00001, rounds to 1000
    // and gives 0.1.
    const double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

ordered Triple(const Vec3& v) { return ordered::array({Round(v.x), Round(v.y), Round(v.z)}); }

// Degrees to three decimals, 0 up to 360 (a turn of 359.9999 reads 0).
double RoundDegrees(float degrees) {
    // Rounding comes before the wrap, so 359.9999 becomes 360 and then 0; -90 stays negative after
    // fmod and becomes 270.
    double d = std::round(static_cast<double>(degrees) * 1000.0) / 1000.0;
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360.0;
    return d == 0.0 || d == 360.0 ? 0.0 : d;
}

ordered Angles(const Vec3& euler) {
    return ordered::array({RoundDegrees(euler.x), RoundDegrees(euler.y), RoundDegrees(euler.z)});
}

ordered Colour(const Color& c) { return ordered::array({Round(c.r), Round(c.g), Round(c.b), Round(c.a)}); }

// What a player sees of the object's interface parts and where it walks.
void DumpParts(const GameObject& o, ordered& entry) {
    // A key appears only when the object has that component, so an empty text differs from no
    // label.
    if (const auto* label = o.GetComponent<TextLabel>()) entry["text"] = label->text;
    if (const auto* image = o.GetComponent<Image>()) {
        entry["fillAmount"] = Round(image->fillAmount);
        entry["colour"] = Colour(image->color);
    }
    if (const auto* button = o.GetComponent<Button>()) entry["takesTaps"] = button->acceptsTaps();
    if (const auto* agent = o.GetComponent<NavMeshAgent>()) {
        entry["destination"] = Triple(agent->destination());
        entry["speed"] = Round(agent->speed);
    }
}

void DumpTree(const GameObject& o, ordered& out) {
    ordered entry = {{"active", o.activeSelf()},
                     {"activeInHierarchy", o.activeInHierarchy()},
                     {"tag", o.tag},
                     {"position", Triple(o.transform.position())},
                     {"rotation", Angles(o.transform.eulerAngles())},
                     {"localScale", Triple(o.transform.localScale())}};
    DumpParts(o, entry);
    // Stored before the recursion, so a parent is listed ahead of its children.
    out[o.Path()] = std::move(entry);
    for (const GameObject* c : o.children()) DumpTree(*c, out);
}

}  // namespace

std::string DumpState(World& world) {
    ordered prefs = ordered::object();
    PrefStore& store = world.services().Get<PrefStore>();
    for (std::string_view key : keys::All) prefs[std::string(key)] = store.GetInt(key);
    // Adds the keys the fixed list lacks, without replacing a value already read through GetInt.
    for (const auto& [key, value] : store.All())
        if (!prefs.contains(key)) prefs[key] = value;

    ordered objects = ordered::object();
    {
        const Scene::WalkGuard walking(world.scene());
        for (const GameObject* root : world.scene().roots()) DumpTree(*root, objects);
    }

    ordered log = ordered::array();
    for (const auto& line : world.services().Get<LogService>().lines()) log.push_back(line);

    const Clock& clock = world.clock();
    // Rounded in double here, since Round takes a float, which near 2000 seconds can no longer
    // hold four decimals.
    ordered dump = {{"time", std::round(clock.time * 10000.0) / 10000.0},
                    {"frames", clock.frameCount},
                    {"prefs", prefs},
                    {"objects", objects},
                    {"log", log}};
    return dump.dump(2) + "\n";
}

void WriteStateDump(World& world, const std::string& path) {
    // Built before the file is opened, because opening empties an existing dump.
    const std::string text = DumpState(world);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(path + ": cannot write the state dump");
    out << text;
    // Flushing brings a full disk to light here; the stream's destructor would swallow the error.
    if (!out.flush()) throw std::runtime_error(path + ": cannot write the state dump");
}

}  // namespace lc
