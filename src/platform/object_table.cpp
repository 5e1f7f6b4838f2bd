#include "platform/object_table.h"

namespace zd {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays empty: it means none
  return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

ObjectId ObjectTable::Add(Object* object) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return;
  Slot& slot = slots[id.index];
  if (slot.generation != id.generation) return;
  slot.object = nullptr;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  FreeList().push_back(id.index);
}

size_t ObjectTable::LiveCount() { return Slots().size() - 1 - FreeList().size(); }

}  // namespace zd
