#pragma once
// CPInputEqLibrary and CPOutputEqLibrary: the INPUT and OUTPUT EQ LIBRARY windows. Twins on one
// base: the preview shows the selected entry's response and one band at a time in a band
// editor (the input also the channel HPF). RECALL sends the entry to the selected channel's EQ,
// leaving its EQ switch and attenuator alone; STORE keeps the channel's EQ in the entry.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/graphs/eq_graph.h"
#include "screens/library/library_window.h"
#include "sections/eq/eq_band.h"
#include "sections/eq/eq_sub_panels.h"

constexpr int EQ_LIBRARY_MAX_BANDS = 6;

// What tells the two sides apart.
struct EqLibrarySide {
  bool input;
  int bands;
  int bandsAt;            // the first band byte in the edit buffer (the input's HPF comes first)
  ui::UINT graphId;
  ui::Rect graphRect;     // exclusive
  int graphKind;
  ui::UINT crossoverId;   // choices + 1 .. + 4
  ui::UINT bandGroupId;   // band buttons + 1 ..
  ui::Rect bandGroupRect;
  ui::UINT editorId;      // Q + 1, F + 2, G + 3, SHELVING + 4, filter + 5, BYPASS + 6
  int editorForm;
};

class CPEqLibrary : public CPLibraryWindow {
 public:
  ~CPEqLibrary() override;

  int SelectedBand() const { return m_nBand; }
  CCEqBand& Editor() { return m_Editor; }
  CCButton& BandButton(int b) { return m_aBandButtons[static_cast<size_t>(b)]; }
  CCCrossoverGain& Crossover() { return m_Crossover; }
  CCEqGraph& Graph() { return m_Graph; }
  // The 4 bytes of band b in the edit buffer.
  uint8_t* Band(int b) { return EditBuffer().data() + m_Side.bandsAt + 4 * b; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  CPEqLibrary(const LibraryWindowLayout& layout, const EqLibrarySide& side);

  void CreatePreview() override;
  void ShowPreview() override;
  void LoadDefault() override;
  void RecallEditBuffer() override;
  int FocusFromPanel(int leaveCode) override;
  void OnPreviewKey(ui::UINT focus, int key, bool shift) override;
  void OnPreviewJog(ui::UINT focus, int steps, bool shift) override;
  int Channel() const;
  // The side's own extra preview (the input's HPF).
  virtual void CreateSidePreview() {}
  virtual void ShowSidePreview() {}
  virtual bool OnSideControl(ui::UINT /*id*/, int /*value*/) { return false; }
  virtual ui::UINT FocusMove(ui::UINT focus, int key) const = 0;

  EqLibrarySide m_Side;

 private:
  void ShowBand();
  bool CanBeFilter(int b) const { return b == 0 || (!m_Side.input && b == m_Side.bands - 1); }
  bool IsFilter(int b);
  void OnControl(ui::UINT id, int value);
  void MarkOutsideBandEdited();
  bool Usable(ui::UINT id);
  ui::UINT WalkFocus(ui::UINT from, int key);

  CCEqGraph m_Graph;
  CCCrossoverGain m_Crossover;
  CCGroupPanel m_grpBands;
  std::array<CCButton, EQ_LIBRARY_MAX_BANDS> m_aBandButtons;
  CCEqBand m_Editor;
  int m_nBand = 0;
};

class CPInputEqLibrary : public CPEqLibrary {
 public:
  explicit CPInputEqLibrary(ui::Window* owner);
  ~CPInputEqLibrary() override;
  CCHpfParm& Hpf() { return m_Hpf; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void CreateSidePreview() override;
  void ShowSidePreview() override;
  bool OnSideControl(ui::UINT id, int value) override;
  void ReadCurrentData() override;
  ui::UINT FocusMove(ui::UINT focus, int key) const override;
  CCHpfParm m_Hpf;
};

class CPOutputEqLibrary : public CPEqLibrary {
 public:
  explicit CPOutputEqLibrary(ui::Window* owner);
  ~CPOutputEqLibrary() override;

 private:
  void ReadCurrentData() override;
  ui::UINT FocusMove(ui::UINT focus, int key) const override;
};
