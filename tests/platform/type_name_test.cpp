// Component type names as dumps and test hooks show them ("idleHeroGameManager"), read
// from the runtime's typeid names without the C++ demangler.
#include <gtest/gtest.h>

#include <typeinfo>

#include "platform/component.h"

// The types here sit at different scopes, so their typeid names carry different nesting around the
// last name.
struct GlobalThing {};
namespace outer {
struct Named {};
namespace inner {
struct Deep {
  struct Nested {};
};
}  // namespace inner
template <typename T>
struct Box {};
}  // namespace outer
namespace {
struct Hidden {};
}  // namespace

namespace zd {
namespace {

class Plain : public Component {};

TEST(TypeName, KeepsOnlyTheClassName) {
  struct Case {
    const char* name;
    const char* mangled;
    const char* expected;
  };
  // The first five names come from the compiler and the others are literals. The number before a
  // name is its length: "6MarkEr" must be read by count, since stopping at an E would cut it. A
  // length of 40 runs past the string, so the input comes back unchanged.
  const Case cases[] = {
      {"global", typeid(GlobalThing).name(), "GlobalThing"},
      {"namespace", typeid(outer::Named).name(), "Named"},
      {"nested namespaces and class", typeid(outer::inner::Deep::Nested).name(), "Nested"},
      {"anonymous namespace", typeid(Hidden).name(), "Hidden"},
      {"template", typeid(outer::Box<int>).name(), "Box"},
      {"local class", "ZN2zd4TestEvE6Marker", "Marker"},
      {"second local class of a name", "ZN2zd4TestEvE6Marker_0", "Marker"},
      {"local class with an E in its name", "Z4mainE6MarkEr", "MarkEr"},
      {"length past the end", "N2zd40ShortE", "N2zd40ShortE"},
      {"not a class name", "i", "i"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UnqualifiedTypeName(c.mangled), c.expected) << c.name;
  // A null name yields an empty string.
  EXPECT_EQ(UnqualifiedTypeName(nullptr), "");
}

TEST(TypeName, ComponentsNameTheirOwnClass) {
  // A class local to a function, so this checks a compiler-made local name beside the literals
  // above.
  struct Local : Component {};
  Plain plain;
  Local local;
  EXPECT_EQ(plain.TypeName(), "Plain");
  EXPECT_EQ(local.TypeName(), "Local");
}

}  // namespace
}  // namespace zd
