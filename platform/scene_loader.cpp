/*
 * Builds a tree of game objects from a JSON scene file and the files it includes, gathering faults
 * as text lines and loading what it can. Loading takes two passes: fill walks the JSON depth first
 * and creates objects and components, then set_fields writes the component fields, so a field may
 * refer to an object anywhere in the tree. Both passes hold pointers into the parsed files, which
 * the loader keeps until it is done. validate_scene loads the same way, then runs the registered
 * checks on the tree. A null root means the scene file itself could not be read or parsed.
 */
#include "platform/scene_loader.hpp"

#include "platform/animation.hpp"

#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Text from the scene in a fault line, cut to max_fault_quote bytes.
std::string_view quoted(std::string_view text, std::string& buffer) {
    // The view returned points either at the caller's text or into `buffer`, so both must outlive
    // it. The cut counts bytes and may split a multi-byte character.
    if (text.size() <= max_fault_quote) return text;
    buffer.assign(text.substr(0, max_fault_quote)).append("... (" + std::to_string(text.size()) + " bytes)");
    return buffer;
}

std::string fault_line(std::string_view file, std::string_view path, std::string_view field, std::string_view message) {
    // One buffer for each part: a shortened part is a view into its buffer, and sharing one would
    // overwrite the part before it.
    std::string path_buffer, field_buffer, message_buffer;
    path = quoted(path, path_buffer);
    field = quoted(field, field_buffer);
    message = quoted(message, message_buffer);
    std::string line;
    // The 6 extra bytes are the three ": " separators; an empty field drops its own, leaving
    // "file: path: message".
    line.reserve(file.size() + path.size() + field.size() + message.size() + 6);
    line.append(file).append(": ").append(path).append(": ");
    if (!field.empty()) line.append(field).append(": ");
    line.append(message);
    return line;
}

// A sound the runtime can play: a WAV (RIFF ... WAVE) or an Ogg stream, told by its first bytes.
bool playable_sound(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[12] = {};
    in.read(head, sizeof head);
    // gcount keeps a short or unreadable file from being judged by the zero bytes that fill the
    // rest of `head`. Bytes 4 to 7 of a WAV hold a size, so they are not compared.
    const std::string_view h(head, size_t(in.gcount()));
    return (h.size() == 12 && h.substr(0, 4) == "RIFF" && h.substr(8, 4) == "WAVE") || h.substr(0, 4) == "OggS";
}

// Turns a byte offset into "file:line:col", both counted from 1, with columns in bytes. For the
// text "{", newline, two spaces, "x", offset 4 (the x) gives 2:3. An offset past the end gives the
// position just after the last byte.
std::string at_position(std::string_view file, std::string_view text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < std::min(offset, text.size()); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(col);
}

// Offset of the first bracket nested deeper than `limit`, or npos. Runs before the parser so a
// hostile file is refused before any deep value is built.
size_t too_deep_at(std::string_view text, int limit) {
    int depth = 0;
    // Brackets inside strings are not nesting, so strings are tracked; `escaped` covers the one
    // character after a backslash, so that \" does not end the string.
    bool in_string = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // The depth is raised before the test: with a limit of 2, "[[[" returns 2, the offset
            // of the third bracket.
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched here, and a stray closer just lowers the depth; the
            // parser reports both as syntax errors.
            --depth;
        }
    }
    return std::string_view::npos;
}

// The parser's own text without its "[json.exception...] parse error at ...: " prefix (the
// position is given in our own line:column form) or, for its other faults, "[json.exception...] ".
std::string parse_message(const json::exception& e) {
    std::string_view what = e.what();
    const size_t at = what.find("parse error");
    // Both separators, "] " and ": ", are two bytes long, so the same step of 2 below skips either
    // one. Without a separator the whole text is kept.
    const size_t colon = at == std::string_view::npos ? what.find("] ") : what.find(": ", at);
    return std::string(colon == std::string_view::npos ? what : what.substr(colon + 2));
}

// An object that has "include" is checked against include_keys instead, so "include" stands here
// just to be named in the "expected one of" text.
constexpr std::string_view object_keys[] = {"name",      "active",     "tag",      "label",
                                           "transform", "components", "children", "include"};
// No "components" or "children": an including object takes its contents from the included file and
// may override just these values.
constexpr std::string_view include_keys[] = {"include", "name", "active", "tag", "label", "transform"};
constexpr std::string_view transform_keys[] = {"position", "scale", "euler", "rotation", "size"};

std::string key_list(std::span<const std::string_view> keys) {
    std::string out;
    for (auto k : keys) out.append(out.empty() ? "" : ", ").append(k);
    return out;
}

// A parsed file, shared by all places that include it. Layers and pending fields point into `doc`,
// so it must not change or move once parsed. `shown` is the name from the first read, even if a
// later include spells the path differently.
struct SourceFile {
    std::string shown;  // as messages name it
    json doc;
};

// Does one load and is then thrown away. It is also the FieldContext passed to field setters,
// which is how they look up objects and check assets while a value is being set.
class Loader final : public FieldContext {
public:
    Loader(fs::path content_root, LoadResult& out) : content_(std::move(content_root)), out_(out) {}

    void run(const fs::path& scene) {
        const SourceFile* file = read(scene, out_.file);
        // read has already recorded the fault; out_.root stays null to tell the caller there is no
        // tree.
        if (!file) return;
        out_.root = std::make_shared<GameObject>();
        // The root is counted here, because build_contents counts just the children it adds.
        objects_ = 1;
        // The scene is the first entry of the stack, so a file that includes the scene again is
        // caught as a cycle.
        include_stack_.push_back(file_key(scene));
        fill(*out_.root, {{&file->doc, file}}, "/", nullptr, 1);
        set_fields();
        out_.objects = objects_;
    }

    // Searches from the root. By the second pass the tree is complete, so a path may name an
    // object that comes later in the file.
    GameObject* resolve_object(std::string_view path) override { return out_.root->find(path); }

    // Returns "" for a usable asset, else the fault text. An empty path means no asset was chosen
    // and is no fault.
    std::string check_asset(FieldKind kind, std::string_view path) override {
        if (path.empty()) return {};
        // The kind goes in front of the path because one file can be good as one kind and bad as
        // another: a PNG passes as an image and fails as a sound. The two results need separate
        // entries.
        std::string key(1, char('0' + int(kind)));
        key.append(path);
        auto it = asset_faults_.find(key);
        if (it != asset_faults_.end()) return it->second;
        fs::path full;
        std::string fault = content_file(path, full);
        int w = 0, h = 0, channels = 0;
        // Each test runs only while no fault is found, so the first one is reported and a missing
        // file is never opened. stbi_info reads the image header without decoding the pixels.
        if (fault.empty() && kind == FieldKind::image && !stbi_info(full.c_str(), &w, &h, &channels))
            fault = "cannot decode image " + std::string(path);
        if (fault.empty() && kind == FieldKind::sound && !playable_sound(full))
            fault = "not a WAV or Ogg sound: " + std::string(path);
        if (fault.empty() && kind == FieldKind::clip) {
            // Parsed now, so a bad clip is found before it is played; the result stays cached.
            const ClipLoad& clip = load_clip(full);
            if (!clip.clip) fault = clip.error;
        }
        // Good results are cached too, as "", so an asset used by many components is examined once
        // per load.
        return asset_faults_.emplace(std::move(key), std::move(fault)).first->second;
    }

private:
    // One object's keys come from a chain of layers: an object with "include" (outermost first)
    // and, last, the included file's root, which alone holds components and children.
    struct Layer {
        const json* object;
        const SourceFile* file;
    };
    // The value together with the file of the layer that gave it, so a fault names the file where
    // the value is written. Both are null when no layer has the key.
    struct Found {
        const json* value = nullptr;
        const SourceFile* file = nullptr;
    };
    // What the second pass needs to set one component's fields. `fields` is the component's whole
    // JSON object, and `component` must keep its address until set_fields has run.
    struct PendingFields {
        Component* component;
        const json* fields;
        const SourceFile* file;
        std::string path;
    };

    // Records the fault and returns; the caller decides whether to skip the value, the object or
    // the list.
    void fault(const SourceFile& file, std::string_view path, std::string_view field, std::string_view message) {
        out_.errors.push_back(fault_line(file.shown, path, field, message));
    }
    void warn(const SourceFile& file, std::string_view path, std::string_view field, std::string_view message) {
        out_.warnings.push_back(fault_line(file.shown, path, field, message));
    }

    // One key for a file however its path is spelled, through links or "..", used for both the
    // file cache and the cycle test. If the path cannot be resolved, the key falls back to tidying
    // its text.
    static std::string file_key(const fs::path& file) {
        std::error_code ec;
        fs::path canonical = fs::weakly_canonical(file, ec);
        return (ec ? file.lexically_normal() : canonical).string();
    }

    // A path inside the content folder: "" when the file is there, else the fault.
    std::string content_file(std::string_view relative, fs::path& out) const {
        const fs::path p{std::string(relative)};
        // On Windows a path such as "C:x" has a root name without being absolute, so both tests
        // are needed.
        if (p.is_absolute() || p.has_root_name())
            return "absolute path " + std::string(relative) + " (content paths are relative to the content folder)";
        // Normalising folds inner ".." steps, so a path that climbs out starts with "..": "a/../b"
        // becomes "b" and passes, while "a/../../b" becomes "../b" and is refused.
        const fs::path normal = p.lexically_normal();
        if (!normal.empty() && *normal.begin() == "..") return std::string(relative) + " leaves the content folder";
        out = content_ / normal;
        std::error_code ec;
        if (!fs::is_regular_file(out, ec)) return "missing file " + std::string(relative);
        // A link inside the folder must not lead out of it, as "../" may not.
        const fs::path real = fs::canonical(out, ec);
        const fs::path root = fs::canonical(content_, ec);
        // The second canonical call overwrites `ec`, but a failure of the first leaves `real`
        // empty, which makes `inside` empty as well. With the root at /c, a link to /d/x gives
        // "../d/x" and is refused.
        const fs::path inside = real.lexically_relative(root);
        if (ec || inside.empty() || *inside.begin() == "..")
            return std::string(relative) + " leads out of the content folder through a link";
        return {};
    }

    // Reads and parses a file once; faults are reported here and give null.
    const SourceFile* read(const fs::path& path, const std::string& shown) {
        // The slot starts as null and is filled only after a successful parse. A file that failed
        // therefore returns null again on the next include, without reading it or reporting its
        // fault twice.
        auto [slot, fresh] = files_.try_emplace(file_key(path));
        if (!fresh) return slot->second.get();
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            out_.errors.push_back(shown + ": no such file");
            return nullptr;
        }
        const std::uintmax_t size = fs::file_size(path, ec);
        // The size is tested before the text buffer is allocated.
        if (ec || size > max_scene_file_bytes) {
            out_.errors.push_back(shown + (ec ? ": cannot read (" + ec.message() + ")" : ": larger than 64 MiB"));
            return nullptr;
        }
        std::string text(size, '\0');
        std::ifstream in(path, std::ios::binary);
        // Also fails when the file has become shorter than the size just measured. An empty file
        // gets through and is reported by the parser.
        if (!in.read(text.data(), std::streamsize(size))) {
            out_.errors.push_back(shown + ": cannot read");
            return nullptr;
        }
        if (const size_t deep = too_deep_at(text, max_json_depth); deep != std::string_view::npos) {
            out_.errors.push_back(at_position(shown, text, deep) + ": nested deeper than " + std::to_string(max_json_depth) +
                                  " levels");
            return nullptr;
        }
        auto file = std::make_unique<SourceFile>();
        file->shown = shown;
        try {
            file->doc = json::parse(text);
        } catch (const json::parse_error& e) {
            // e.byte counts from 1 and names the last character read.
            out_.errors.push_back(at_position(shown, text, e.byte > 0 ? e.byte - 1 : 0) + ": " + parse_message(e));
            return nullptr;
        } catch (const json::exception& e) {
            // A number beyond a double's range ("1e999"); the parser does not say where it is.
            out_.errors.push_back(shown + ": " + parse_message(e));
            return nullptr;
        }
        slot->second = std::move(file);
        return slot->second.get();
    }

    // The first layer with the key wins, so an including object overrides the included root:
    // "Left" outside beats "Door" inside. A JSON null counts as present; it hides inner values and
    // then fails the caller's type test.
    static Found lookup(const std::vector<Layer>& layers, std::string_view key) {
        for (const Layer& l : layers) {
            if (!l.object->is_object()) continue;
            auto it = l.object->find(key);
            if (it != l.object->end()) return {&*it, l.file};
        }
        return {};
    }

    struct Includes {
        size_t entered = 0;  // files entered, to leave again when the object is done
        bool stopped = false;  // an include could not be followed (its fault is already known)
        const SourceFile* fault_file = nullptr;
        std::string fault;
    };

    // Follows the include chain of the last layer. Its fault is reported by the caller, once the
    // object's path is known (the name may come from the included file).
    Includes follow_includes(std::vector<Layer>& layers) {
        Includes out;
        // Each turn follows one link, as the included file's root may itself be an include. The
        // loop ends at an object without "include", at something that is not an object, or at a
        // fault.
        for (;;) {
            const Layer top = layers.back();
            if (!top.object->is_object()) break;
            auto it = top.object->find("include");
            if (it == top.object->end()) break;
            out.fault_file = top.file;
            // Set before the attempt and cleared only once the file is entered, so each break
            // below leaves it true.
            out.stopped = true;
            if (!it->is_string()) {
                out.fault = "expected a content path";
                break;
            }
            const std::string relative = it->get<std::string>();
            fs::path full;
            if (out.fault = content_file(relative, full); !out.fault.empty()) break;
            const std::string key = file_key(full);
            // The test uses the files now open, not those read so far, so two siblings may include
            // the same file.
            if (std::find(include_stack_.begin(), include_stack_.end(), key) != include_stack_.end()) {
                out.fault = "include cycle through " + relative;
                break;
            }
            // The stack also holds the scene file, hence ">" and not ">=". With a limit of 2,
            // sizes 1 and 2 pass and 3 is refused, which allows two files below the scene.
            if (include_stack_.size() > size_t(max_include_depth)) {
                out.fault = "files nested deeper than " + std::to_string(max_include_depth);
                break;
            }
            const SourceFile* file = read(full, (content_ / fs::path(relative).lexically_normal()).string());
            // `fault` stays empty here because read has reported the cause itself.
            if (!file) break;
            layers.push_back({&file->doc, file});
            // The file stays on the stack after this returns, while its children are built; fill
            // takes off `entered` entries at the end.
            include_stack_.push_back(key);
            ++out.entered;
            out.stopped = false;
        }
        return out;
    }

    // The name, checked; returns the object's path. A step of the path is the name, or "#k"
    // where a name cannot reach the object (missing, invalid or repeating an earlier sibling's).
    // A name missing because an include failed is not reported again.
    std::string take_name(GameObject& obj, const std::vector<Layer>& layers, const std::string& index_path,
                          std::unordered_set<std::string_view>* siblings, bool include_failed) {
        const Found name = lookup(layers, "name");
        // A missing name is blamed on the innermost file reached, as no layer supplied one.
        const SourceFile& file = name.file ? *name.file : *layers.back().file;
        // A pointer into the parsed file, not a copy: `siblings` stores views of this text, which
        // must stay valid while later siblings are named.
        const std::string* text =
            name.value && name.value->is_string() ? &name.value->get_ref<const std::string&>() : nullptr;
        std::string problem;
        if (!name.value)
            problem = "missing";
        else if (!text)
            problem = "expected a string";
        else if (text->empty())
            problem = "must not be empty";
        else if (text->size() > max_name_bytes)
            problem = "a name of " + std::to_string(text->size()) + " bytes, over the limit of " + std::to_string(max_name_bytes);
        else if (text->find('/') != std::string::npos)
            problem = "\"" + *text + "\" contains '/'";
        if (!problem.empty()) {
            // A name that is present but bad is reported even after a failed include, since the
            // include did not cause it.
            if (name.value || !include_failed) fault(file, index_path, "name", problem);
            return index_path;
        }
        obj.set_name(*text);
        // Only the scene's root has no sibling set, and its path is "/" whatever its name.
        if (!siblings) return "/";
        // The object keeps its repeated name and is still loaded, but messages use its index path,
        // because the named path leads to the earlier sibling.
        if (!siblings->insert(*text).second) {
            warn(file, index_path, "name",
                 "\"" + *text + "\" repeats an earlier sibling's name; paths reach only the first");
            return index_path;
        }
        if (text->front() == '#') {
            warn(file, index_path, "name", "\"" + *text + "\" starts with '#' and cannot be reached by path");
            return index_path;
        }
        // Swaps the last step for the name: "/a/#3" with the name "door" becomes "/a/door".
        return index_path.substr(0, index_path.rfind('/') + 1) + *text;
    }

    // Reports unknown keys without stopping, so the known ones are still applied. `prefix` places
    // a nested key in the message, as in "transform.colour".
    void check_keys(const json& object, std::span<const std::string_view> allowed, const SourceFile& file,
                    const std::string& path, std::string_view prefix = {}) {
        for (auto& [key, value] : object.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
            fault(file, path, std::string(prefix) + key, "unknown key (expected one of " + key_list(allowed) + ")");
        }
    }

    // A label is one short line of plain text: what a screen reader reads and the focus shows.
    void take_label(GameObject& obj, const json& value, const SourceFile& file, const std::string& path) {
        if (!value.is_string()) {
            fault(file, path, "label", "expected a string");
            return;
        }
        const std::string& text = value.get_ref<const std::string&>();
        // The tests go from empty to too long to control characters, and just the first failure is
        // reported. The cast to unsigned char lets UTF-8 bytes from 0x80 up pass; as negative
        // chars they would compare below 0x20.
        if (text.empty())
            fault(file, path, "label", "must not be empty (leave the key out for no label)");
        else if (text.size() > max_label_bytes)
            fault(file, path, "label",
                  "a label of " + std::to_string(text.size()) + " bytes, over the limit of " + std::to_string(max_label_bytes));
        else if (std::any_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; }))
            fault(file, path, "label", "holds a control character (a label is one line of plain text)");
        else
            obj.set_label(text);
    }

    void apply_transform(GameObject& obj, const json& t, const SourceFile& file, const std::string& path) {
        if (!t.is_object()) {
            fault(file, path, "transform", "expected an object");
            return;
        }
        check_keys(t, transform_keys, file, path, "transform.");
        // Reads one key into `target`, whose type picks the conversion. It returns true only if
        // the key was there and valid; a missing key leaves the target alone and is no fault.
        auto set = [&](const char* key, auto& target) {
            auto it = t.find(key);
            if (it == t.end()) return false;
            std::string f = FieldTraits<std::decay_t<decltype(target)>>::from_json(*it, target, *this);
            if (!f.empty()) fault(file, path, std::string("transform.") + key, f);
            return f.empty();
        };
        set("position", obj.local_position);
        // A scale of two numbers gets a z of 1, so [2, 3] ends as (2, 3, 1).
        if (set("scale", obj.local_scale) && t["scale"].size() == 2) obj.local_scale.z = 1;
        set("euler", obj.local_euler);
        set("size", obj.rect_size);
        // Short form for a turn about z alone: 90 gives the angles (0, 0, 90). When "euler" is
        // given too, the value already set from it stays and the rotation is reported.
        if (auto it = t.find("rotation"); it != t.end()) {
            if (t.contains("euler"))
                fault(file, path, "transform.rotation", "give euler or rotation, not both");
            else if (!it->is_number())
                fault(file, path, "transform.rotation", "expected a number");
            else
                obj.local_euler = {0, 0, it->get<float>()};
        }
    }

    void add_components(GameObject& obj, const json& list, const SourceFile& file, const std::string& path) {
        if (!list.is_array()) {
            fault(file, path, "components", "expected a list");
            return;
        }
        // A faulty entry is skipped and the rest are still added. The index in the message is the
        // place in the JSON list, which can differ from the place on the object.
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            const std::string where = "components[" + std::to_string(i) + "]";
            if (!c.is_object()) {
                fault(file, path, where, "expected an object");
                continue;
            }
            auto type = c.find("type");
            if (type == c.end() || !type->is_string()) {
                fault(file, path, where + ".type", "expected a component type name");
                continue;
            }
            const TypeInfo* info = registry().find(type->get_ref<const std::string&>());
            if (!info) {
                fault(file, path, where, "unknown component type \"" + type->get<std::string>() + "\"");
                continue;
            }
            // The component is created now and its fields are set later, so every object's
            // components exist before any field refers to them.
            Component& component = obj.add_component(info->make(), *info);
            // Handled here because it belongs to the component itself and not to its type's
            // fields; set_fields skips the key.
            if (auto enabled = c.find("enabled"); enabled != c.end()) {
                if (enabled->is_boolean())
                    component.set_enabled(enabled->get<bool>());
                else
                    fault(file, path, info->name + ".enabled", "expected a bool");
            }
            pending_.push_back({&component, &c, &file, path});
        }
    }

    // First pass: builds `obj` and its subtree from its layers; fields wait for the second pass.
    // `index_path` names the object by its position ("/a/#3"; "/" for the root); `siblings`
    // holds the names of its earlier siblings (null for the root).
    void fill(GameObject& obj, std::vector<Layer> layers, const std::string& index_path,
              std::unordered_set<std::string_view>* siblings, int depth) {
        // Must come before the name is taken, because the name may be found only in an included
        // file.
        const Includes includes = follow_includes(layers);
        // The innermost layer reached. Its object is the one that can hold components and
        // children.
        const Layer base = layers.back();
        const std::string path =
            base.object->is_object() ? take_name(obj, layers, index_path, siblings, includes.stopped) : index_path;
        if (!includes.fault.empty()) fault(*includes.fault_file, path, "include", includes.fault);
        if (!base.object->is_object()) {
            fault(*base.file, path, {}, "expected an object");
        } else {
            for (const Layer& l : layers) {
                const auto allowed = l.object->contains("include") ? std::span<const std::string_view>(include_keys)
                                                                     : std::span<const std::string_view>(object_keys);
                // Each layer is checked against its own key list and reported under its own file.
                check_keys(*l.object, allowed, *l.file, path);
            }
            if (Found v = lookup(layers, "active"); v.value) {
                if (v.value->is_boolean())
                    obj.set_active(v.value->get<bool>());
                else
                    fault(*v.file, path, "active", "expected a bool");
            }
            if (Found v = lookup(layers, "tag"); v.value) {
                if (v.value->is_string())
                    obj.set_tag(v.value->get<std::string>());
                else
                    fault(*v.file, path, "tag", "expected a string");
            }
            if (Found v = lookup(layers, "label"); v.value) take_label(obj, *v.value, *v.file, path);
            if (Found v = lookup(layers, "transform"); v.value) apply_transform(obj, *v.value, *v.file, path);
            // If the innermost object still has "include", the chain broke there and there are no
            // contents to build; the overrides above have been applied all the same.
            if (!base.object->contains("include")) build_contents(obj, *base.object, *base.file, path, depth);
        }
        // Left only after the children are built: they lie in the included file, so a child that
        // includes it again must find it on the stack.
        include_stack_.resize(include_stack_.size() - includes.entered);
    }

    void build_contents(GameObject& obj, const json& object, const SourceFile& file, const std::string& path, int depth) {
        if (auto it = object.find("components"); it != object.end()) add_components(obj, *it, file, path);
        auto children = object.find("children");
        if (children == object.end()) return;
        if (!children->is_array()) {
            fault(file, path, "children", "expected a list");
            return;
        }
        if (children->empty()) return;
        // The root has depth 1, so objects may exist at max_object_depth itself but may not have
        // children. An empty list was let through above.
        if (depth >= max_object_depth) {
            fault(file, path, "children", "objects nested deeper than " + std::to_string(max_object_depth) + " levels");
            return;
        }
        // The root's path already ends in '/', so adding "/#" to it would give "//#0".
        const std::string prefix = path == "/" ? "/#" : path + "/#";
        std::unordered_set<std::string_view> names;  // views into the parsed files, alive while loading
        for (size_t i = 0; i < children->size(); ++i) {
            // Tested before a child is created, so the tree never exceeds the limit. The flag
            // keeps the outer lists, which stop here as well, from repeating the fault.
            if (objects_ >= max_scene_objects) {
                if (!too_many_reported_)
                    fault(file, path, "children", "more than " + std::to_string(max_scene_objects) + " objects");
                too_many_reported_ = true;
                return;
            }
            ++objects_;
            // The child is added without a name; fill names it and puts that name in `names` for
            // the siblings that follow.
            fill(obj.add_child({}), {{&(*children)[i], &file}}, prefix + std::to_string(i), &names, depth + 1);
        }
    }

    // Second pass: every field of every component, now that all objects exist.
    void set_fields() {
        for (const PendingFields& p : pending_) {
            const TypeInfo& type = p.component->type();
            for (auto& [key, value] : p.fields->items()) {
                // add_components has already used these two keys.
                if (key == "type" || key == "enabled") continue;
                const FieldInfo* info = type.field(key);
                // The setter gets the loader as its context and returns "" or a fault. A bad field
                // does not stop the others from being set.
                std::string f = info ? info->set(*p.component, value, *this) : "unknown field";
                if (!f.empty()) fault(*p.file, p.path, type.name + "." + key, f);
            }
        }
    }

    fs::path content_;
    LoadResult& out_;
    // Owns the parsed JSON that layers, sibling names and pending fields point into. A null entry
    // marks a file that failed.
    std::unordered_map<std::string, std::unique_ptr<SourceFile>> files_;
    // Keys of the files open around the object being built, the scene first.
    std::vector<std::string> include_stack_;
    std::unordered_map<std::string, std::string> asset_faults_;
    std::vector<PendingFields> pending_;
    // Objects created so far, with the root, over all files.
    size_t objects_ = 0;
    bool too_many_reported_ = false;
};

// A static inside the function is made on first use, so checks can be registered from static
// initialisers in other files, whatever order those run in.
std::vector<SceneCheck>& scene_checks() {
    static std::vector<SceneCheck> checks;
    return checks;
}

}  // namespace

void ValidationReport::error(std::string_view object_path, std::string_view field, std::string_view message) {
    errors.push_back(fault_line(file, object_path, field, message));
}

// The same line goes into both lists, so a tolerated fault still counts as an error and can be
// found by its text.
void ValidationReport::tolerable_error(std::string_view object_path, std::string_view field, std::string_view message) {
    error(object_path, field, message);
    tolerated.push_back(errors.back());
}

void ValidationReport::warning(std::string_view object_path, std::string_view field, std::string_view message) {
    warnings.push_back(fault_line(file, object_path, field, message));
}

// Returns null after recording the fault, so a check must test the result before using it.
GameObject* ValidationReport::require(GameObject& root, std::string_view path, std::string_view needed_by) {
    if (GameObject* g = root.find(path)) return g;
    error(path, {}, "missing object (needed by " + std::string(needed_by) + ")");
    return nullptr;
}

LoadResult load_scene(const fs::path& scene, const fs::path& content_root) {
    LoadResult result;
    // Set before the load because the loader uses it as the scene's name in messages.
    result.file = scene.string();
    Loader(content_root, result).run(scene);
    return result;
}

void register_scene_check(SceneCheck check) { scene_checks().push_back(std::move(check)); }

LoadResult validate_scene(const fs::path& scene, const fs::path& content_root) {
    LoadResult result = load_scene(scene, content_root);
    // The checks also run when the load had errors, so they may meet a partly filled tree; only a
    // missing root skips them. They are given the same result object that holds the loader's
    // faults.
    if (result.root)
        for (const SceneCheck& check : scene_checks()) check(*result.root, result);
    return result;
}

}  // namespace platform
