#pragma once
// A registration point for one set of hooks that a neighbouring subsystem fills in. Until
// something is registered the hooks class itself answers, so its default bodies are the
// least working behaviour.
#include <atomic>

template <class Hooks>
class HookSlot {
 public:
  static Hooks& Get() {
    Hooks* hooks = current_.load();
    return hooks ? *hooks : default_;
  }
  // nullptr returns to the defaults. The caller keeps `hooks` alive while registered.
  static void Set(Hooks* hooks) { current_.store(hooks); }
  // True while something is registered (the defaults do not answer).
  static bool Filled() { return current_.load() != nullptr; }

 private:
  static inline Hooks default_{};
  static inline std::atomic<Hooks*> current_{nullptr};
};
