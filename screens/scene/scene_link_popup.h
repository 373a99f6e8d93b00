#pragma once
// CPSceneLink: the popup that chooses which entry of the unit, patch or name library a stored
// scene links to. It lists the library's entries, and OK writes the chosen entry number into
// the scene's directory record, keeping whether the link is switched on; the owner saves the
// record and announces it. Result 1 when the record changed, else 0.
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/lists/lib_list.h"

constexpr int SCENE_LINK_LIST_OFFSET = 2;     // the children's ids from the popup's own
constexpr int SCENE_LINK_BAR_OFFSET = 3;
constexpr int SCENE_LINK_OK_OFFSET = 4;
constexpr int SCENE_LINK_CANCEL_OFFSET = 5;
constexpr int SCENE_LINK_ENTRIES = 100;       // a library has entries 00-99

class CPSceneLink : public CPBase {
 public:
  // kind 0 unit, 1 patch, 2 name (larger counts as name). The window exists when this returns,
  // unless three popups are open already.
  CPSceneLink(ui::Window* owner, ui::UINT id, int slot, int kind);
  ~CPSceneLink() override;

  // Appends entry "%02d" (the running count) with its title and status byte; 0 once full.
  int AddEntry(int32_t value, const char* title);
  int GetValue() const { return m_nSelRow; }
  int Slot() const { return m_nSlot; }
  int Kind() const { return m_nKind; }

  CCLibList& List() { return m_List; }
  CCButton& OkButton() { return m_Ok; }
  CCButton& CancelButton() { return m_Cancel; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnListSelect(int row);
  void OnClicked(ui::UINT id);
  void OnKey(int key, bool shift);
  void Focus(int offset);
  bool Usable(int offset);
  uint8_t* LinkByte() const;

  CCLibList m_List;
  CCButton m_Ok;
  CCButton m_Cancel;
  ui::UINT m_nBaseId;
  int m_nSlot;
  int m_nKind;
  int m_nCount = 0;
  int m_nSelRow = 0;
  int m_nOpeningLink = 0;
  int m_nNumber = 0;
  bool m_bLinkActive = true;
};
