#pragma once
// CCGroupPanel: the container of the skin library. It groups controls under an optional title
// strip, paints a background and a frame by its fill mode, and hands the notifications of the
// controls inside on to its own parent, so a page hears nested controls as its own. Disabling
// it disables everything inside, nested panels too.
// CCPanel: a 78 x 78 picture panel showing one of two sets of eleven bitmaps.
#include <array>
#include <cstdint>
#include <string>

#include "controls/text/label.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window.h"

constexpr ui::COLORREF GROUP_PANEL_DEFAULT_FILL = 0x393939;
constexpr size_t GROUP_PANEL_TITLE_MAX = 40;

enum GroupFillMode : int32_t {
  GROUP_FILL_DEFAULT = 0,          // 0x393939, no frame
  GROUP_FILL_DEFAULT_FRAMED = 1,
  GROUP_FILL_COLOUR = 2,           // the fill colour, no frame
  GROUP_FILL_NONE = 3,             // see-through
  GROUP_FILL_NONE_FRAMED = 4,
  GROUP_FILL_COLOUR_FRAMED = 5,
};

class CCGroupPanel : public ui::Window {
 public:
  CCGroupPanel() = default;
  ~CCGroupPanel() override;

  // `title` may be null (no title label); `rect` is exclusive.
  CCGroupPanel* Create(const char* title, const ui::Rect& rect, ui::Window* parent, ui::UINT id, int fillMode);
  CCGroupPanel* SetTitleFont(int pair);
  CCGroupPanel* SetTitle(const char* text);
  CCGroupPanel* SetTitleAlign(int horizontal, int vertical);
  // Both take effect at the next erase of the background.
  CCGroupPanel* SetFrameColour(ui::COLORREF colour);
  CCGroupPanel* SetFillMode(int mode);
  CCGroupPanel* Show(bool visible);
  CCGroupPanel* MoveTo(ui::Point origin, bool redraw);
  CCGroupPanel* Enable(bool enabled);

  bool HasTitle() const { return m_bHasTitle; }
  CCLabel& TitleLabel() { return m_TitleLabel; }
  int FillMode() const { return m_nFillMode; }
  // The panel paints what lies behind it instead of a fill of its own.
  bool IsSeeThrough() const;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  // Derived panels call it first from their own WM_CREATE handler.
  int OnCreate();

 private:
  int OnEraseBackground(ui::WPARAM wParam);

  ui::COLORREF m_crFill = GROUP_PANEL_DEFAULT_FILL;
  std::string m_strTitle;
  int32_t m_nFillMode = GROUP_FILL_DEFAULT;
  ui::Point m_ptOrigin;
  bool m_bVisible = true;
  CCLabel m_TitleLabel;
  bool m_bHasTitle = false;
};

constexpr int PICTURE_PANEL_SIZE = 78;
constexpr int PICTURE_COUNT = 11;
constexpr uint8_t PICTURE_SET_BIT = 0x80;

class CCPanel : public ui::Window {
 public:
  CCPanel();
  ~CCPanel() override;

  CCPanel* Create(ui::Point origin, ui::Window* parent, ui::UINT id);
  // Bit 7 selects the set, bits 0-6 the picture; an index past the set shows nothing.
  CCPanel* SetPicture(uint8_t value);
  CCPanel* Show(bool visible);
  CCPanel* MoveTo(ui::Point origin, bool redraw);
  uint8_t Picture() const { return m_byPicture; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void OnPaint();

  ui::Point m_ptOrigin;
  uint8_t m_byPicture = 0;
};
