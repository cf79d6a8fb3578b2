/*
 * Hands out table slots and takes them back, last freed first reused; add() leaves the generation
 * alone because remove() has already raised it: once {3, 1} is removed, the next add() returns {3,
 * 2}.
 */
#include "engine/scene/Handle.h"

namespace engine {

std::vector<std::uint32_t>& Registry::freeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

HandleId Registry::add(Tracked* thing) {
    auto& slots = table();
    auto& free = freeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].thing = thing;
    return {index, slots[index].generation};
}

void Registry::remove(HandleId id) {
    auto& slots = table();
    // Slot 0 stays reserved, and an outdated id must not free a slot that now holds another thing.
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    Slot& slot = slots[id.index];
    slot.thing = nullptr;
    if (++slot.generation == 0) slot.generation = 1;  // generation 0 means "none"
    freeSlots().push_back(id.index);
}

}  // namespace engine
