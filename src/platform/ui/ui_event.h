// A list of callbacks a widget raises (click, value changed). Listeners added while the
// event is raised wait for the next time; listeners removed meanwhile are not called.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace zd {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const Entry& e) { return e.id == id; }),
                     listeners_.end());
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot)
      if (Contains(e.id) && e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  bool Contains(int id) const {
    for (const Entry& e : listeners_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace zd
