#pragma once
// The four hosts of the full parametric EQ sections: the EQ PARAMETER pages of functions 18
// (CFInEqParameter, the selected input channel) and 10 (CFOutEqParameter, the selected output
// channel), and the INPUT / OUTPUT EQ PARAMETER popups that other screens open for a channel
// or for the library edit buffer. The section does all editing and drawing; a host picks the
// channel, passes every message on, and owns one button: the library button on a page, the
// same button captioned "OK" on a popup.
#include <memory>

#include "controls/base/popup_base.h"
#include "platform/ui/window.h"
#include "sections/eq/input_eq_section.h"
#include "sections/eq/output_eq_section.h"

constexpr ui::UINT EQ_SECTION_ID_BASE = 1792;
constexpr ui::UINT INPUT_EQ_LIBRARY_ID = EQ_SECTION_ID_BASE + INEQ_LIBRARY;     // 1811
constexpr ui::UINT OUTPUT_EQ_LIBRARY_ID = EQ_SECTION_ID_BASE + OUTEQ_LIBRARY;   // 1803
// An input popup target with this bit names a library record (the low 7 bits), not a channel.
constexpr int EQ_TARGET_LIBRARY_BIT = 0x80;

// What differs between the input and the output section, for the hosts.
struct InputEqSide {
  using Section = CCInEqParm;
  static constexpr bool kInput = true;
  static constexpr ui::UINT kLibraryId = INPUT_EQ_LIBRARY_ID;
  static constexpr const char* kTitle = "INPUT EQ PARAMETER";
  static constexpr ui::Rect kClient{0, 0, 740, 454};
  static void Label(Section& s, int channel, int record);
  static void Wheel(Section& s, int steps, bool shift) { s.OnDataWheel(steps, shift); }
  static bool Edited(const Section& s) { return s.m_bEditModified != 0; }
  static int LastChannel() { return 111; }
};

struct OutputEqSide {
  using Section = CCOutEqParm;
  static constexpr bool kInput = false;
  static constexpr ui::UINT kLibraryId = OUTPUT_EQ_LIBRARY_ID;
  static constexpr const char* kTitle = "OUTPUT EQ PARAMETER";
  static constexpr ui::Rect kClient{0, 0, 770, 454};
  static void Label(Section& s, int channel, int /*record*/) { s.ShowTitle(channel); }
  static void Wheel(Section& s, int steps, bool /*shift*/) { s.OnDataWheel(steps); }
  static bool Edited(const Section& s) { return s.m_bEdited != 0; }
  static int LastChannel() { return 75; }
};

template <class Side>
class CFEqParameterPage : public ui::Window {
 public:
  ~CFEqParameterPage() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  typename Side::Section& Section() { return m_Section; }
  int Channel() const { return m_nChannel; }
  bool IsLibraryOpen() const { return m_bLibraryOpen; }

 private:
  void ShowChannel(int channel);
  void OnSelect(int channel);
  void OnCtrlClick(ui::UINT id, int state);

  typename Side::Section m_Section;
  int m_nChannel = 0;
  std::unique_ptr<ui::Window> m_pLibrary;
  bool m_bLibraryOpen = false;
};

class CFInEqParameter : public CFEqParameterPage<InputEqSide> {};
class CFOutEqParameter : public CFEqParameterPage<OutputEqSide> {};

template <class Side>
class CPEqParameterPopup : public CPBase {
 public:
  ~CPEqParameterPopup() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  typename Side::Section& Section() { return m_Section; }
  // The channel shown, -1 for the library edit buffer.
  int Channel() const { return m_nChannel; }
  bool IsEditBuffer() const { return m_nChannel < 0; }

 protected:
  // Creates the hidden popup at once; the opener runs it. `record` names the library record
  // an edit-buffer popup is labelled with.
  CPEqParameterPopup(ui::Window* owner, int channel, int record);

 private:
  int OnCreate();
  void ShowChannel();
  void OnCtrlClick(ui::UINT id, int state);
  void OnSelect(int channel);
  void OnPairingChanged(int side, int channel);

  typename Side::Section m_Section;
  int m_nChannel = 0;
  int m_nRecord = 0;
  bool m_bOkPressed = false;
};

class CPInputEqParameter : public CPEqParameterPopup<InputEqSide> {
 public:
  // A target without bit 7 is a channel; with it, the edit buffer labelled with record
  // target & 127.
  CPInputEqParameter(ui::Window* owner, int target);
};

class CPOutputEqParameter : public CPEqParameterPopup<OutputEqSide> {
 public:
  // A channel, or -1 for the library edit buffer.
  CPOutputEqParameter(ui::Window* owner, int target);
};
