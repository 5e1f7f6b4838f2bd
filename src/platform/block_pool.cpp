#include "platform/block_pool.h"

#include <array>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZD_ASAN 1
#endif
#ifdef ZD_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace zd {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = BlockPool::kMaxKeptSize / kStep;

struct FreeBlock {
  FreeBlock* next;
};

// Poisoned while kept, so the sanitizer build still reports a use after destroy.
void Poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes) {
#ifdef ZD_ASAN
  ASAN_POISON_MEMORY_REGION(p, bytes);
#endif
}
void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes) {
#ifdef ZD_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
}

// One per thread; its blocks go back to the system when the thread ends.
struct Lists {
  std::array<FreeBlock*, kClasses> heads{};
  std::array<std::size_t, kClasses> counts{};
  ~Lists();
};

// Trivially destroyed, so it still reads true for blocks freed after Lists is gone (objects
// of static lifetime destroyed at exit).
thread_local bool listsGone = false;

Lists::~Lists() {
  for (std::size_t c = 0; c < kClasses; ++c)
    while (FreeBlock* b = heads[c]) {
      Unpoison(b, (c + 1) * kStep);
      heads[c] = b->next;
      ::operator delete(b);
    }
  listsGone = true;
}

Lists& Mine() {
  thread_local Lists lists;
  return lists;
}

// Size class of a request, or kClasses when it is not kept.
std::size_t ClassOf(std::size_t size) {
  if (size == 0 || size > BlockPool::kMaxKeptSize) return kClasses;
  return (size + kStep - 1) / kStep - 1;
}

}  // namespace

void* BlockPool::Take(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == kClasses) return ::operator new(size);
  if (!listsGone) {
    Lists& lists = Mine();
    if (FreeBlock* b = lists.heads[c]) {
      Unpoison(b, (c + 1) * kStep);
      lists.heads[c] = b->next;
      --lists.counts[c];
      return b;
    }
  }
  return ::operator new((c + 1) * kStep);
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(size);
  if (c == kClasses || listsGone) {
    ::operator delete(block);
    return;
  }
  Lists& lists = Mine();
  const std::size_t bytes = (c + 1) * kStep;
  if (lists.counts[c] * bytes >= kMaxKeptBytesPerSize) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = lists.heads[c];
  lists.heads[c] = b;
  ++lists.counts[c];
  Poison(b, bytes);
}

std::size_t BlockPool::KeptCount(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == kClasses || listsGone) return 0;
  return Mine().counts[c];
}

}  // namespace zd
