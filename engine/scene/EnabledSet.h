#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// A number for each thing made, rising: "the earliest made" without a walk
// over the scene's creation order.
inline std::uint64_t nextMadeSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

// The components of one kind that are active and enabled, in the order they
// were made. Their onEnable adds them and their onDisable (and destructor)
// takes them out, so lookups done every frame or on every touch read a short
// list instead of searching the scenes. T provides `madeSerial()`.
template <class T>
class EnabledSet {
public:
    void add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) != items_.end()) return;
        auto at = std::upper_bound(items_.begin(), items_.end(), item,
                                   [](const T* a, const T* b) { return a->madeSerial() < b->madeSerial(); });
        items_.insert(at, item);
    }
    void remove(T* item) { std::erase(items_, item); }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
