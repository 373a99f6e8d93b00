#include "app/wiring/program_composition.h"

#include <cstdio>
#include <string>
#include <utility>

#include "app/wiring/ch_view_popup_openers.h"
#include "app/wiring/meter_lamp_handoff.h"
#include "app/wiring/program_list_data_host.h"
#include "app/wiring/program_midi_gpi_hooks.h"
#include "app/wiring/program_remote_link.h"
#include "app/wiring/program_shell.h"
#include "app/wiring/program_skin_host.h"
#include "app/wiring/program_state.h"
#include "app/wiring/section_popup_openers.h"
#include "controls/text/text_source.h"
#include "data/assign/assignment_rules.h"
#include "data/link/interface_link.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/store/data_file_hooks.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/sync/sync_service_hooks.h"
#include "files/backups/system_data_files.h"
#include "files/defaults/default_contents.h"
#include "files/global_paste/global_paste_undo.h"
#include "files/global_paste/paste_selection.h"
#include "data/accessors/selection_sets.h"
#include "platform/ui/message_box.h"
#include "screens/channel/in_ch_view_popups.h"
#include "screens/channel/name_page_popups.h"
#include "screens/effect/effect/effect_library_opener.h"
#include "screens/library/library_popup_hooks.h"
#include "screens/library/windows/library_window_openers.h"
#include "screens/page/page_leave_hooks.h"
#include "screens/page/system_popups.h"
#include "screens/processing/processing_library.h"
#include "screens/routing/patch/insert_view_popups.h"
#include "screens/routing/patch/patch_library_opener.h"
#include "screens/routing/system/system_popup_opener.h"
#include "screens/scene/scene_memory_edits.h"
#include "screens/setup/file/file_utility_settings.h"
#include "sim/answers.h"
#include "sim/program_simulation.h"

namespace {

constexpr uint32_t kReceiveStopWaitMs = 2000;

// The data files and the simulation for the connection, the events, the transient reset and
// the transfers, the GPI assignments' port rule and the remote link's marks.
class ProgramSyncServices : public SyncServiceHooks {
 public:
  void ResetLibraryMemory(CSystemData& sd) override {
    if (CDataFiles* files = CurrentDataFiles()) {
      files->ResetLibraryMemory();
    } else {
      SyncServiceHooks::ResetLibraryMemory(sd);
    }
  }
  int LoadLibraries(CSystemData&, int kind, int fromDownload) override {
    CDataFiles* files = CurrentDataFiles();
    return files ? files->LoadLibraries(kind, fromDownload) : 0;
  }
  void BuildDefaultMidiTables(CSystemData& sd) override { FillDefaultMidiProgramTables(sd.m_abyMidi); }
  // A stored scene that cannot be read counts as different: the memory is marked edited.
  bool SceneDiffersFromStored(CSystemData& sd, int scene) override {
    CDataFiles* files = CurrentDataFiles();
    if (!files) return false;
    SceneCompareRequest request{};
    MakeSceneCompareRequest(request, scene, sd.m_abyScene);
    files->CompareSceneWithStored(request);
    return request.slot[0] != kCompareEqual;
  }
  void ForgetSceneEditing(CSystemData&, bool selections) override {
    if (CDataFiles* files = CurrentDataFiles()) files->ClearSceneUndo();
    ResetSceneClipboardState();
    ResetGlobalPasteUndo();
    if (selections) {
      ResetPasteInputSelection();
      ResetPasteOutputSelection();
      ResetPasteMiscSelection();
      ClearPastePortSelection();
    }
  }
  void TakePreviewImages(CSystemData&) override { TakeProgramSimulationPreviewImages(); }

  void ResetSimulationState(CSystemData&, bool keepPreview) override { ResetProgramSimulationState(keepPreview); }
  void MirrorConsoleSetup(CSystemData& sd) override {
    CopyConsoleSetupMirrorRanges(sd.m_abyConsoleSetup[0], sd.m_abyConsoleSetup[1]);
  }
  void RefreshSimulationImages(CSystemData&, bool copy) override { RefreshProgramSimulationImages(copy); }
  void LoadSimulationMemory(CSystemData&, const uint8_t* memory) override { LoadProgramSimulationMemory(memory); }
  int SimulatedUnitTypeByte(CSystemData&, int engine, int slot) override { return ::SimulatedUnitTypeByte(engine, slot); }
  void RecheckGpiAssignments(CSystemData& sd) override { ::RecheckGpiAssignments(sd); }

  bool RemoteResyncing(CSystemData&) override { return ProgramRemoteResyncing(); }
  void StartRemoteHoldTimer(CSystemData&) override { ProgramStartRemoteHoldTimer(); }
  void MarkRemoteAll(CSystemData&) override { ProgramMarkRemoteAll(); }
  void MarkRemoteAfterReload(CSystemData&) override { ProgramMarkRemoteMirroredState(); }
  void MarkRemoteAfterRecall(CSystemData&) override { ProgramMarkRemoteMirroredState(); }
  void MarkRemoteSceneDirty(CSystemData& sd, int scene, bool on) override { ProgramMarkRemoteScene(sd, scene, on, false); }
  void MarkRemoteSceneTitleDirty(CSystemData& sd, int scene, bool on) override {
    ProgramMarkRemoteScene(sd, scene, on, true);
  }
  void MarkRemoteGainDirty(CSystemData& sd) override { ProgramMarkRemoteGain(sd); }
  void MarkRemoteScenesAll(CSystemData&, bool on) override { ProgramMarkRemoteScenesAll(on); }
  void RemoteNotePairing(CSystemData& sd, int outputSide, int channel) override {
    ProgramRemotePairEvent(sd, outputSide, channel);
  }
};

// The receive path's message boxes on screen, the Unit writes the simulation applies, the
// engine-alone Unit mirror into it, the top bar's meter lamp and the remote link's change marks.
class ProgramLinkEndpoint : public LinkEndpointHooks {
 public:
  bool ApplyReceivedUnitData(CSystemData& sd, AreaCode area, int address, const uint8_t* data, int length) override {
    return ApplyReceivedUnitDataToSimulation(sd, area, address, data, length);
  }
  void MirrorEngineUnitWrite(CSystemData&, int engine, int address, const uint8_t* data, int length) override {
    MirrorProgramSimulationUnit(engine, address, data, length);
  }
  void RefreshMeterLamp(CSystemData& sd) override { PostMeterLampRefresh(sd); }
  void RemoteNoteEngineSetupWrite(CSystemData& sd, int kind, AreaCode area, int address, const uint8_t* data,
                                  int length) override {
    ProgramRemoteNoteCueWrite(sd, kind, area, address, data, length);
  }
  void RemoteNoteAreaWrite(CSystemData& sd, int kind, AreaCode area, int address, const uint8_t* data,
                           int length) override {
    ProgramRemoteNoteAreaWrite(sd, kind, area, address, data, length);
  }
  void ShowMessageBox(CSystemData& sd, const std::string& text, const std::string& caption,
                      LinkBoxIcon icon) override {
    // The error log keeps the text whatever happens on screen; once the screen is up the
    // program's own popup says it, before that a plain box.
    LinkEndpointHooks::ShowMessageBox(sd, text, caption, icon);
    if (sd.m_pView.load()) {
      sd.RequestView({ViewOp::ShowLinkError, 0, 0, 0, text.c_str()});
      return;
    }
    ui::MessageBox(nullptr, text, caption,
                   icon == LinkBoxIcon::Error ? ui::MessageIcon::Stop : ui::MessageIcon::Warning);
  }
};

// Leaving the SCENE memory page forgets its clipboard and what an UNDO would take back;
// leaving the LOAD / SAVE page forgets the operation it finished.
class ProgramPageLeave : public PageLeaveHooks {
 public:
  void ClearScenePageState() override { ResetSceneClipboardState(); }
  void ClearFileUtilityBusy() override { FileUtilitySettings::Get().lastFileOp = FILE_OP_NONE; }
};

template <class Hooks>
bool Holds(const Hooks& object) {
  return &HookSlot<Hooks>::Get() == &object;
}

}  // namespace

struct ProgramComposition::Objects {
  ProgramSyncServices syncServices;
  ProgramLinkEndpoint linkEndpoint;
  ProgramShell shell;           // "VERSION.DAT" into the store's record, the framework dialogs
  ProgramSkinHost skinHost;     // the controls' view of the store, the page and the focus
  ScreenStoreStateHooks storeState{skinHost};
  ProgramListDataHost listData;   // the scene and event lists' view of the store and files
  ProgramRemoteLink remoteLink;   // the port manager and both threads; its setup dialog still to come
  ProgramSectionPopups sectionPopups;   // the channel selection, the name editor and the GEQ link popups
  ProgramLibraryPopups libraryPopups;  // the store chain's UNIT, PATCH and NAME LIBRARY and the MIDI event popup
  ProgramChViewPopups inputPopups;     // the CH VIEW pages' parameter popups and channel library windows
  ProcessingLibraryOpener processingLibraries;  // the EQ, dynamics and GEQ LIBRARY windows
  EffectLibraryOpener effectLibrary;            // the effect rack page's EFFECT LIBRARY window
  NameLibraryOpener namePagePopups;    // the NAME page's NAME LIBRARY
  PatchLibraryOpener patchPagePopups;  // the patch pages' PATCH LIBRARY
  ProgramPageLeave pageLeave;
  UnitLibraryPopupOpener systemPopups;   // the unit pages', operation mode and unique number popups and the UNIT LIBRARY
  InsertViewPopups insertViewPopups;   // the INSERT VIEW page's delay, EQ and dynamics popups
  ProgramMidiGpiHooks midiGpi;         // the GPI page's TEST; the setup window and the assignment rules still to come
  CSystemData* store = nullptr;         // attached
};

ProgramComposition::ProgramComposition() : objects_(std::make_unique<Objects>()) {
  DataFileSlot::Set(&ProgramDataFiles());
  LinkLineSlot::Set(&ProgramInterfaceLink());
  SyncServiceSlot::Set(&objects_->syncServices);
  LinkEndpointSlot::Set(&objects_->linkEndpoint);
  ShellSlot::Set(&objects_->shell);
  StoreStateSlot::Set(&objects_->storeState);
  RemoteLinkSlot::Set(&objects_->remoteLink);
  SectionPopupSlot::Set(&objects_->sectionPopups);
  LibraryPopupSlot::Set(&objects_->libraryPopups);
  InChViewPopupSlot::Set(&objects_->inputPopups);
  ProcessingLibrarySlot::Set(&objects_->processingLibraries);
  EffectLibrarySlot::Set(&objects_->effectLibrary);
  NamePagePopupSlot::Set(&objects_->namePagePopups);
  PatchPagePopupSlot::Set(&objects_->patchPagePopups);
  InsertViewPopupSlot::Set(&objects_->insertViewPopups);
  PageLeaveSlot::Set(&objects_->pageLeave);
  SystemPopupSlot::Set(&objects_->systemPopups);
  SkinHostSlot::Set(&objects_->skinHost);
  ListDataHostSlot::Set(&objects_->listData);
  MidiGpiAssignmentSlot::Set(&objects_->midiGpi);
}

ProgramComposition::~ProgramComposition() {
  DetachStore();
  DataFileSlot::Set(nullptr);
  LinkLineSlot::Set(nullptr);
  SyncServiceSlot::Set(nullptr);
  LinkEndpointSlot::Set(nullptr);
  ShellSlot::Set(nullptr);
  StoreStateSlot::Set(nullptr);
  RemoteLinkSlot::Set(nullptr);
  SectionPopupSlot::Set(nullptr);
  LibraryPopupSlot::Set(nullptr);
  InChViewPopupSlot::Set(nullptr);
  ProcessingLibrarySlot::Set(nullptr);
  EffectLibrarySlot::Set(nullptr);
  NamePagePopupSlot::Set(nullptr);
  PatchPagePopupSlot::Set(nullptr);
  InsertViewPopupSlot::Set(nullptr);
  PageLeaveSlot::Set(nullptr);
  SystemPopupSlot::Set(nullptr);
  SkinHostSlot::Set(nullptr);
  ListDataHostSlot::Set(nullptr);
  MidiGpiAssignmentSlot::Set(nullptr);
  // What is still set now outlives the program's wiring: a slot filled or a flag set outside it.
  for (const std::string& name : StrayProgramState(!programEnded_)) std::fprintf(stderr, "Left set after the composition ended: %s\n", name.c_str());
}

void ProgramComposition::AttachStore(CSystemData& store) {
  objects_->store = &store;
  InstallProgramSimulation(store);
  // Bound names read the store's images under its lock: the receive thread writes them.
  SetTextSourceImages({store.m_abyName, store.m_abyUnit, store.m_abyPatch, store.m_abyConsoleSetup[0], &store.m_csImages});
}

void ProgramComposition::DetachStore() {
  // The receive thread sends through the simulation's entries: it ends before they go. The
  // view's shut-down has stopped it already; any other way out stops it here.
  if (CSystemData* store = std::exchange(objects_->store, nullptr)) store->CloseInterfacePort(kReceiveStopWaitMs);
  SetTextSourceImages({});
  RemoveProgramSimulation();
}

bool ProgramComposition::HoldsEverySlot() const {
  return Holds<DataFileHooks>(ProgramDataFiles()) && Holds<LinkLineHooks>(ProgramInterfaceLink()) &&
         Holds<SyncServiceHooks>(objects_->syncServices) && Holds<LinkEndpointHooks>(objects_->linkEndpoint) &&
         Holds<ShellHooks>(objects_->shell) && Holds<StoreStateHooks>(objects_->storeState) && Holds<RemoteLinkHooks>(objects_->remoteLink) &&
         Holds<SectionPopupHooks>(objects_->sectionPopups) && Holds<InChViewPopupHooks>(objects_->inputPopups) &&
         Holds<ProcessingLibraryHooks>(objects_->processingLibraries) && Holds<EffectLibraryHooks>(objects_->effectLibrary) &&
         Holds<NamePagePopupHooks>(objects_->namePagePopups) && Holds<PatchPagePopupHooks>(objects_->patchPagePopups) &&
         Holds<PageLeaveHooks>(objects_->pageLeave) && Holds<SystemPopupHooks>(objects_->systemPopups) &&
         Holds<LibraryPopupHooks>(objects_->libraryPopups) && Holds<InsertViewPopupHooks>(objects_->insertViewPopups) &&
         Holds<SkinHost>(objects_->skinHost) && Holds<ListDataHost>(objects_->listData) &&
         Holds<MidiGpiAssignmentHooks>(objects_->midiGpi);
}
