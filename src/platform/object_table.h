// Slot table behind handles: an id is a slot index plus a 32-bit generation. Index 0 is
// none; freeing a slot bumps its generation, so stale ids read as none and never dangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zd {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool IsNone() const { return index == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object;

// One table for the whole engine; objects of every scene live in it.
class ObjectTable {
 public:
  static ObjectId Add(Object* object);
  static void Remove(ObjectId id);
  static Object* Lookup(ObjectId id) {
    auto& s = Slots();
    if (id.index == 0 || id.index >= s.size()) return nullptr;
    const Slot& slot = s[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeList();
};

// Base of everything a handle can name: game objects and components.
class Object {
 public:
  Object() : id_(ObjectTable::Add(this)) {}
  virtual ~Object() { ObjectTable::Remove(id_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

}  // namespace zd
