#include "platform/Pool.h"

#include <cstdint>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define DIBO_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIBO_POOL_OFF 1
#endif
#endif

namespace Engine {

namespace {

constexpr std::size_t GRAIN = 16;      // block sizes are multiples of this (and aligned to it)
constexpr std::size_t LARGEST = 1024;  // bigger requests go to the heap
constexpr std::size_t CLASSES = LARGEST / GRAIN;
constexpr std::size_t SLAB = 64 * 1024;

static_assert(GRAIN >= alignof(std::max_align_t));

struct FreeBlock {
  FreeBlock* next;
};

// Slabs live as long as the process, whichever thread carved them: a block freed on another
// thread joins that thread's lists and stays valid.
struct Slabs {
  std::mutex lock;
  std::vector<void*> all;
  void* Take() {
    void* s = ::operator new(SLAB);
    std::lock_guard<std::mutex> guard(lock);
    all.push_back(s);
    return s;
  }
};
Slabs& AllSlabs() {
  static Slabs* slabs = new Slabs;  // never destroyed: objects may be freed during exit
  return *slabs;
}

struct Lists {
  FreeBlock* heads[CLASSES] = {};
  char* carve = nullptr;  // the unused rest of the newest slab
  std::size_t left = 0;
};
thread_local Lists lists;

std::size_t ClassOf(std::size_t size) { return (size + GRAIN - 1) / GRAIN - 1; }

void* Carve(std::size_t bytes) {
  if (lists.left < bytes) {
    // Sizes are whole grains, so the rest of the old slab is one smaller block: keep it.
    if (lists.left >= GRAIN) {
      auto* b = reinterpret_cast<FreeBlock*>(lists.carve);
      const std::size_t c = lists.left / GRAIN - 1;
      b->next = lists.heads[c];
      lists.heads[c] = b;
    }
    lists.carve = static_cast<char*>(AllSlabs().Take());
    lists.left = SLAB;
  }
  void* p = lists.carve;
  lists.carve += bytes;
  lists.left -= bytes;
  return p;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
#ifdef DIBO_POOL_OFF
  return ::operator new(size);
#else
  if (size == 0) size = 1;
  if (size > LARGEST) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  if (FreeBlock* b = lists.heads[c]) {
    lists.heads[c] = b->next;
    return b;
  }
  return Carve((c + 1) * GRAIN);
#endif
}

void PoolFree(void* p, std::size_t size) noexcept {
  if (!p) return;
#ifdef DIBO_POOL_OFF
  ::operator delete(p);
  (void)size;
#else
  if (size == 0) size = 1;
  if (size > LARGEST) {
    ::operator delete(p);
    return;
  }
  const std::size_t c = ClassOf(size);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = lists.heads[c];
  lists.heads[c] = b;
#endif
}

}  // namespace Engine
