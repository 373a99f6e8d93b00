#pragma once
// One data store for a whole fuzz run, started in a fresh program folder with the program's
// composition (data files, simulation, store state) and a view on this thread that answers
// every request with 0; message boxes are answered at once. There is no interface library,
// so no line opens and no thread starts; the start-up steps after the library (backups,
// library memory, transient reset, the simulation) are run here as the store runs them.
// The line's two entry points are stand-ins: MessageSend checks each message's count byte
// against its length, and what a target queues with Feed comes out of MessageReceive.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/wiring/program_composition.h"
#include "data/store/system_data.h"
#include "platform/sys/message.h"

class FuzzStore {
 public:
  static FuzzStore& Get();   // built at the first call, kept for the run

  CSystemData& Store() { return *store_; }
  const std::filesystem::path& Folder() const { return folder_; }

  // The images, the sync and link state and the simulation as start-up left them.
  void Reset();
  // Only the images as start-up left them, for a target that reaches no other state.
  void RestoreImages();
  // Aborts when a guard byte behind an image was touched (the fuzz build has the guards).
  void CheckGuards() const;
  // Runs what the store posted to its view.
  void Pump() { pump_.ProcessPending(); }

  // Messages for the stand-in MessageReceive, one per call, and how many the stand-in
  // MessageSend took since the last Reset.
  void Feed(std::vector<uint8_t> message) { received_.push_back(std::move(message)); }
  bool HasFeed() const { return !received_.empty(); }
  // Hands every fed message to the store's receive pass, serving the view after each.
  void ReceiveAll();
  // Messages the line took while offline (not connecting) come back as the loop-back would bring them, up to
  // this many per input, so the simulation's answers reach the receive path too.
  static constexpr size_t kLoopBackLimit = 64;

 private:
  FuzzStore();
  class View : public plat::MessageTarget {
   public:
    plat::LRESULT WindowProc(plat::UINT, plat::WPARAM, plat::LPARAM) override { return 0; }
  };
  static int MessageSend(unsigned char* message, int length);
  static int MessageReceive(unsigned char* buffer);

  std::filesystem::path folder_;
  plat::QueuePump pump_;
  View view_;
  std::unique_ptr<ProgramComposition> composition_;
  std::unique_ptr<CSystemData> store_;
  std::vector<std::vector<uint8_t>> pristine_;   // each image after start-up
  std::deque<std::vector<uint8_t>> received_;
  size_t loopedBack_ = 0;
};
