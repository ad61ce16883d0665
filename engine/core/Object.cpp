/*
 * Keeps the table that turns an ObjectId into a live object. Construction claims a slot, reusing
 * the last freed one first, and destruction empties it and raises its generation, which is how
 * Lookup tells a stale id from a current one. The table has no lock.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/assert/Assert.h"

namespace eng {

namespace {

struct Slot {
    Object* object = nullptr;
    // Starts at 1, so a default id, with generation 0, does not match a fresh slot.
    std::uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so that index 0 never names an object
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
    std::uint64_t made = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& table = Table();
    std::uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].object = this;
    id_ = {index, table.slots[index].generation};
    serial_ = ++table.made;
    ++table.live;
}

Object::~Object() {
    ObjectTable& table = Table();
    ENG_ASSERT(id_.index < table.slots.size() && table.slots[id_.index].object == this,
               "object table corrupted: an Object was destroyed twice");
    Slot& slot = table.slots[id_.index];
    slot.object = nullptr;
    // If slot 5 held generation 1, the next object there gets {5, 2}, and Lookup of {5, 1} returns
    // null. Derived destructors have already run by now, and ids still resolved during them.
    ++slot.generation;
    table.freeSlots.push_back(id_.index);
    --table.live;
}

Object* Object::Lookup(ObjectId id) {
    const ObjectTable& table = Table();
    if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

}  // namespace eng
