#pragma once
#include <cstddef>
#include <new>

namespace Engine {

// Memory for the engine's small objects (objects, components, their child and component lists).
// A floor change makes and destroys hundreds of them at once; recycling blocks by size keeps
// that off the general heap. Blocks are never handed back to the system: the game's peak number
// of objects is small. Sanitizer builds use the plain heap, so use-after-free is still caught.
void* PoolAllocate(std::size_t size);
void PoolFree(void* p, std::size_t size) noexcept;

// Class-level allocation through the pool; the sized delete gets the destroyed object's own size.
struct Pooled {
  static void* operator new(std::size_t size) { return PoolAllocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }
  // Over-aligned types keep the heap's aligned allocation.
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept { ::operator delete(p, size, a); }
};

// A standard allocator over the pool, for the engine's lists.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    return static_cast<T*>(PoolAllocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace Engine
