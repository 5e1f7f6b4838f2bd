// A reference to a game object or component that reads as none once it is destroyed, or
// once the engine it came from is gone. Debug builds also check that it names an object of
// its type: one that does not is logged and reads as none.
#pragma once

#include <typeinfo>

#include "platform/object_table.h"

namespace zd {

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  // For ids kept where a handle cannot be (user data of another system).
  static Handle FromId(ObjectId id) {
    Handle h;
    h.id_ = id;
    return h;
  }

  T* Get() const {
    Object* object = ObjectTable::Lookup(id_);
#ifndef NDEBUG
    if (object && typeid(*object) != typeid(T) && !dynamic_cast<T*>(object)) {
      ReportHandleTypeMismatch(id_, typeid(*object).name(), typeid(T).name());
      return nullptr;
    }
#endif
    return static_cast<T*>(object);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNone() const { return Get() == nullptr; }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }
  bool operator==(const Handle& o) const { return id_ == o.id_; }
  bool operator==(const T* o) const { return Get() == o; }

 private:
  ObjectId id_;
};

}  // namespace zd
