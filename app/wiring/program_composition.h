#pragma once
// The program's one wiring: every seam the lower layers declare (data/store/hook_slot.h) filled
// with its owner, one forwarding object per hook class, so that one owner's registration never
// replaces another's. main builds it before the data store and ends it after the store.
// An owner that is built later registers itself here and deletes the default it replaces.
#include <memory>

class CSystemData;

class ProgramComposition {
 public:
  ProgramComposition();    // registers every slot
  ~ProgramComposition();   // every slot back to its default
  ProgramComposition(const ProgramComposition&) = delete;
  ProgramComposition& operator=(const ProgramComposition&) = delete;

  // After the store's start-up the simulation works over the store's images and takes the
  // senders' messages; before the store ends it lets go of them.
  void AttachStore(CSystemData& store);
  void DetachStore();

  // True while every slot holds this composition's object.
  bool HoldsEverySlot() const;

  // The program's own end has run: the shut-down flags it set are no stray state.
  void ProgramEnded() { programEnded_ = true; }

 private:
  struct Objects;
  std::unique_ptr<Objects> objects_;
  bool programEnded_ = false;
};
