#pragma once
// The state dump of a run, as JSON:
//   {"prefs": {key: value, ...},
//    "objects": {"<path>": {"active", "activeInHierarchy", "tag", "position", "localScale"}, ...},
//    "log": ["info: ...", "error: ..."]}
// Paths are the names from the root joined by "/", a repeated sibling name
// getting "#k". The same run gives the same bytes.
#include <string>

namespace lc {

class World;

std::string DumpState(World& world);
void WriteStateDump(World& world, const std::string& path);

}  // namespace lc
