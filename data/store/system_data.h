#pragma once
// CSystemData: the program's data store and link endpoint. It holds an image of every data
// area of the console, the link state, the settings and the logs, and every screen reads and
// writes the console through its accessors. One instance lives for the whole run; main
// constructs it before the application's windows and destroys it after them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/accessors/effect_tempo.h"
#include "data/checks/checked_record.h"
#include "data/link/link_message.h"
#include "data/link/system_data_receive_thread.h"
#include "data/maps/system_data_meter_requests.h"
#include "data/store/exit_save_outcome.h"
#include "data/store/log_file.h"
#include "data/store/system_data_view_requests.h"
#include "data/store/version_data.h"
#include "data/sync/system_data_pending_event_ring.h"
#include "data/sync/transfer_stage.h"
#include "platform/sys/dynamic_library.h"
#include "platform/sys/message.h"
#include "platform/sys/midi_port.h"
#include "platform/sys/sync.h"

class CDispTop;   // the view's top bar; only stored here

// The fuzz build puts guard bytes behind every image: an overrun from one member array into
// the next is no address error to the sanitizer, so the fuzz targets poison and check these.
#ifdef VX4E_IMAGE_GUARDS
constexpr size_t IMAGE_GUARD_SIZE = 32;
#define VX4E_IMAGE_GUARD(image) uint8_t image##Guard[IMAGE_GUARD_SIZE] = {};
#else
#define VX4E_IMAGE_GUARD(image)
#endif

// Directions of CSystemData::MonitorMessage.
constexpr int LINK_DIRECTION_RECEIVED = 0;
constexpr int LINK_DIRECTION_SENT = 1;

// Operations of CSystemData::ChangeStatusFlag.
constexpr int STATUS_OP_SET_WAITING = 0;
constexpr int STATUS_OP_CLEAR_WAITING = 1;
constexpr int STATUS_OP_SET_MASKED = 2;
constexpr int STATUS_OP_CLEAR_MASKED = 3;
// The view-masked bit of CSystemData::m_byStatusFlags.
constexpr uint8_t STATUS_VIEW_MASKED = 0x02;

// Bit of CSystemData::m_byLoadedEditFlags (bits 0-3: the scene, unit, patch and name data a
// whole-system load replaced): the load brought setup, TC or MIDI data, which the console
// takes through the initialisation handshake; its notice follows the completion.
constexpr uint8_t LOADED_INIT_HANDSHAKE = 0x10;

// Sync state when synchronised and idle.
constexpr int32_t SYNC_IDLE = 41;

// The link address of the answer that completes the block last requested in block mode.
extern std::atomic<int32_t> gnExpectedAdr;

// Interface kinds (CSystemData::m_nInterfaceType).
constexpr int32_t INTERFACE_SERIAL = 1;
constexpr int32_t INTERFACE_USB_MIDI = 2;
constexpr int32_t INTERFACE_NONE_LOADED = 255;   // CSystemData::m_nLoadedType

// Size of each of the two library memory blocks.
constexpr size_t LIBRARY_MEMORY_SIZE = 902400;
// A library memory block, zero-filled. It comes from fresh pages of the system, which are zero
// and cost nothing until written: a block a run never uses (the spare until a load) stays free.
struct LibraryMemoryFree {
  void operator()(uint8_t* block) const;
};
using LibraryMemoryBlock = std::unique_ptr<uint8_t[], LibraryMemoryFree>;
LibraryMemoryBlock NewLibraryMemory();
// The download work area of the initial synchronisation and the transfer areas.
constexpr size_t DOWNLOAD_WORK_SIZE = 81000;

// Buffer size of a channel or port display name.
constexpr int DISPLAY_NAME_SIZE = 24;
// The preset channel-name samples.
constexpr int SAMPLE_NAME_COUNT = 256;
constexpr int SAMPLE_SHORT_NAME_SIZE = 4;
constexpr int SAMPLE_LONG_NAME_SIZE = 8;

constexpr int ENGINE_COUNT = 2;
constexpr int CONSOLE_COUNT = 2;
constexpr int REMOTE_CHANNEL_PAIRS = 48;
constexpr size_t DEVICE_LIST_MAX = 34;
constexpr size_t DEVICE_NAME_MAX = 32;

// The communication devices the user can choose from: serial ports first, then the
// console's USB-MIDI outputs (`usbCount` entries at the end).
struct DeviceList {
  std::vector<std::string> names;
  int usbCount = 0;
  int selectedUsb = -1;   // index of the selected USB-MIDI entry, -1 none
};

class CSystemData {
 public:
  CSystemData();            // the start-up sequence
  virtual ~CSystemData();   // the shut-down sequence
  CSystemData(const CSystemData&) = delete;
  CSystemData& operator=(const CSystemData&) = delete;

  // The live instance (the last one constructed and not yet destroyed), or nullptr.
  static CSystemData* Instance();

  // The exit's saves: the backup images and the settings the program keeps. Runs once, after
  // the data-receive thread has ended: the view's shut-down calls it while the window is still
  // there, the destructor when nothing did. False when a backup file could not be written
  // (ExitUnsaved names them); that is told on stderr and in the error log at any debug level,
  // and again at the next start unless ExitUnsavedRecorded says their names could not be kept.
  bool SaveForExit();
  const std::vector<std::string>& ExitUnsaved() const { return m_ExitSave.unsaved; }
  bool ExitUnsavedRecorded() const { return m_ExitSave.recorded; }

  // ---- View ------------------------------------------------------------------------------
  // Called once by the view's first update; from then on the link can message the view.
  void SetView(CDispTop* topBar, plat::HWND view);
  // Both do nothing (and return 0 / false) before SetView.
  plat::LRESULT SendToView(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  bool PostToView(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
  // Asks the view to go online (nonzero) or offline with a reason; nothing while the program
  // shuts down or before the view exists.
  void PostLinkMode(int online, int reason);

  // ---- Areas -----------------------------------------------------------------------------
  // Image of an area code (codes 16-21 and 31 share the images of 0-5 and 15), or nullptr.
  uint8_t* AreaImage(AreaCode code);
  const uint8_t* AreaImage(AreaCode code) const;
  static size_t AreaSize(AreaCode code);
  static plat::UINT AreaMessage(AreaCode code);
  static plat::UINT AreaBitMessage(AreaCode code);
  // The code that names the image of `code`: engine B's codes of the areas with one image
  // (16-21 and 31) name the images of 0-5 and 15; any other code names its own.
  static AreaCode ImageArea(AreaCode code);
  // The selected engine's code of an area each engine keeps (Scene, Patch, Unit, Name, Meter,
  // Fader, Engine Setup, Engine Status, Tracking): +16 when engine B is selected. Any other
  // code stays as it is: console A's Console Setup, the Common Setup, MIDI ...
  AreaCode SelectedEngineArea(AreaCode area) const;
  AreaCode EngineArea(AreaCode area, int engine) const;  // engine -1: the selected one

  // ---- Link state queries ----------------------------------------------------------------
  // True when the simulation answers in the console's place: offline, or linked to an engine
  // that has no console attached.
  bool IsVirtualCmuActive() const;
  // 0 engine A, 1 engine B: the engine the PC addresses.
  int GetSelectedEngine() const;
  // Scene preview is on for the selected engine.
  bool IsPreviewOn() const;
  void SetRemoteMode(int32_t mode) { m_nRemoteMode = mode; }
  // The remote-link state word: 1 while a remote console is identified and linked.
  int GetRemoteMode() const { return m_nRemoteMode; }

  // ---- Small services (status_services.cpp) --------------------------------------------
  bool IsViewMasked() const { return (m_byStatusFlags & STATUS_VIEW_MASKED) != 0; }
  // Moves the selected input (Console Setup A byte 132) or output channel (byte 137) one step
  // by the sign of `delta`, or a bank with `byBank`; stops at section starts, wraps at the ends.
  void StepSelectedChannel(int isOutput, int delta, int byBank);
  // Display position of input channel 0-111 (interleaved in pair mode); -1 for others.
  int MapChannelOrder(int channel) const;
  // 1 when Unit (isUnit) or Patch library entry n names units or cards other than the engine's.
  int IsLibraryEntryConflicting(int engine, int isUnit, int n) const;
  void SetReceivedRemoteOrigin(uint16_t origin) { m_wReceivedRemoteOrigin = origin; }
  // The origin word (remote channel + 1) of the remote-origin event being applied; 0 when
  // the change did not come from the remote console.
  uint16_t GetReceivedRemoteOrigin() const { return m_wReceivedRemoteOrigin.load(); }

  // ---- Senders ---------------------------------------------------------------------------
  // Data write (LINK_OP_DATA) or answer (LINK_OP_ANSWER), split into messages of at most
  // 240 data bytes; ids of LINK_ID_DEFAULT take the defaults. False when refused (a range
  // outside the area's image); nothing is sent then.
  bool SendAreaData(AreaCode area, int address, const uint8_t* data, int length,
                    uint8_t operation = LINK_OP_DATA, int source = LINK_ID_DEFAULT,
                    int destination = LINK_ID_DEFAULT);
  bool SendAreaBit(AreaCode area, int address, int bit, int value, int source = LINK_ID_DEFAULT,
                   int destination = LINK_ID_DEFAULT);
  // Block mode: one block of the range that ends at `size`; otherwise the whole range of
  // `size` bytes in 1200-byte requests.
  void RequestAreaData(AreaCode area, int address, int size, int source, bool blockMode);
  // One request; a source of 255 (low 8 bits) takes the default.
  void SendRequest(AreaCode area, int address, int length, int source);
  void SendTwoAddressMessage(uint8_t type, int address1, int address2, const uint8_t* data,
                             int length, int source = LINK_ID_DEFAULT,
                             int destination = LINK_ID_DEFAULT);
  // Hook on every message sent (direction 1) or received (0). It does nothing.
  void MonitorMessage(const uint8_t* /*message*/, int /*direction*/) {}

  // ---- Area accessors --------------------------------------------------------------------
  // Getters read the image; setters send a write and leave the image to the echo, except the
  // Console Setup Set forms, which write the image first. An address, length or bit outside
  // the image is refused: getters give 0 (string getters nullptr) and copy nothing, setters
  // send nothing and give false.

  // The Get forms' read and the Set forms' bodies by area code, for callers that resolve the
  // code themselves: a Console Setup code writes its image first, any other code only sends.
  int ImageByte(AreaCode area, int address) const;
  bool SetAreaBit(AreaCode area, int address, int bit, int value);
  bool SetAreaData(AreaCode area, int address, const uint8_t* data, int length);

  char* GetNameStr(int address, char* destination, int length) const;   // writes a NUL after
  bool SetNameStr(int address, const void* data, int length);

  int GetPatchByte(int address) const;
  int GetPatchWord(int address) const;
  void* GetPatchStr(int address, void* destination, int length) const;
  bool SetPatchByte(int address, int value);
  bool SetPatchWord(int address, int value);
  bool SetPatchStr(int address, const void* data, int length);

  int GetUnitBit(int address, int bit) const;
  int GetUnitByte(int address) const;
  void* GetUnitStr(int address, void* destination, int length) const;
  bool SetUnitBit(int address, int bit, int value);
  bool SetUnitByte(int address, int value);
  bool SetUnitStr(int address, const void* data, int length);

  int GetSceneBit(int address, int bit) const;
  int GetSceneByte(int address) const;
  int GetSceneWord(int address) const;
  void* GetSceneStr(int address, void* destination, int length) const;
  bool SetSceneBit(int address, int bit, int value);
  bool SetSceneByte(int address, int value);
  bool SetSceneWord(int address, int value);
  bool SetSceneStr(int address, const void* data, int length);

  int GetCommonSetupBit(int address, int bit) const;
  int GetCommonSetupByte(int address) const;
  int GetCommonSetupWord(int address) const;
  void* GetCommonSetupStr(int address, void* destination, int length) const;
  bool SetCommonSetupBit(int address, int bit, int value);
  bool SetCommonSetupByte(int address, int value);
  bool SetCommonSetupWord(int address, int value);
  bool SetCommonSetupStr(int address, const void* data, int length);

  // console 0 = A, any other value B.
  int GetConsoleSetupBit(int address, int bit, int console) const;
  int GetConsoleSetupByte(int address, int console) const;
  int GetConsoleSetupWord(int address, int console) const;
  void* GetConsoleSetupStr(int address, void* destination, int length, int console) const;
  bool SetConsoleSetupBit(int address, int bit, int value, int console);
  bool SetConsoleSetupByte(int address, int value, int console);
  bool SetConsoleSetupWord(int address, int value, int console);
  bool SetConsoleSetupStr(int address, const void* data, int length, int console);
  bool SendConsoleSetupBit(int address, int bit, int value, int console);
  bool SendConsoleSetupByte(int address, int value, int console);
  bool SendConsoleSetupStr(int address, const void* data, int length, int console);
  // Console A first, then console B.
  bool SetConsoleSetupBitBoth(int address, int bit, int value);
  bool SendConsoleSetupBitBoth(int address, int bit, int value);
  bool SetConsoleSetupByteBoth(int address, int value);
  bool SendConsoleSetupByteBoth(int address, int value);
  bool SetConsoleSetupWordBoth(int address, int value);
  bool SetConsoleSetupStrBoth(int address, const void* data, int length);
  bool SendConsoleSetupStrBoth(int address, const void* data, int length);

  // engine 0 = A, 1 = B, -1 = the selected engine.
  int GetEngineSetupBit(int address, int bit, int engine) const;
  int GetEngineSetupByte(int address, int engine) const;
  int GetEngineSetupWord(int address, int engine) const;
  void* GetEngineSetupStr(int address, void* destination, int length, int engine) const;
  bool SetEngineSetupBit(int address, int bit, int value, int engine);
  bool SetEngineSetupByte(int address, int value, int engine);
  bool SetEngineSetupWord(int address, int value, int engine);
  bool SetEngineSetupStr(int address, const void* data, int length, int engine);

  int GetConsoleStatusBit(int address, int bit, int console) const;
  int GetConsoleStatusByte(int address, int console) const;
  int GetConsoleStatusWord(int address, int console) const;
  bool SetConsoleStatusBit(int address, int bit, int value, int console);
  bool SetConsoleStatusByte(int address, int value, int console);
  bool SetConsoleStatusWord(int address, int value, int console);
  bool SetConsoleStatusStr(int address, const void* data, int length, int console);

  int GetEngineStatusBit(int address, int bit, int engine) const;
  int GetEngineStatusByte(int address, int engine) const;
  int GetEngineStatusWord(int address, int engine) const;
  bool SetEngineStatusBit(int address, int bit, int value, int engine);
  bool SetEngineStatusByte(int address, int value, int engine);
  bool SetEngineStatusWord(int address, int value, int engine);
  bool SetEngineStatusStr(int address, const void* data, int length);   // selected engine

  int GetMidiBit(int address, int bit) const;
  int GetMidiByte(int address) const;
  int GetMidiWord(int address) const;
  bool SetMidiBit(int address, int bit, int value);
  bool SetMidiByte(int address, int value);
  bool SetMidiWord(int address, int value);
  bool SetMidiStr(int address, const void* data, int length);

  int GetTcEventBit(int address, int bit) const;
  int GetTcEventByte(int address) const;
  int GetTcEventWord(int address) const;
  void* GetTcEventStr(int address, void* destination, int length) const;
  bool SetTcEventBit(int address, int bit, int value);
  bool SetTcEventByte(int address, int value);
  bool SetTcEventWord(int address, int value);
  bool SetTcEventStr(int address, const void* data, int length);

  int GetFaderBit(int address, int bit) const;
  int GetFaderByte(int address) const;

  int GetTrackingBit(int address, int bit) const;
  int GetTrackingByte(int address) const;
  void* GetTrackingStr(int address, void* destination, int length) const;
  bool SetTrackingBit(int address, int bit, int value);
  bool SetTrackingByte(int address, int value);
  bool SetTrackingStr(int address, const void* data, int length);

  // Events (area 48; the address is the event number).
  bool SendEventBit(int event, int bit, int value);
  bool SendEventByte(int event, int value, int source = LINK_ID_DEFAULT);
  bool SendEventWord(int event, int value);
  bool SendEventStr(int event, const void* data, int length);
  // A whole library record as an event; false (nothing sent) for a channel out of range.
  bool SendInputLibraryEvent(int base, int channel, const void* data, int length);
  bool SendOutputLibraryEvent(int base, int channel, const void* data, int length);
  bool SendGeqLibraryEvent(int module, const void* data);
  bool SendEffectLibraryEvent(int effect, const void* data);

  // ---- Effect tempo synchronisation (accessors/system_data_effect_tempo.cpp) -------------
  // n: rack 0-7; p a parameter word that follows the tempo, q a NOTE word and r its raw value;
  // tempos in BPM. Each does nothing for a rack out of range, a type without synchronised
  // parameters or a word that is none of the type's. The note cache (one note per synchronised
  // parameter of a rack) is read and written under m_csImages, from the UI and receive threads.
  // Every synchronised parameter's note from its value; NOTE words that differ are rewritten.
  void UpdateEffectNotesFromTimes(int n);
  // Every synchronised value from its note at the rack's tempo; a parameter without a note
  // keeps its value.
  void UpdateEffectTimesFromNotes(int n);
  // NOTE word q takes raw value r: the parameter's note and value follow. A raw value past the
  // note list writes nothing.
  void ApplyEffectNote(int n, int q, int r);
  // Parameter p took value v: its note is refilled and its NOTE word rewritten when it
  // differs. With `result` nothing is written: it carries in the effect type to use and
  // receives the NOTE raw value, EFFECT_NOTE_NONE when p does not follow that type's tempo.
  void UpdateEffectNoteFromTime(int n, int p, int v, int* result = nullptr);
  // p's note from v, without the snap to a list note; writes nothing.
  void CacheEffectNoteFromTime(int n, int p, int v);
  // 1 when a tempo would put a synchronised parameter out of its range (or a frequency
  // parameter has no note yet), else 0. Writes nothing.
  int SetEffectTempo(int n, int tempo) const;
  // 1 when raw value r of NOTE word q would put its parameter out of range at the tempo.
  int CheckEffectNote(int n, int q, int r) const;
  double GetEffectNoteCache(int n, int j) const;

  // Checks and repairs a record of `kind` in place, on the caller's thread. Every repair is
  // one error-log line; the message pane shows a check's first lines and a count of the
  // rest. 1 when anything was repaired.
  int CheckDataRecord(CheckedRecord kind, uint8_t* record, int number);

  // ---- Remote control setup --------------------------------------------------------------
  // The remote link's "REMOTE CONTROL SETUP" dialog, created on the first show; both give 1.
  int ShowRemoteSetupDialog();
  int HideRemoteSetupDialog();
  // Name n (0-3) of the remote console models; empty for any other n.
  std::string GetRemoteMachineName(int n) const;

  // ---- Settings ("VX4E.ini" in the program folder) ---------------------------------------
  std::string SettingsPath() const;
  void ReadSettings();
  int ReadIniVersion(char* buffer) const;   // at most 127 characters; returns the count
  int WriteIniVersion(const char* text);
  void WriteDeviceSetting(const char* name);
  void WriteWaitTimeSetting(int n);
  void WriteMeterSwitchSetting(int n);
  void WriteRemoteSettings();
  // Windows family, settings, scene directory path.
  void InitPlatformAndPaths();
  // One message naming the program or Data folder when it cannot be written: nothing the
  // user changes would be saved.
  void ReportUnwritableFolders();
  // Program folder + a relative Windows-style path, resolved under the program folder.
  std::string DataPath(const char* relative) const;

  // The Option dialog, and what it chose applied: 1 when anything changed. A device that does
  // not open gives the line back to the one before and says so.
  int RunOptionDialog();
  int ShowAboutDialog();
  // The PC's memories back to their defaults: with `all` the libraries and the sample, MIDI
  // program and TC event backups too. The screen keeps its function and page.
  void InitializeMemories(int all);

  // Copies the scene numbers of Console Setup A into the selected engine's Engine Setup.
  void CopySceneNumbersToEngine();

  // 1 when `name` contains one of the console family's USB-MIDI output names; `display`
  // then receives "USB " and what follows the matched text.
  static int IsKnownUsbOutName(const std::string& name, std::string* display = nullptr);

  // ---- Interface library ---------------------------------------------------------------
  // 1 when the library the settings choose was loaded, bound and accepted; 0 otherwise (also
  // when one is loaded already). A failure is reported in a message box naming the file.
  int LoadInterfaceLibrary();
  // 1 when the first ten bytes of the library's version text are the expected ones.
  int CheckLibraryVersion(const char* text) const;
  // Stops the data-receive thread, closes an open line and unloads the library; the
  // entry-point table is cleared. A receive thread that does not end keeps the library.
  void FreeInterfaceLibrary();

  // ---- Devices and line ----------------------------------------------------------------
  // Rebuild the device list from the machine's serial ports and MIDI outputs; the Fill forms
  // take the names given. EnumSerialPorts: 1 when a port was listed. EnumMidiOutDevices: 1
  // when the selected device is among the recognised USB-MIDI devices.
  int EnumSerialPorts();
  int FillSerialPortList(std::vector<std::string> ports);
  int EnumMidiOutDevices();
  int FillMidiOutList(const std::vector<std::string>& outputs);
  // A serial device named by its path (a /dev/serial/by-id link, a pseudo-terminal) that
  // exists: listed whole among the serial ports when it is not there yet. Its index, or -1
  // when there is no such device.
  int AddSerialPath(const std::string& path);
  // Makes entry n the current device; the caller has set m_nInterfaceType to its kind.
  void SelectDevice(int n);
  int OpenInterface();
  int ReopenInterface();
  // InitInterface with the settings; a failure text goes into `text`.
  int InitInterfacePort(char* text, size_t size);
  // Loop-back on, the receive thread stopped (serving sends meanwhile), then CloseInterface.
  // False when the thread did not end within `waitMs`; the line is left open then.
  bool CloseInterfacePort(uint32_t waitMs);
  // After a CloseInterfacePort that timed out (shut-down): the line is closed anyway, between
  // two calls of the receive thread into the library.
  void CloseLineAfterStopTimeout();

  // ---- Receive path (data-receive thread) ----------------------------------------------
  // One pass of the receive loop over a buffer of VX4E_RECEIVE_BUFFER_MIN bytes; false when
  // the thread is to end.
  bool ReceivePass(uint8_t* buffer);
  // True when an armed answer wait has run past its limit, or a download waits too long for
  // its next answer (DownloadAnswerOverdue).
  bool AnswerOverdue() const;
  bool DownloadAnswerOverdue() const;
  void OnLinkStatusMessage(const uint8_t* message);
  // The library closed a port that hung up or failed to read: the view's message panel names it.
  void ReportPortGone(const std::string& port);
  // `message`: count byte first, count + 1 bytes valid.
  void DispatchReceivedMessage(const uint8_t* message);
  void OnAreaDataReceived(AreaCode area, int address, const uint8_t* data, int length);
  void OnAreaBitReceived(AreaCode area, int address, const uint8_t* data, int length);

  // ---- Meter requests (UI thread) ------------------------------------------------------
  void CollectMeterAddresses();
  // A consistent copy of the meter image (METER_IMAGE_SIZE bytes), for any thread.
  void CopyMeterImage(uint8_t* out) const;
  void SendMeterRequests();
  void SetMeterRequestOnOff(int on);
  // The next SendMeterRequests sends the list even when it has not changed.
  void ForgetSentMeterRequests();
  int GetBusyFlags() const { return m_byStatusFlags; }
  // Sets or clears the waiting bit (a popup runs or an answer is awaited) or the masked bit
  // of m_byStatusFlags; while either is set no meter requests go out.
  void ChangeStatusFlag(int op);
  // The fixed meter block request address of the current page, or 0.
  int GetPageMeterBlock() const;
  const MeterRangeList& NewMeterRanges() const { return m_NewMeterRanges; }

  // ---- Display names (fixed texts of the program, not the user's names) -----------------
  // The channel and port names return `destination`; a channel or port outside its range
  // leaves the channel names' destination untouched and gives the ports "Unknown". A
  // destination holds DISPLAY_NAME_SIZE bytes.
  char* GetInputChannelName(int channel, char* destination, int* displayIndex, int shortForm) const;
  char* GetOutputChannelName(int channel, char* destination, int shortForm) const;
  char* GetInputPortName(int port, char* destination, int* unassigned) const;
  char* GetOutputPortName(int port, char* destination, int* unassigned) const;
  char* GetInputPatchName(int channel, char* destination) const;
  // Index 0-231 of the first output port fed by `source`, or 65535.
  int FindOutputPatchIndex(int source) const;
  // Preset channel-name samples, 4 (short) or 8 characters, stored without terminators.
  bool SetSampleName(int n, const char* text, int shortForm);
  char* GetSampleName(int n, char* destination, int shortForm) const;
  // Leaves the channel unchanged: the pages that ask never mirror through it.
  bool NoPairPartner(int outputSide, int* channel) const;

  // ---- Images ----------------------------------------------------------------------------
  uint8_t m_abyScene[SCENE_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyScene)
  uint8_t m_abyPatch[PATCH_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyPatch)
  uint8_t m_abyUnit[UNIT_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyUnit)
  uint8_t m_abyName[NAME_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyName)
  // Guards the images the screens read outside the data-change messages (bound names) and
  // the copies the view makes between them, against the data-receive thread's writes.
  mutable plat::CriticalSection m_csImages;
  uint8_t m_abyMeter[METER_IMAGE_SIZE] = {};   // written under m_csMeter
  VX4E_IMAGE_GUARD(m_abyMeter)
  // Guards the meter image against the meter drawing threads, which read it as a snapshot.
  mutable plat::CriticalSection m_csMeter;
  uint8_t m_abyFader[FADER_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyFader)
  // The channel meters' second colour: bit c & 7 of byte c / 8 for output channel c.
  static constexpr int OUTPUT_METER_COLOUR_BYTES = 10;   // 76 outputs
  uint8_t m_abyOutputMeterColour[OUTPUT_METER_COLOUR_BYTES] = {};
  uint8_t m_abyEngineSetup[ENGINE_COUNT][ENGINE_SETUP_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyEngineSetup)
  uint8_t m_abyConsoleSetup[CONSOLE_COUNT][CONSOLE_SETUP_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyConsoleSetup)
  uint8_t m_abyEngineStatus[ENGINE_COUNT][ENGINE_STATUS_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyEngineStatus)
  uint8_t m_abyConsoleStatus[CONSOLE_COUNT][CONSOLE_STATUS_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyConsoleStatus)
  uint8_t m_abyTracking[TRACKING_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyTracking)
  uint8_t m_abyTcEvent[TC_EVENT_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyTcEvent)
  uint8_t m_abyMidi[MIDI_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyMidi)
  uint8_t m_abyCommonSetup[COMMON_SETUP_IMAGE_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abyCommonSetup)
  uint8_t m_abySampleShortNames[SAMPLE_NAME_COUNT * SAMPLE_SHORT_NAME_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abySampleShortNames)
  uint8_t m_abySampleLongNames[SAMPLE_NAME_COUNT * SAMPLE_LONG_NAME_SIZE] = {};
  VX4E_IMAGE_GUARD(m_abySampleLongNames)

  // ---- Link state (read by the data-receive and remote threads) --------------------------
  std::atomic<int32_t> m_bOffline{1};
  // 1 while a connection attempt runs (the CONNECTION button, the view's reconnection), until
  // the view goes online or offline.
  std::atomic<int32_t> m_bConnecting{0};
  std::atomic<int32_t> m_nSyncState{0};
  std::atomic<uint8_t> m_byDestId{LINK_ID_SIMULATION};
  std::atomic<uint8_t> m_byOwnId{LINK_ID_PC_CONSOLE};
  std::atomic<uint8_t> m_byLinkFlags{0};   // bit 0 engine link, bit 1 engine B, bit 2 console attached
  std::atomic<uint8_t> m_byStatusFlags{0};
  std::atomic<int32_t> m_bLineOpen{0};
  std::atomic<int32_t> m_bSendOnly{0};
  std::atomic<int32_t> m_bReceiveOnly{0};
  std::atomic<int32_t> DialogFlag{0};
  std::atomic<int32_t> m_bPopupOpen{0};
  std::atomic<int32_t> m_bSceneBusy{0};
  std::atomic<int32_t> m_bMidiBusy{0};
  std::atomic<uint8_t> m_byConsoleLoading{0};
  uint16_t m_awEffectTapSum[8] = {};

  // Receive supervision. The answer wait is one value: the receive thread must never pair one
  // arm's start with another's limit or flag (a wait armed while it dispatches, by this thread
  // or the UI thread, would otherwise read as four billion milliseconds old).
  struct AnswerWait {
    uint32_t m_dwAnswerStart;
    uint32_t m_dwAnswerLimit : 31;   // milliseconds; the longest limit is two minutes
    uint32_t m_bAnswerAwaited : 1;
  };
  std::atomic<AnswerWait> m_AnswerWait{AnswerWait{0, 0, 0}};
  static_assert(std::atomic<AnswerWait>::is_always_lock_free);
  // When the download last had an answer it waited for (or sent its first request): only those
  // answers count, not the line's status replies nor noise that happens to form a frame.
  std::atomic<uint32_t> m_dwDownloadHeard{0};
  std::atomic<uint32_t> m_dwLastHeard{0};
  std::atomic<int32_t> m_bSilence{0};
  std::atomic<uint32_t> m_dwSilence{0};
  std::atomic<int32_t> m_bLineAlive{0};
  std::atomic<int32_t> m_bStopReceive{0};
  std::unique_ptr<plat::Event> m_hReceiveEnded;   // auto-reset; created by start-up

  // Pending events and transfers.
  plat::CriticalSection m_csEvent;
  uint8_t m_byDirectoryUpdateMode = 0;
  uint16_t m_wTransferScene = 0;
  uint16_t m_wTransferSceneFirst = 0;
  uint16_t m_wEventBlockOffset = 0;

  // Settings and devices.
  std::string m_szAppDir;   // program folder, ends in a separator
  // What "VERSION.DAT" expects, read once at start-up (ShellHooks::LoadVersionData).
  CVersionData m_VersionData;
  std::string m_szSceneDirectoryPath;
  int32_t m_nHostKind = 1;
  std::string m_szDevice;
  std::string m_szPrevDevice;
  int32_t m_nBaudRate = 0;
  int32_t m_nRecvInterval = 0;
  int32_t m_nDebugLevel = 0;
  int32_t m_nUploadWait = 0;
  int32_t m_nWaitTime = 0;
  int32_t m_bDiagnostic = 0;
  std::atomic<int32_t> m_bMeterRequest{0};
  int32_t m_nMeterInterval = 0;
  int32_t m_nMaxDataLen = static_cast<int32_t>(LINK_MAX_DATA);
  DeviceList m_DeviceList;
  // Every MIDI device as the start read them: the remote link's ports start from these lists.
  plat::MidiDeviceLists m_MidiDevicesAtStart;
  int32_t m_nInterfaceType = INTERFACE_SERIAL;
  int32_t m_nLoadedType = INTERFACE_NONE_LOADED;
  void* m_hInterfaceLib = nullptr;
  std::atomic<int32_t> m_bUsbConnecting{0};
  std::atomic<int32_t> m_bPortOpen{0};   // the last InitInterface succeeded and its port has not gone
  // The port of that InitInterface, for the receive thread's notice when it goes: written
  // only while the receive thread is held off the library.
  std::string m_szLinePort;
  int32_t m_bWinNT = 1;

  // Connection bookkeeping.
  std::atomic<int32_t> m_bUpload{0};
  std::atomic<int32_t> m_bDownload{0};
  int32_t m_nConnectAnswer = 0;
  // Tells a running whole-system file load or save to stop (the link failed under it).
  std::atomic<int32_t> m_bAbortFileOperation{0};
  // Why the link ended or how a transfer finished (TRANSFER_*, read when the view goes
  // offline).
  int32_t m_nTransferResult = 0;
  // The result of the last whole-system file load or save, 255 while one runs: what the view
  // tells the LOAD / SAVE page when the operation's progress closes, whatever a link error
  // meanwhile wrote of its own cause.
  std::atomic<int32_t> m_nFileResult{255};
  int32_t m_bLibraryMemoryReplaced = 0;
  std::vector<uint8_t> m_abyDownloadWork;

  // Views.
  std::atomic<plat::HWND> m_pView{nullptr};
  CDispTop* m_pTopBar = nullptr;

  // Library memory: the block the screens use and a second one of the same size.
  LibraryMemoryBlock m_pLibMemory;
  LibraryMemoryBlock m_pLibMemoryWork;

  // Logs.
  // Writing a line is no change of the store's state, so const readers may log.
  mutable CLogFile m_ErrorLog;
  mutable CLogFile m_LoadLog;
  mutable CLogFile m_PasteLog;

  // Meter drawing threads' quit events (level meters, GEQ meters).
  std::unique_ptr<plat::Event> m_hMeterQuit;
  std::unique_ptr<plat::Event> m_hGeqMeterQuit;

  // Remote-control link.
  std::string m_strRemoteMidiIn;
  std::string m_strRemoteMidiOut;
  std::string m_strRemoteMachineName;
  int32_t m_nRemoteChAssign[REMOTE_CHANNEL_PAIRS] = {};
  int32_t m_nRemoteMixAssign = 0;
  int32_t m_nRemoteMatrixAssign = 0;
  int32_t m_nRemoteStereoAssign = 0;
  int32_t m_nRemoteAttAssign = 0;
  int32_t m_nRemoteInEqAssign = 0;
  int32_t m_nRemoteOutEqAssign = 0;
  int32_t m_nRemoteSceneAssign = 0;
  int32_t m_nRemoteMachine = 0;
  std::atomic<int32_t> m_nRemoteMode{0};
  std::atomic<uint16_t> m_wReceivedRemoteOrigin{0};

  // Link endpoint.
  std::unique_ptr<plat::DynamicLibrary> m_pInterfaceModule;   // m_hInterfaceLib points at it
  // Held around MessageReceive and around a reopen, so the library is never closed under
  // the receive thread.
  std::mutex m_csInterfaceCalls;
  uint16_t m_awMeterAddresses[METER_ADDRESS_MAX] = {};
  MeterRangeList m_NewMeterRanges;
  MeterRangeList m_SentMeterRanges;

  // ---- Events (area 48), the pending-event ring, connection and transfers ----------------
  // All run on the data-receive thread unless noted; the view is reached only by messages.
  void EventProc(int operation, int event, const uint8_t* data, int length);
  // Code 0 shows `text` (or nothing) in the message pane; other codes go to the console,
  // whose echo shows them.
  void ShowMessage(int code, const char* text = nullptr);
  void ShowViewMessage(int code, const char* text = nullptr);
  void NotifyViewLink(int code);   // withdraw message `code`, 255 any
  void AnswerPairQuery(int channelByte, int other);
  void SendChecksumAnswer(int event, int length);
  // Scene numbers 0-999, 1023 none; direction 0 down, 1 up, 2 and 3 skip unused scenes.
  int StepSceneNumber(int scene, int direction) const;
  void ClearSceneEntries(int first, int last);
  int GetSceneStatus(int n) const;   // n 0-999

  void InsertPendingEvent(int event, int state, const uint8_t* data);
  void StartPendingEvent();
  void RemovePendingEvent();
  bool PeekPendingEvent(PendingEvent* out);

  void ResetTransientState(int mode);
  void ResetSetupTransients(int mode);
  void ResetStatusImages(int mode);
  void ResetPcStateBytes(int mode);

  // Also called from the UI thread to start (state 0) and to kick the transfer phase.
  void RunInitialSync(AreaCode area, int address, int length);
  void EndAreaDownload();
  void SetAnswerTimeout(bool on, uint32_t milliseconds);
  void StartAnswerTimeout();
  void OnConnectInfoReceived(int address, const uint8_t* data, int length);
  void KeepConnectInfo(const uint8_t* data, int length);
  void ApplyConnectInfo();
  void SendConnectRequest();   // the view, after UPLOAD or DOWNLOAD
  void OnConnectAnswer(int answer);
  bool GetConnectAnswerFlag() const { return m_nConnectAnswer == 1; }
  AreaCode GetTransferArea() const;
  void SaveOwnModeSettings();
  void RestoreOwnModeSettings();
  void SendManagerVersion(int shortForm);
  void SendEngineVersionWord();
  void ResendPcSettings();
  void UploadArea(int n);
  void UploadAllAreas();
  void UploadMidiAndTcEvent();
  void EndConsoleTransfer();

  void RefreshAfterDataChange(int changeFunction);
  void OnInitReqEvent(const uint8_t* data, int length);
  void PrepareInitRequest();
  void InitializeComplete();
  void CopySceneNumbersToConsole();
  // Marks the current memories edited where they differ from the libraries last recalled.
  void MarkEditsAgainstLibraries();
  void SetCommTest(int on);
  void CheckUsbConnection();
  void ResetCommonSetupByte49();
  void StartRemoteResync();
  void OnConsoleLoadingFile(const uint8_t* data, int length);
  void OnEvent19Preview();

  void OnTransferReceived(AreaCode area, int operation, int address, const uint8_t* data, int length);
  // Ends the bulk transfer of a file-transfer connection with m_nTransferResult.
  void EndFileTransfer();
  void OnDownloadDirectoryAndLibraries(int address, const uint8_t* data, int length);
  void OnSceneDirectoryUpdate(int address, const uint8_t* data, int length);
  void OnLibraryFileUpdate(int address, const uint8_t* data, int length);
  // Reads the stored scene m_wTransferScene with its library entries (UI thread).
  void StartStoredSceneRead();
  // The recall of an engine the simulation serves while online: the stored scene and its
  // libraries are read from the console into m_Transfer.storedScene; the end of that setup
  // phase has the view recall them.
  void StartSimulatedRecall(int scene);
  void OnStoredSceneBlock(int address, const uint8_t* data, int length);
  // One block of a library file into "DOWNLOAD.TMP"; true at the item's end (then loaded).
  bool ReceiveLibraryBlock(int kind, const uint8_t* data, int length);
  // A SceneHeaderRecord into a staging entry or a scene directory entry, and the record of a
  // scene directory entry.
  static void StoreSceneHeader(const uint8_t* record, uint8_t* entry, bool toStage);
  static void BuildSceneHeader(const uint8_t* entry, int number, uint8_t* record);

  void RunReloadSequence(AreaCode area, int address, int length);
  void OnWrappedWrite(const uint8_t* data, int length);
  void OnConsoleMemoryBlock(int event, const uint8_t* data, int length);
  void CopyConsoleMemoryToSimulation();
  void OnUnitPortNames(const uint8_t* data, int length);
  void OnUnitSlotChanged(const uint8_t* data, int length);
  void NotifyPairingChanged(plat::WPARAM wParam, plat::LPARAM lParam);
  // Library operation notices (event 292) of the library windows (UI thread).
  void SendChannelLibraryEvent(int kind, int flags, int channel, int stereo, int mode);
  void SendEffectLibraryOp(int b1, int b2, int b3);
  void SendGeqLibraryOp(int flag, int module);
  void SendLibraryOpKind17(int value);
  // Which channel SET ALL / CLEAR ALL of RECALL SAFE was used (1-4: input set, input clear,
  // output set, output clear); sent after the data write.
  void SendRecallSafeAllEvent(int code);
  void OnRemoteSceneRecall(const uint8_t* data, int length);
  void RecallEffectLibraryToRack(int rack, int entry);
  // `parameters`: 22 words; `record`: the library entry the title comes from.
  void SendEffectLibraryRecord(int effect, int type, const uint16_t* parameters, const uint8_t* record);
  // Asks the view for something (view_requests.h); 0 without a view.
  plat::LRESULT RequestView(const ViewRequest& request);
  // Whether a console's event may close the view's popups: only when some are open and the
  // open dialog is of the lowest priorities, so that a recall confirmation, a store or a
  // title entry the user is in stays open.
  bool ViewPopupsYieldToConsole();
  // Whether a scene recall or store asked for from outside the screen (a console key, the
  // remote) must be refused: a scene operation is still running, or the open dialog outranks
  // the scene store popup. Asks the view, so it may run on any thread.
  bool SceneRequestRefused();

  PendingEventRing m_PendingEvents;   // guarded by m_csEvent
  // The note of each synchronised parameter of each rack; guarded by m_csImages.
  double m_adEffectNoteCache[EFFECT_RACK_COUNT][EFFECT_SYNC_MAX_PARAMS] = {};
  std::atomic<int32_t> m_bSplitProgress{0};
  uint8_t m_abyConnectInfo[2] = {};
  struct OwnModeSave {
    uint8_t mode[2] = {};      // Common Setup word 46
    uint8_t engineIds[2] = {};  // Common Setup bytes 102-103
    uint8_t engineSetup229 = 0;
    uint8_t engineSetup293 = 0;
  } m_OwnModeSave;
  // The bytes written to Engine Setup 64-67 at the end of a connection.
  uint8_t m_abyEndSetupBytes[4] = {};
  // What the last whole-system load replaced (its loaded-block marks, LOADED_*); set by the
  // loader, cleared by InitializeComplete.
  uint8_t m_byLoadedEditFlags = 0;
  uint8_t GetLoadChangeMask() const { return m_byLoadedEditFlags; }
  uint8_t m_byPreviewEditFlags = 0;
  uint8_t m_byLoadedCommon47 = 0;
  uint8_t m_byLoadedEngine = 0;
  int32_t m_byLoadedLastCue = 0;
  std::atomic<int32_t> m_bReloadUnitsCheck{0};
  uint8_t m_abyStoredSceneLibs[3] = {};
  TransferStage m_Transfer;

 private:
  // Start-up stopped before the interface library was loaded (another copy running) or
  // right after it (load failure): the shut-down skips what start-up did not do.
  enum class StartStage { Inert, LibraryFailed, Running };
  StartStage m_StartStage = StartStage::Inert;
  bool m_bExitSaveDone = false;
  ExitSaveOutcome m_ExitSave;
  void ReportExitSaveFailure();

  // Routes one built message: to the simulation when allowed and it answers for the console,
  // else to the line. `callerDest`: the destination byte was given by the caller.
  void RouteMessage(uint8_t* message, bool simulationAllowed, bool callerDest);
  bool SendToLine(uint8_t* message, size_t length);
  // True when [address, address + length) lies inside the area's image (or, for an area
  // without one, inside the 16-bit address space); otherwise logs the refusal.
  bool CheckRange(AreaCode area, int address, int length, const char* what) const;

  // The shared bodies of the area accessors.
  static AreaCode ConsoleArea(AreaCode area, int console);
  int ImageBit(AreaCode area, int address, int bit) const;
  int ImageWord(AreaCode area, int address) const;
  void* ImageStr(AreaCode area, int address, void* destination, int length) const;
  bool SendBit(AreaCode area, int address, int bit, int value);
  bool SendByte(AreaCode area, int address, int value);
  bool SendWord(AreaCode area, int address, int value);
  bool SendStr(AreaCode area, int address, const void* data, int length);
  // The Console Setup local writes: the image first, then the same send.
  bool WriteBitThenSend(AreaCode area, int address, int bit, int value);
  bool WriteThenSend(AreaCode area, int address, const uint8_t* data, int length);

  // CloseInterface once for each InitInterface.
  void ClosePort();
  bool m_bPortInitialised = false;
  // Declared last: destroyed first, it ends the data-receive thread while everything it
  // uses still exists.
  CReceiveThread m_ReceiveThread;
  // Destroyed before the thread: a library still loaded at the end (whatever way the
  // shut-down went) has its line closed and is unloaded while nothing runs inside it.
  struct LibraryRelease {
    CSystemData* owner;
    ~LibraryRelease() { owner->FreeInterfaceLibrary(); }
  } m_LibraryRelease{this};
};
