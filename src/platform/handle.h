// A reference to a game object or component that reads as none once it is destroyed.
#pragma once

#include "platform/object_table.h"

namespace zd {

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}

  T* Get() const { return static_cast<T*>(ObjectTable::Lookup(id_)); }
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
