#pragma once
// Scene files: JSON in, a detached scene tree out (ready for World::set_root), or every fault
// found on the way, each naming file, object path and field:
//
//   content/scene.json: /Bg2/door3: Door_script.moveY: expected a number
//
// A scene file is one object; every object has this shape (all keys but "name" optional):
//
//   {
//     "name": "door3",                  // no '/', not empty; paths are made of names
//     "active": true,
//     "tag": "Untagged",
//     "label": "Tool cabinet",          // what the player calls it (GameObject::label)
//     "transform": {
//       "position": [x, y] or [x, y, z],
//       "scale": [x, y] or [x, y, z],   // z is 1 when left out
//       "euler": [x, y, z],             // degrees; or "rotation": z alone
//       "size": [w, h]                  // the UI rectangle (GameObject::rect_size)
//     },
//     "components": [
//       { "type": "Sprite", "enabled": true, "image": "rooms/room1.png", "sorting_order": 2 }
//     ],                                // other keys: fields by their registered names
//     "children": [ ... ]
//   }
//
// An object may instead be { "include": "rooms/room2.json" } beside optional "name", "active",
// "tag", "label" and "transform": the included file's root object is built there, with those keys
// replacing its own. Includes nest (up to max_include_depth) and must not form a cycle.
//
// Values: object references are paths from the scene root ("/zoom_container/skip", "#k" is the
// child at position k; null is no object); a component reference names the object holding it.
// Content paths (images, sounds, clips, fonts, includes) are relative to the content folder and
// must stay inside it; "" is no file. Images must be decodable and clips must parse.
//
// Loading runs in two passes: the whole tree (objects, transforms, empty components) first,
// then the fields, so references may point forward. No hook runs: the tree is detached.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "runtime/game_object.hpp"

namespace platform {

// Bounds that keep a hostile file from exhausting the stack or memory.
inline constexpr int max_object_depth = 64;        // the root is at depth 1
inline constexpr int max_json_depth = 2 * max_object_depth + 16;
inline constexpr std::uintmax_t max_scene_file_bytes = 64u << 20;
inline constexpr int max_include_depth = 16;
inline constexpr size_t max_scene_objects = 1u << 16;
// An object's name (text fields: max_field_text); a longer one is a fault, and a fault line
// quotes at most max_fault_quote bytes of any text it repeats.
inline constexpr size_t max_name_bytes = 256;
inline constexpr size_t max_label_bytes = 256;
inline constexpr size_t max_fault_quote = 512;

// Faults found in a scene, as whole lines ("file: /path: field: message").
struct ValidationReport {
    std::string file;  // the scene file as named by the caller; checks' lines start with it
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // The errors that the game plays on with: the script at fault logs its own line when it is
    // created and leaves that one object inert. Each is in `errors` too.
    std::vector<std::string> tolerated;

    bool ok() const { return errors.empty(); }
    // Every error is one the game plays on with.
    bool playable() const { return errors.size() == tolerated.size(); }
    void error(std::string_view object_path, std::string_view field, std::string_view message);
    void tolerable_error(std::string_view object_path, std::string_view field, std::string_view message);
    void warning(std::string_view object_path, std::string_view field, std::string_view message);

    // For scene checks: the object at `path` from `root`; an error naming `needed_by` when absent.
    GameObject* require(GameObject& root, std::string_view path, std::string_view needed_by);
    // The T on `object`; an error naming `needed_by` when it has none.
    template <class T>
    T* require_component(GameObject& object, std::string_view needed_by) {
        if (T* c = object.get<T>()) return c;
        missing_component(object, typeid(T), needed_by);
        return nullptr;
    }

private:
    void missing_component(GameObject& object, std::type_index type, std::string_view needed_by);
};

struct LoadResult : ValidationReport {
    std::shared_ptr<GameObject> root;  // null only when the file gave no tree at all
    size_t objects = 0;
};

// Loads `scene` (a path as the caller names it; messages use that spelling) with content paths
// inside `content_root`. The tree is returned even when faults were found, but a scene with
// errors must not be started.
LoadResult load_scene(const std::filesystem::path& scene, const std::filesystem::path& content_root);

// Game-specific requirements on a loaded tree (object paths and fields the scripts rely on).
using SceneCheck = std::function<void(GameObject& root, ValidationReport& report)>;
void register_scene_check(SceneCheck check);
// load_scene, then every registered check (when a tree was built). Nothing is started.
LoadResult validate_scene(const std::filesystem::path& scene, const std::filesystem::path& content_root);

}  // namespace platform
