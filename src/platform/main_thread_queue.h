// Callbacks from outside services, handed to the frame loop. The only locked structure:
// services may post from any thread; the engine runs the callbacks on its own thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace zd {

class MainThreadQueue {
 public:
  void Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(fn));
  }
  // Runs what was posted before the call; posts made while running wait a frame.
  size_t Drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& fn : batch) fn();
    return batch.size();
  }
  size_t Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace zd
