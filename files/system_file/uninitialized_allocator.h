#pragma once
// An allocator whose vectors grow without zero-filling what they add: for a buffer whose
// every byte its writer fills anyway (the whole-save file image), the fill is a pass over
// megabytes for nothing.
#include <memory>
#include <new>
#include <utility>

template <class T>
class UninitializedAllocator : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

  // Default-initialised: left as the memory holds it.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
