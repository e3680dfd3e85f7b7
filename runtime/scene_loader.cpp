#include "runtime/scene_loader.hpp"

#include "runtime/animation.hpp"
#include "runtime/registry_json.hpp"

#include <stb_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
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
    if (text.size() <= max_fault_quote) return text;
    buffer.assign(text.substr(0, max_fault_quote)).append("... (" + std::to_string(text.size()) + " bytes)");
    return buffer;
}

std::string fault_line(std::string_view file, std::string_view path, std::string_view field, std::string_view message) {
    std::string path_buffer, field_buffer, message_buffer;
    path = quoted(path, path_buffer);
    field = quoted(field, field_buffer);
    message = quoted(message, message_buffer);
    std::string line;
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
    const std::string_view h(head, size_t(in.gcount()));
    return (h.size() == 12 && h.substr(0, 4) == "RIFF" && h.substr(8, 4) == "WAVE") || h.substr(0, 4) == "OggS";
}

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

// Calls step(i) at each byte of a JSON text outside its strings; step gives where to go on (i + 1
// for the next byte), or npos to stop.
template <class Step>
void each_outside_strings(std::string_view text, Step step) {
    bool in_string = false, escaped = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (!in_string && c != '"') {
            if ((i = step(i)) == std::string_view::npos) return;
            continue;
        }
        if (!in_string)
            in_string = true;
        else if (escaped)
            escaped = false;
        else if (c == '\\')
            escaped = true;
        else if (c == '"')
            in_string = false;
        ++i;
    }
}

// Offset of the first bracket nested deeper than `limit`, or npos. Runs before the parser so a
// hostile file is refused before any deep value is built.
size_t too_deep_at(std::string_view text, int limit) {
    int depth = 0;
    size_t deep = std::string_view::npos;
    each_outside_strings(text, [&](size_t i) {
        const char c = text[i];
        if (c == '[' || c == '{') {
            if (++depth > limit) return deep = i, std::string_view::npos;
        } else if (c == ']' || c == '}') {
            --depth;
        }
        return i + 1;
    });
    return deep;
}

// The parser's own text without its "[json.exception...] parse error at ...: " prefix (the
// position is given in our own line:column form) or, for its other faults, "[json.exception...] ".
std::string parse_message(const json::exception& e) {
    std::string_view what = e.what();
    const size_t at = what.find("parse error");
    const size_t colon = at == std::string_view::npos ? what.find("] ") : what.find(": ", at);
    return std::string(colon == std::string_view::npos ? what : what.substr(colon + 2));
}

constexpr std::string_view object_keys[] = {"name",      "active",     "tag",      "label",
                                           "transform", "components", "children", "include"};
constexpr std::string_view include_keys[] = {"include", "name", "active", "tag", "label", "transform"};
constexpr std::string_view transform_keys[] = {"position", "scale", "euler", "rotation", "size"};

std::string key_list(std::span<const std::string_view> keys) {
    std::string out;
    for (auto k : keys) out.append(out.empty() ? "" : ", ").append(k);
    return out;
}

struct SourceFile {
    std::string shown;  // as messages name it
    std::string text;
    json doc;  // numbers beyond a double's range read as 0 (each is a fault of its own)
};

struct Place {
    size_t line = 0, column = 0;  // from 1; 0 while not found
};

// Walks a parsed file's text beside its tree, in one pass: visit(value, offset, place, holders)
// for every value, in text order, with the arrays and objects it lies in (outermost first). The
// text parsed, so it is well formed, nested no deeper than max_json_depth, and holds line breaks
// only between tokens.
class ValueWalker {
public:
    using Visit = std::function<void(const json&, size_t, Place, std::span<const json* const>)>;
    ValueWalker(std::string_view text, Visit visit) : text_(text), visit_(std::move(visit)) {}

    void walk(const json& doc) {
        if (text_.starts_with("\xEF\xBB\xBF")) at_ = line_start_ = 3;
        value(&doc);
    }

private:
    bool more() const { return at_ < text_.size(); }

    void space() {
        for (; more(); ++at_) {
            const char c = text_[at_];
            if (c == '\n') {
                ++line_;
                line_start_ = at_ + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                break;
            }
        }
    }

    // `node` is the tree's value for this text (null only where the two disagree).
    void value(const json* node) {
        space();
        if (node) visit_(*node, at_, {line_, at_ - line_start_ + 1}, holders_);
        if (!more()) return;
        const char c = text_[at_];
        if ((c == '{' || c == '[') && node) holders_.push_back(node);
        if (c == '{') {
            ++at_;
            for (;;) {
                space();
                if (!more() || text_[at_] == '}') break;
                if (text_[at_] == ',') {
                    ++at_;
                    continue;
                }
                const json* child = nullptr;
                if (node && node->is_object()) {
                    auto it = node->find(string());
                    if (it != node->end()) child = &*it;
                } else {
                    skip_string();
                }
                space();
                ++at_;  // ':'
                value(child);
            }
            ++at_;
            if (node) holders_.pop_back();
        } else if (c == '[') {
            ++at_;
            for (size_t index = 0;;) {
                space();
                if (!more() || text_[at_] == ']') break;
                if (text_[at_] == ',') {
                    ++at_;
                    continue;
                }
                value(node && node->is_array() && index < node->size() ? &(*node)[index] : nullptr);
                ++index;
            }
            ++at_;
            if (node) holders_.pop_back();
        } else if (c == '"') {
            skip_string();
        } else {
            while (more() && std::string_view(",]} \t\r\n").find(text_[at_]) == std::string_view::npos) ++at_;
        }
    }

    void skip_string() {
        for (++at_; more();) {
            const char c = text_[at_++];
            if (c == '\\')
                ++at_;
            else if (c == '"')
                break;
        }
    }

    // A key as the tree holds it; one with escapes is decoded by the parser that read it.
    std::string string() {
        const size_t start = at_;
        skip_string();
        const std::string_view token = text_.substr(start, at_ - start);
        if (token.find('\\') == std::string_view::npos) return std::string(token.substr(1, token.size() - 2));
        return json::parse(token).get<std::string>();
    }

    std::string_view text_;
    Visit visit_;
    std::vector<const json*> holders_;
    size_t at_ = 0, line_ = 1, line_start_ = 0;
};

// Number tokens beyond a double's range ("1e999", which the parser refuses without saying where):
// their offsets and lengths, outside strings.
std::vector<std::pair<size_t, size_t>> overflowing_numbers(std::string_view text) {
    std::vector<std::pair<size_t, size_t>> out;
    each_outside_strings(text, [&](size_t i) {
        const char c = text[i];
        if (c != '-' && (c < '0' || c > '9')) return i + 1;
        const size_t end = std::min(text.find_first_not_of("0123456789+-.eE", i), text.size());
        if (std::isinf(std::strtod(std::string(text.substr(i, end - i)).c_str(), nullptr))) out.push_back({i, end - i});
        return end;
    });
    return out;
}

bool numeric(FieldKind kind) {
    return kind == FieldKind::integer || kind == FieldKind::number || kind == FieldKind::vec2 ||
           kind == FieldKind::vec3 || kind == FieldKind::color;
}

// The number a field's fault is about, or null: the value itself for a number or integer field,
// else the element of a list or vector that the fault's "[i]: " prefix names.
const json* refused_number(const json& value, std::string_view message, bool scalar) {
    if (!scalar && !value.is_array()) return nullptr;
    const json* v = &value;
    while (v->is_array() && message.starts_with('[')) {
        size_t i = 0;
        const auto [end, ec] = std::from_chars(message.data() + 1, message.data() + message.size(), i);
        const std::string_view rest(end, size_t(message.data() + message.size() - end));
        if (ec != std::errc{} || !rest.starts_with("]: ") || i >= v->size()) break;
        v = &(*v)[i];
        message = rest.substr(3);
    }
    return v->is_number() ? v : nullptr;
}

class Loader final : public FieldContext {
public:
    Loader(fs::path content_root, LoadResult& out) : content_(std::move(content_root)), out_(out) {}

    void run(const fs::path& scene) {
        const SourceFile* file = read(scene, out_.file);
        if (!file) return;
        out_.root = std::make_shared<GameObject>();
        objects_ = 1;
        include_stack_.push_back(file_key(scene));
        fill(*out_.root, {{&file->doc, file}}, "/", nullptr, 1);
        set_fields();
        place_faults();
        out_.objects = objects_;
    }

    GameObject* resolve_object(std::string_view path) override { return out_.root->find(path); }

    std::string check_asset(FieldKind kind, std::string_view path) override {
        if (path.empty()) return {};
        std::string key(1, char('0' + int(kind)));
        key.append(path);
        auto it = asset_faults_.find(key);
        if (it != asset_faults_.end()) return it->second;
        fs::path full;
        std::string fault = content_file(path, full);
        int w = 0, h = 0, channels = 0;
        if (fault.empty() && kind == FieldKind::image && !stbi_info(full.c_str(), &w, &h, &channels))
            fault = "cannot decode image " + std::string(path);
        if (fault.empty() && kind == FieldKind::sound && !playable_sound(full))
            fault = "not a WAV or Ogg sound: " + std::string(path);
        if (fault.empty() && kind == FieldKind::clip) {
            // Parsed now, so a bad clip is found before it is played; the result stays cached.
            const ClipLoad& clip = load_clip(full);
            if (!clip.clip) fault = clip.error;
        }
        return asset_faults_.emplace(std::move(key), std::move(fault)).first->second;
    }

private:
    // One object's keys come from a chain of layers: an object with "include" (outermost first)
    // and, last, the included file's root, which alone holds components and children.
    struct Layer {
        const json* object;
        const SourceFile* file;
    };
    struct Found {
        const json* value = nullptr;
        const SourceFile* file = nullptr;
    };
    struct PendingFields {
        Component* component;
        const json* fields;
        const SourceFile* file;
        std::string path;
    };
    struct Placed {
        const SourceFile* file;
        const json* value;
        size_t error;  // its line in out_.errors
    };
    // A number beyond a double's range, read as 0; its fault names the object it lies in.
    struct Overflow {
        const SourceFile* file;
        Place place;
        std::string token;
        std::vector<const json*> holders;  // the arrays and objects it lies in, outermost first
    };

    void fault(const SourceFile& file, std::string_view path, std::string_view field, std::string_view message) {
        out_.errors.push_back(fault_line(file.shown, path, field, message));
    }
    // A fault about a field's value; a number that a number field refuses (beyond its range, or
    // not whole for an integer) is also named by its line and column.
    void value_fault(const SourceFile& file, const json& value, FieldKind kind, FieldKind element,
                     std::string_view path, std::string_view field, std::string_view message) {
        const bool scalar = kind == FieldKind::integer || kind == FieldKind::number;
        const bool number_field = numeric(kind) || (kind == FieldKind::list && numeric(element));
        if (const json* number = number_field ? refused_number(value, message, scalar) : nullptr)
            placed_.push_back({&file, number, out_.errors.size()});
        fault(file, path, field, message);
    }
    // "file: ..." lines of placed faults become "file:line:column: ...", all found in one pass
    // over each file.
    void place_faults() {
        std::unordered_map<const SourceFile*, std::unordered_map<const json*, Place>> wanted;
        for (const Placed& p : placed_) wanted[p.file].try_emplace(p.value);
        for (auto& file_places : wanted) {
            auto& places = file_places.second;  // named, since a lambda may not take a structured binding
            ValueWalker(file_places.first->text, [&places](const json& v, size_t, Place place, std::span<const json* const>) {
                if (auto it = places.find(&v); it != places.end()) it->second = place;
            }).walk(file_places.first->doc);
        }
        for (const Placed& p : placed_) {
            const Place place = wanted[p.file][p.value];
            if (place.line == 0) continue;
            std::string& line = out_.errors[p.error];
            line = p.file->shown + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) +
                   line.substr(p.file->shown.size());
        }
        for (const Overflow& o : overflows_) {
            const std::string where =
                o.file->shown + ":" + std::to_string(o.place.line) + ":" + std::to_string(o.place.column);
            const std::string message = "number " + o.token + " is beyond the range of a double";
            auto holder = std::find_if(o.holders.rbegin(), o.holders.rend(),
                                       [&](const json* h) { return overflow_paths_.contains(h); });
            out_.errors.push_back(holder == o.holders.rend() ? where + ": " + message
                                                             : fault_line(where, overflow_paths_[*holder], {}, message));
        }
    }
    void warn(const SourceFile& file, std::string_view path, std::string_view field, std::string_view message) {
        out_.warnings.push_back(fault_line(file.shown, path, field, message));
    }

    static std::string file_key(const fs::path& file) {
        std::error_code ec;
        fs::path canonical = fs::weakly_canonical(file, ec);
        return (ec ? file.lexically_normal() : canonical).string();
    }

    // A path inside the content folder: "" when the file is there, else the fault.
    std::string content_file(std::string_view relative, fs::path& out) const {
        const fs::path p{std::string(relative)};
        if (p.is_absolute() || p.has_root_name())
            return "absolute path " + std::string(relative) + " (content paths are relative to the content folder)";
        const fs::path normal = p.lexically_normal();
        if (!normal.empty() && *normal.begin() == "..") return std::string(relative) + " leaves the content folder";
        out = content_ / normal;
        std::error_code ec;
        if (!fs::is_regular_file(out, ec)) return "missing file " + std::string(relative);
        // A link inside the folder must not lead out of it, as "../" may not.
        const fs::path real = fs::canonical(out, ec);
        const fs::path root = fs::canonical(content_, ec);
        const fs::path inside = real.lexically_relative(root);
        if (ec || inside.empty() || *inside.begin() == "..")
            return std::string(relative) + " leads out of the content folder through a link";
        return {};
    }

    // Reads and parses a file once; faults are reported here and give null.
    const SourceFile* read(const fs::path& path, const std::string& shown) {
        auto [slot, fresh] = files_.try_emplace(file_key(path));
        if (!fresh) return slot->second.get();
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            out_.errors.push_back(shown + ": no such file");
            return nullptr;
        }
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec || size > max_scene_file_bytes) {
            out_.errors.push_back(shown + (ec ? ": cannot read (" + ec.message() + ")" : ": larger than 64 MiB"));
            return nullptr;
        }
        std::string text(size, '\0');
        std::ifstream in(path, std::ios::binary);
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
        std::vector<std::pair<size_t, size_t>> overflows;
        try {
            try {
                file->doc = json::parse(text);
            } catch (const json::out_of_range&) {
                // A number beyond a double's range ("1e999"): read each as 0, of the same length so
                // that every place stays, to find the object it lies in.
                overflows = overflowing_numbers(text);
                if (overflows.empty()) throw;
                std::string zeroed = text;
                for (auto [at, n] : overflows) zeroed.replace(at, n, "0" + std::string(n - 1, ' '));
                file->doc = json::parse(zeroed);
            }
        } catch (const json::parse_error& e) {
            // e.byte counts from 1 and names the last character read.
            out_.errors.push_back(at_position(shown, text, e.byte > 0 ? e.byte - 1 : 0) + ": " + parse_message(e));
            return nullptr;
        } catch (const json::exception& e) {
            out_.errors.push_back(shown + ": " + parse_message(e));
            return nullptr;
        }
        file->text = std::move(text);
        if (!overflows.empty()) find_overflows(*file, overflows);
        slot->second = std::move(file);
        return slot->second.get();
    }

    void find_overflows(const SourceFile& file, const std::vector<std::pair<size_t, size_t>>& tokens) {
        std::unordered_map<size_t, size_t> length_at(tokens.begin(), tokens.end());
        ValueWalker(file.text, [&](const json&, size_t offset, Place place, std::span<const json* const> holders) {
            auto it = length_at.find(offset);
            if (it == length_at.end()) return;
            std::string buffer;
            overflows_.push_back({&file, place, std::string(quoted(file.text.substr(offset, it->second), buffer)),
                                  {holders.begin(), holders.end()}});
            overflow_holders_.insert(holders.begin(), holders.end());
        }).walk(file.doc);
    }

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
        for (;;) {
            const Layer top = layers.back();
            if (!top.object->is_object()) break;
            auto it = top.object->find("include");
            if (it == top.object->end()) break;
            out.fault_file = top.file;
            out.stopped = true;
            if (!it->is_string()) {
                out.fault = "expected a content path";
                break;
            }
            const std::string relative = it->get<std::string>();
            fs::path full;
            if (out.fault = content_file(relative, full); !out.fault.empty()) break;
            const std::string key = file_key(full);
            if (std::find(include_stack_.begin(), include_stack_.end(), key) != include_stack_.end()) {
                out.fault = "include cycle through " + relative;
                break;
            }
            if (include_stack_.size() > size_t(max_include_depth)) {
                out.fault = "files nested deeper than " + std::to_string(max_include_depth);
                break;
            }
            const SourceFile* file = read(full, (content_ / fs::path(relative).lexically_normal()).string());
            if (!file) break;
            layers.push_back({&file->doc, file});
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
        const SourceFile& file = name.file ? *name.file : *layers.back().file;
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
            if (name.value || !include_failed) fault(file, index_path, "name", problem);
            return index_path;
        }
        obj.set_name(*text);
        if (!siblings) return "/";
        if (!siblings->insert(*text).second) {
            warn(file, index_path, "name",
                 "\"" + *text + "\" repeats an earlier sibling's name; paths reach only the first");
            return index_path;
        }
        if (text->front() == '#') {
            warn(file, index_path, "name", "\"" + *text + "\" starts with '#' and cannot be reached by path");
            return index_path;
        }
        return index_path.substr(0, index_path.rfind('/') + 1) + *text;
    }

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
        auto set = [&](const char* key, auto& target) {
            auto it = t.find(key);
            if (it == t.end()) return false;
            using Traits = FieldTraits<std::decay_t<decltype(target)>>;
            std::string f = Traits::from_json(*it, target, *this);
            if (!f.empty()) value_fault(file, *it, Traits::kind, Traits::kind, path, std::string("transform.") + key, f);
            return f.empty();
        };
        set("position", obj.local_position);
        if (set("scale", obj.local_scale) && t["scale"].size() == 2) obj.local_scale.z = 1;
        set("euler", obj.local_euler);
        set("size", obj.rect_size);
        if (auto it = t.find("rotation"); it != t.end()) {
            if (t.contains("euler"))
                fault(file, path, "transform.rotation", "give euler or rotation, not both");
            else if (float z = 0; set("rotation", z))
                obj.local_euler = {0, 0, z};
        }
    }

    void add_components(GameObject& obj, const json& list, const SourceFile& file, const std::string& path) {
        if (!list.is_array()) {
            fault(file, path, "components", "expected a list");
            return;
        }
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
            Component& component = obj.add_component(info->make(), *info);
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
        const Includes includes = follow_includes(layers);
        const Layer base = layers.back();
        const std::string path =
            base.object->is_object() ? take_name(obj, layers, index_path, siblings, includes.stopped) : index_path;
        if (!includes.fault.empty()) fault(*includes.fault_file, path, "include", includes.fault);
        for (const Layer& l : layers)
            if (overflow_holders_.contains(l.object)) overflow_paths_[l.object] = path;
        if (!base.object->is_object()) {
            fault(*base.file, path, {}, "expected an object");
        } else {
            for (const Layer& l : layers) {
                const auto allowed = l.object->contains("include") ? std::span<const std::string_view>(include_keys)
                                                                     : std::span<const std::string_view>(object_keys);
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
            if (!base.object->contains("include")) build_contents(obj, *base.object, *base.file, path, depth);
        }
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
        if (depth >= max_object_depth) {
            fault(file, path, "children", "objects nested deeper than " + std::to_string(max_object_depth) + " levels");
            return;
        }
        const std::string prefix = path == "/" ? "/#" : path + "/#";
        std::unordered_set<std::string_view> names;  // views into the parsed files, alive while loading
        for (size_t i = 0; i < children->size(); ++i) {
            if (objects_ >= max_scene_objects) {
                if (!too_many_reported_)
                    fault(file, path, "children", "more than " + std::to_string(max_scene_objects) + " objects");
                too_many_reported_ = true;
                return;
            }
            ++objects_;
            fill(obj.add_child({}), {{&(*children)[i], &file}}, prefix + std::to_string(i), &names, depth + 1);
        }
    }

    // Second pass: every field of every component, now that all objects exist.
    void set_fields() {
        for (const PendingFields& p : pending_) {
            const TypeInfo& type = p.component->type();
            for (auto& [key, value] : p.fields->items()) {
                if (key == "type" || key == "enabled") continue;
                const FieldInfo* info = type.field(key);
                if (!info) {
                    fault(*p.file, p.path, type.name + "." + key, "unknown field");
                } else if (std::string f = info->set(*p.component, value, *this); !f.empty()) {
                    value_fault(*p.file, value, info->kind, info->element, p.path, type.name + "." + key, f);
                }
            }
        }
    }

    fs::path content_;
    LoadResult& out_;
    std::unordered_map<std::string, std::unique_ptr<SourceFile>> files_;
    std::vector<std::string> include_stack_;
    std::unordered_map<std::string, std::string> asset_faults_;
    std::vector<PendingFields> pending_;
    std::vector<Placed> placed_;
    std::vector<Overflow> overflows_;
    std::unordered_set<const json*> overflow_holders_;
    std::unordered_map<const json*, std::string> overflow_paths_;  // scene objects among them -> path
    size_t objects_ = 0;
    bool too_many_reported_ = false;
};

std::vector<SceneCheck>& scene_checks() {
    static std::vector<SceneCheck> checks;
    return checks;
}

}  // namespace

void ValidationReport::error(std::string_view object_path, std::string_view field, std::string_view message) {
    errors.push_back(fault_line(file, object_path, field, message));
}

void ValidationReport::tolerable_error(std::string_view object_path, std::string_view field, std::string_view message) {
    error(object_path, field, message);
    tolerated.push_back(errors.back());
}

void ValidationReport::warning(std::string_view object_path, std::string_view field, std::string_view message) {
    warnings.push_back(fault_line(file, object_path, field, message));
}

GameObject* ValidationReport::require(GameObject& root, std::string_view path, std::string_view needed_by) {
    if (GameObject* g = root.find(path)) return g;
    error(path, {}, "missing object (needed by " + std::string(needed_by) + ")");
    return nullptr;
}

void ValidationReport::missing_component(GameObject& object, std::type_index type, std::string_view needed_by) {
    error(object.path(), {},
          "missing component " + registry().require(type).name + " (needed by " + std::string(needed_by) + ")");
}

LoadResult load_scene(const fs::path& scene, const fs::path& content_root) {
    LoadResult result;
    result.file = scene.string();
    Loader(content_root, result).run(scene);
    return result;
}

void register_scene_check(SceneCheck check) { scene_checks().push_back(std::move(check)); }

LoadResult validate_scene(const fs::path& scene, const fs::path& content_root) {
    LoadResult result = load_scene(scene, content_root);
    if (result.root)
        for (const SceneCheck& check : scene_checks()) check(*result.root, result);
    return result;
}

}  // namespace platform
