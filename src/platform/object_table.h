// Slot table behind handles: an id is a slot index plus a 32-bit generation. Index 0 is
// none; freeing a slot bumps its generation, so stale ids read as none and never dangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/block_pool.h"

namespace zd {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool IsNone() const { return index == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

// Each engine owns one table (objects of every scene it loads live in it) and makes it the
// current one for its lifetime; objects made with no engine running go to a table of their
// own. A new table hands out generations above every one an earlier table gave, so an id
// kept from an engine that is gone never names an object of the next.
class ObjectTable {
 public:
  ObjectTable();
  ~ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  ObjectId Insert(Object* object);
  // Frees the slot of `object`; false when the slot is not that object's.
  bool Erase(ObjectId id, const Object* object);
  Object* Find(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  size_t liveCount() const { return slots_.size() - 1 - free_.size(); }

  // The running engine's table, or the table of engine-less objects.
  static ObjectTable& Current() { return current_ ? *current_ : EngineLess(); }
  // Fronts onto Current(), the calls objects and handles make.
  static ObjectId Add(Object* object) { return Current().Insert(object); }
  static void Remove(ObjectId id, const Object* object);
  static Object* Lookup(ObjectId id) { return Current().Find(id); }
  static size_t LiveCount() { return Current().liveCount(); }

 private:
  friend class Engine;
  // Makes `table` current (nullptr: the engine-less one).
  static void Install(ObjectTable* table) { current_ = table; }
  static ObjectTable& EngineLess();
  static ObjectTable* current_;

  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  uint32_t firstGeneration_;
  uint32_t highestGeneration_;
};

// Logs a handle that names an object of another type (debug builds check every lookup).
void ReportHandleTypeMismatch(ObjectId id, const char* found, const char* expected);

// Base of everything a handle can name: game objects and components.
class Object {
 public:
  Object() : id_(ObjectTable::Add(this)) {}
  virtual ~Object() { ObjectTable::Remove(id_, this); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ObjectId id() const { return id_; }

  // Objects come and go many times a second (effects, popups, bullets): their memory is
  // kept by size and reused. Each is still constructed fresh with a new id.
  static void* operator new(std::size_t size) { return BlockPool::Take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Give(p, size); }

 private:
  ObjectId id_;
};

}  // namespace zd
