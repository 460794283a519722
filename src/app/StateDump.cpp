#include "app/StateDump.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/log/LogService.h"
#include "platform/loop/World.h"
#include "state/SaveKeys.h"
#include "platform/prefs/PrefStore.h"

namespace lc {

namespace {

using ordered = nlohmann::ordered_json;

// Four decimals: enough to compare runs, free of float noise in the text.
double Round(float v) {
    const double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

ordered Triple(const Vec3& v) { return ordered::array({Round(v.x), Round(v.y), Round(v.z)}); }

void DumpTree(const GameObject& o, ordered& out) {
    out[o.Path()] = {{"active", o.activeSelf()},
                     {"activeInHierarchy", o.activeInHierarchy()},
                     {"tag", o.tag},
                     {"position", Triple(o.transform.position())},
                     {"localScale", Triple(o.transform.localScale)}};
    for (const GameObject* c : o.children()) DumpTree(*c, out);
}

}  // namespace

std::string DumpState(World& world) {
    ordered prefs = ordered::object();
    PrefStore& store = world.services().Get<PrefStore>();
    for (std::string_view key : keys::All) prefs[std::string(key)] = store.GetInt(key);
    for (const auto& [key, value] : store.All())
        if (!prefs.contains(key)) prefs[key] = value;

    ordered objects = ordered::object();
    for (const GameObject* root : world.scene().roots()) DumpTree(*root, objects);

    ordered log = ordered::array();
    for (const auto& line : world.services().Get<LogService>().lines()) log.push_back(line);

    ordered dump = {{"prefs", prefs}, {"objects", objects}, {"log", log}};
    return dump.dump(2) + "\n";
}

void WriteStateDump(World& world, const std::string& path) {
    const std::string text = DumpState(world);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(path + ": cannot write the state dump");
    out << text;
    if (!out.flush()) throw std::runtime_error(path + ": cannot write the state dump");
}

}  // namespace lc
