#pragma once
// Loading a scene file into a World.
//
//   {
//     "objects":   [ <object>, ... ],   // the scene's roots, in order
//     "templates": [ <object>, ... ]    // never active; copied by code
//   }
//   <object> = {"name": "Desk", "tag": "CashCollect", "active": true,
//               "position": [x, y, z], "rotation": [x, y, z] (Euler degrees),
//               "scale": [x, y, z],
//               "components": [{"type": "BoxCollider", "enabled": true, "<field>": <value>}],
//               "children": [ <object>, ... ]}
//
// References are object paths of the same file: "Cafe/Desk/PaySlots/Slot1"
// ("Slot#1" is the second sibling named Slot) or "templates/Customer/Body";
// null leaves a reference empty. Every field is set before the first Awake,
// so a component may use any reference of the file when it wakes.
//
// A fault (bad JSON, unknown key, type, field or path, a value of the wrong
// kind) throws SceneError with one line such as
//   assets/scenes/cafe.json: /objects/4/components/0/areaOneCapacity: expected an integer, got "four"
// and the World keeps nothing of the file.
#include <string>
#include <string_view>

#include "platform/sceneio/SceneError.h"

namespace lc {

class World;

void LoadSceneFile(World& world, const std::string& path);
// `name` stands for the file in messages.
void LoadSceneText(World& world, std::string_view text, const std::string& name);

}  // namespace lc
