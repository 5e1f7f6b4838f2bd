// Memory for game objects and components, kept by size when they are freed and handed to
// the next one of that size. Effects, popups and bullets are made and destroyed many times
// a second; each is still built fresh (constructor, new id and generation, every lifecycle
// hook), only its memory is reused, so nothing the game sees can tell a reused block.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

namespace zd {

class BlockPool {
 public:
  // Blocks up to this size are kept; larger ones go straight to the system.
  static constexpr std::size_t kMaxKeptSize = 1024;
  // At most this many bytes of kept blocks per size, so a burst does not hold memory forever.
  static constexpr std::size_t kMaxKeptBytesPerSize = 1 << 20;

  static void* Take(std::size_t size);
  static void Give(void* block, std::size_t size) noexcept;
  // Blocks of `size` waiting to be handed out again (for tests).
  static std::size_t KeptCount(std::size_t size);
};

// std::allocator over the pool, for small lists an object owns (its components).
template <typename T>
struct BlockPoolAllocator {
  using value_type = T;
  BlockPoolAllocator() = default;
  template <typename U>
  BlockPoolAllocator(const BlockPoolAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(BlockPool::Take(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Give(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const BlockPoolAllocator<U>&) const {
    return true;
  }
};

}  // namespace zd
