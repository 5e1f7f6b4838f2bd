#include "platform/component.h"

#include <cxxabi.h>

#include <cstdlib>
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

std::string Component::TypeName() const {
  const char* raw = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : raw;
  std::free(demangled);
  // Unqualified: "content::(anonymous namespace)::Walker" shows as "Walker".
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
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
