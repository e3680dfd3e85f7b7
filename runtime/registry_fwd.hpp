#pragma once
// What a component's header needs from the name registry: the builder types its describe()
// takes and the content-path field types. The table itself is runtime/registry.hpp, the scene
// value conversions runtime/registry_json.hpp; both stay out of headers included everywhere.
#include <string>

namespace platform {

class Registry;
template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;
// An enum's value names, in order, make it a field type (runtime/enum_field.hpp).
template <class E>
struct EnumNames;

// Paths of content files held by fields; the loader checks that they exist and decode.
struct ImagePath { std::string path; friend bool operator==(const ImagePath&, const ImagePath&) = default; };
struct SoundPath { std::string path; friend bool operator==(const SoundPath&, const SoundPath&) = default; };
struct ClipPath { std::string path; friend bool operator==(const ClipPath&, const ClipPath&) = default; };
struct FontPath { std::string path; friend bool operator==(const FontPath&, const FontPath&) = default; };

}  // namespace platform
