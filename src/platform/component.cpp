#include "platform/component.h"

#include <typeinfo>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/scheduler.h"

namespace zd {

Transform& Component::transform() const { return owner_->transform; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (owner_) owner_->scene().RefreshComponent(*this);
}

std::string Component::TypeName() const { return UnqualifiedTypeName(typeid(*this).name()); }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The last of the length-prefixed names from `at` when they run to the end (a nested
// name's closing 'E' and a local class's number may follow, template arguments are
// dropped); empty otherwise.
std::string_view LastSourceName(std::string_view s, size_t at) {
  std::string_view last;
  size_t i = at;
  while (i < s.size() && IsDigit(s[i])) {
    size_t length = 0;
    while (i < s.size() && IsDigit(s[i])) length = length * 10 + static_cast<size_t>(s[i++] - '0');
    if (length == 0 || length > s.size() - i) return {};
    last = s.substr(i, length);
    i += length;
  }
  if (i < s.size() && s[i] == 'I') return last;
  if (i < s.size() && s[i] == 'E') ++i;
  if (i < s.size() && s[i] == '_') {
    while (i < s.size() && (s[i] == '_' || IsDigit(s[i]))) ++i;
  }
  return i == s.size() ? last : std::string_view();
}

}  // namespace

// The class's own name from a typeid name ("N7content12_GLOBAL__N_16WalkerE" gives
// "Walker"), read here rather than through the C++ runtime's demangler, which is large in
// the browser build.
std::string UnqualifiedTypeName(const char* mangled) {
  const std::string_view s = mangled ? mangled : "";
  std::string_view name;
  if (s.starts_with('Z')) {
    // A class local to a function: its name follows the function's closing 'E'.
    for (size_t j = s.size(); j-- > 1 && name.empty();)
      if (s[j] == 'E') name = LastSourceName(s, j + 1);
  } else {
    name = LastSourceName(s, s.starts_with('N') ? 1 : 0);
  }
  return std::string(name.empty() ? s : name);
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  Engine::Get().scheduler.Invoke(this, std::move(name), delay, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delay, float repeat,
                                std::function<void()> fn) {
  Engine::Get().scheduler.Invoke(this, std::move(name), delay, repeat, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
  Engine::Get().scheduler.CancelInvoke(this, name);
}

void Component::CancelInvoke() { Engine::Get().scheduler.CancelInvoke(this, {}); }

bool Component::IsInvoking(std::string_view name) const {
  return Engine::Get().scheduler.IsInvoking(this, name);
}

Sequence& Component::StartSequence() { return Engine::Get().scheduler.StartSequence(this); }

void Component::StopAllSequences() { Engine::Get().scheduler.StopSequences(this); }

void Component::BindOperation(std::string name, std::function<void()> fn) {
  for (auto& op : operations_)
    if (op.first == name) {
      op.second = std::move(fn);
      return;
    }
  operations_.emplace_back(std::move(name), std::move(fn));
}

bool Component::CallOperation(std::string_view name) {
  for (auto& op : operations_)
    if (op.first == name) {
      auto fn = op.second;  // the call may rebind it
      fn();
      return true;
    }
  return false;
}

}  // namespace zd
