// How outside services hand their callbacks to the game: through the engine's main-thread
// queue, so game code only ever runs on the thread of the frame ticks. Services may post
// from any thread while the engine exists; they must stop their own threads before the
// engine goes.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

namespace zd {

// Runs fn at the start of the next frame. Dropped when there is no engine.
void PostServiceCallback(std::function<void()> fn);

// Calls fn(listeners) on the main thread, unless the service that owns the listeners is
// gone by then.
template <typename Listeners, typename Fn>
void PostToListeners(const std::shared_ptr<Listeners>& listeners, Fn fn) {
  std::weak_ptr<Listeners> weak = listeners;
  PostServiceCallback([weak, fn = std::move(fn)]() {
    if (auto l = weak.lock()) fn(*l);
  });
}

// Calls a continuation the game passed to an operation, on the main thread. The game's
// continuation must not rely on objects that may be destroyed before the next frame
// (capture a Handle, not a raw pointer).
template <typename... Args>
void PostContinuation(std::function<void(Args...)> done, std::type_identity_t<Args>... args) {
  if (!done) return;
  PostServiceCallback([done = std::move(done), args...]() { done(args...); });
}

}  // namespace zd
