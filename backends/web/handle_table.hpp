#pragma once
// Numbers for shared pictures and sounds that the page keeps a copy of. An entry lives as long
// as its object: once the object is gone the page is told to drop its copy.
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform {

template <class T>
class HandleTable {
public:
    using Drop = void (*)(uint32_t id);
    explicit HandleTable(Drop drop) : drop_(drop) {}

    // The object's number; `fresh` tells the caller to hand the page its copy.
    uint32_t id_for(const std::shared_ptr<const T>& object, bool& fresh) {
        auto it = entries_.find(object.get());
        if (it != entries_.end()) {
            if (!it->second.object.expired()) {
                fresh = false;
                return it->second.id;
            }
            // A new object at the address of a freed one.
            drop_(it->second.id);
            entries_.erase(it);
        }
        fresh = true;
        const uint32_t id = next_++;
        entries_.emplace(object.get(), Entry{object, id});
        return id;
    }

    void drop_dead() {
        std::erase_if(entries_, [this](auto& entry) {
            if (!entry.second.object.expired()) return false;
            drop_(entry.second.id);
            return true;
        });
    }

private:
    struct Entry {
        std::weak_ptr<const T> object;
        uint32_t id;
    };
    Drop drop_;
    std::unordered_map<const T*, Entry> entries_;
    uint32_t next_ = 1;
};

}  // namespace platform
