#include "platform/object_table.h"

#include <string>

#include "platform/log.h"

namespace zd {

namespace {

// The first generation the next table hands out: above all generations given so far.
uint32_t& NextFirstGeneration() {
  static uint32_t next = 1;
  return next;
}

}  // namespace

ObjectTable* ObjectTable::current_ = nullptr;

ObjectTable::ObjectTable()
    : slots_(1),  // slot 0 stays empty: it means none
      firstGeneration_(NextFirstGeneration()),
      highestGeneration_(firstGeneration_) {
  NextFirstGeneration() = firstGeneration_ + 1;
}

ObjectTable::~ObjectTable() {
  if (current_ == this) current_ = nullptr;
  uint32_t& next = NextFirstGeneration();
  if (highestGeneration_ >= next) next = highestGeneration_ + 1;
  if (next == 0) next = 1;
}

ObjectTable& ObjectTable::EngineLess() {
  static ObjectTable* table = new ObjectTable;  // never freed: objects may outlive statics
  return *table;
}

ObjectId ObjectTable::Insert(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({nullptr, firstGeneration_});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

bool ObjectTable::Erase(ObjectId id, const Object* object) {
  if (id.index == 0 || id.index >= slots_.size()) return false;
  Slot& slot = slots_[id.index];
  if (slot.generation != id.generation || slot.object != object) return false;
  slot.object = nullptr;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  if (slot.generation > highestGeneration_) highestGeneration_ = slot.generation;
  free_.push_back(id.index);
  return true;
}

void ObjectTable::Remove(ObjectId id, const Object* object) {
  // An object made before its engine (or with none) leaves the table it was made in.
  if (!Current().Erase(id, object) && current_) EngineLess().Erase(id, object);
}

void ReportHandleTypeMismatch(ObjectId id, const char* found, const char* expected) {
  Log::Error("a handle to " + std::string(expected) + " names object " + std::to_string(id.index) +
             "." + std::to_string(id.generation) + " of type " + found);
}

}  // namespace zd
