/*
 * Owns the remote link between the store's start-up and shut-down, and turns the sync and endpoint
 * hooks' requests into marks on it. Start builds the port manager, gives it an error sink and
 * hands it to the link, which it then starts; Stop undoes this. The free functions ask for the
 * current link on each call and do nothing without one, so callers need not know whether a link
 * runs. Those that depend on the remote assignment read it from the store each time.
 */
#include "app/wiring/program_remote_link.h"

#include "app/dialogs/remote_setup_dialog.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/store/system_data.h"
#include "remote/midi_port_manager.h"
#include "remote/remote_link.h"

namespace {

// Compared with the assignment's att value before gain marks are set.
constexpr int kRemoteAttHeadAmp = 1;   // the remote ATT drives the head-amp gain
constexpr const char* kRemoteErrorCaption = "Remote";

}  // namespace

ProgramRemoteLink::ProgramRemoteLink() = default;
ProgramRemoteLink::~ProgramRemoteLink() = default;

void ProgramRemoteLink::Start(CSystemData& sd) {
  auto ports = std::make_unique<MidiPortManager>(sd.m_strRemoteMidiIn, sd.m_strRemoteMidiOut, REMOTE_RECEIVE_BUFFER_SIZE,
                                                 REMOTE_RECEIVE_BUFFERS, REMOTE_SEND_BUFFER_SIZE, &sd.m_MidiDevicesAtStart);
  // Driver errors and MIDI faults come on the link's threads: they reach the user through the
  // view; before the view exists only the error log keeps them, since a thread opens no box.
  ports->SetErrorSink([&sd](const std::string& text) {
    LinkEndpointHooks& hooks = LinkEndpointSlot::Get();
    if (sd.m_pView.load()) {
      hooks.ShowMessageBox(sd, text, kRemoteErrorCaption, LinkBoxIcon::Error);
    } else {
      // The qualified name skips the virtual override and runs the base version, which writes the
      // log without asking for a box.
      hooks.LinkEndpointHooks::ShowMessageBox(sd, text, kRemoteErrorCaption, LinkBoxIcon::Error);
    }
  });
  link_ = std::make_unique<RemoteLink>(sd, std::move(ports));
  link_->Start();
}

void ProgramRemoteLink::Stop(CSystemData&, unsigned waitMs) {
  // The link is stopped, with waitMs as its limit, before it is destroyed; a Stop without a Start
  // skips this step.
  if (link_) link_->Stop(waitMs);
  link_.reset();
  DeleteRemoteSetupDialog();
}

void ProgramRemoteLink::ShowSetupDialog(CSystemData& sd) { ShowRemoteSetupDialog(sd); }

void ProgramRemoteLink::HideSetupDialog(CSystemData&) { HideRemoteSetupDialog(); }

bool ProgramRemoteResyncing() {
  RemoteLink* link = CurrentRemoteLink();
  // No link counts as not resyncing, so scene marks are still asked for and then dropped by the
  // mark functions.
  return link && link->Offline();
}

void ProgramStartRemoteHoldTimer() {
  if (RemoteLink* link = CurrentRemoteLink()) link->StartHoldTimer();
}

void ProgramMarkRemoteAll() {
  if (RemoteLink* link = CurrentRemoteLink()) link->MarkAll();
}

void ProgramMarkRemoteMirroredState() {
  if (RemoteLink* link = CurrentRemoteLink()) link->MarkMirroredState();
}

void ProgramMarkRemoteScene(CSystemData& sd, int scene, bool on, bool title) {
  RemoteLink* link = CurrentRemoteLink();
  if (!link) return;
  // The assignment is read at the time of the mark, so a change in the setup applies from the next
  // mark on.
  const RemoteAssign a = ReadRemoteAssign(sd);
  if (title) {
    link->Dirty().MarkSceneTitle(a, scene, on);
  } else {
    link->Dirty().MarkScene(a, scene, on);
  }
}

void ProgramMarkRemoteGain(CSystemData& sd) {
  RemoteLink* link = CurrentRemoteLink();
  if (!link) return;
  const RemoteAssign a = ReadRemoteAssign(sd);
  // With any other ATT assignment a gain change marks nothing here.
  if (a.att == kRemoteAttHeadAmp) link->Dirty().MarkAttAll(a);
}

void ProgramMarkRemoteScenesAll(bool on) {
  if (RemoteLink* link = CurrentRemoteLink()) link->Dirty().MarkScenesAll(on);
}

void ProgramRemoteNoteAreaWrite(CSystemData& sd, int kind, int area, int address, const uint8_t* data, int length) {
  if (RemoteLink* link = CurrentRemoteLink()) {
    // The store's received-remote origin goes along with the write; the CUE variant below passes
    // none.
    link->Marker().OnRemoteLocalChange(sd, kind, area, address, data, length, sd.GetReceivedRemoteOrigin());
  }
}

void ProgramRemoteNoteCueWrite(CSystemData& sd, int kind, int area, int address, const uint8_t* data, int length) {
  if (RemoteLink* link = CurrentRemoteLink()) link->Marker().OnRemoteCueChange(sd, kind, area, address, data, length);
}

void ProgramRemotePairEvent(CSystemData& sd, int outputSide, int channel) {
  RemoteLink* link = CurrentRemoteLink();
  if (!link) return;
  // A pair event marks the global pairing bits whatever the channel, then the marker gets the side
  // and channel themselves.
  link->Dirty().MarkGlobal(REMOTE_GLOBAL_PAIRING_BITS, true);
  link->Marker().OnRemotePairEvent(sd, outputSide, channel);
}
