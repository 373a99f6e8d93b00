/*
 * Defines the interface's shared globals and fills them in one pass. InitShellState resets the
 * flags, gets the cursors, registers the window classes with those cursors and the brushes kept
 * here, then loads the page bitmaps and builds a brush over the first. Until it has run, the
 * cursor and class pointers are null, so windows that take a class from here must be created after
 * it.
 */
#include "platform/ui/shell_state.h"

#include <array>

#include "platform/ui/cursor.h"
#include "platform/ui/window_class.h"

namespace ui {

std::atomic<uint32_t> gbScreenChanging{1};
std::atomic<uint32_t> gbProgramClosing{0};
std::atomic<uint8_t> gbyDragState{kDragStateNone};

const Cursor* ghArrowCursor = nullptr;
const Cursor* ghHandCursor = nullptr;
const Cursor* ghGrabCursor = nullptr;

const WindowClass* gstrLabelClass = nullptr;
const WindowClass* gstrGridClass = nullptr;
const WindowClass* gstrButtonClass = nullptr;
const WindowClass* gstrGraphClass = nullptr;
const WindowClass* gstrListClass = nullptr;
const WindowClass* gstrProgressClass = nullptr;
const WindowClass* gstrMeterClass = nullptr;
const WindowClass* gstrPopupClass = nullptr;
const WindowClass* gstrNameEditClass = nullptr;
const WindowClass* gstrBarClass = nullptr;

Bitmap gbmPageBack;
Bitmap gbmPageBack2;
Brush gbrPageBack = Brush::None();

plat::CriticalSection gcsGeqMeterLock;

namespace {

// The class backgrounds: three cream and three black brushes, each its own object, so that
// the classes using them stay distinct.
enum BackgroundBrush { kGridCream, kGraphBlack, kListCream, kProgressBlack, kNameEditCream, kBarBlack, kBrushCount };
// Entries stand in the order of BackgroundBrush, which indexes them: kGraphBlack is 1 and picks
// the second, black.
std::array<Brush, kBrushCount> s_backgrounds{
    Brush::Solid(kCreamBackground), Brush::Solid(kBlack), Brush::Solid(kCreamBackground),
    Brush::Solid(kBlack),           Brush::Solid(kCreamBackground), Brush::Solid(kBlack),
};

}  // namespace

void ResetShellFlags() {
  gbProgramClosing = 0;
  // While this is 1, Window::UpdateWindow queues its repaint instead of drawing at once.
  gbScreenChanging = 1;
  gbyDragState = kDragStateNone;
}

void InitShellState() {
  ResetShellFlags();
  ghArrowCursor = Cursor::Arrow();
  ghHandCursor = Cursor::FromResource(kHandCursorId);
  ghGrabCursor = Cursor::FromResource(kGrabCursorId);

  // The cursors must be set by now, since their pointers are passed by value. Without a background
  // brush, the default WM_ERASEBKGND handling fills nothing.
  gstrLabelClass = RegisterWindowClass(nullptr, nullptr);
  gstrGridClass = RegisterWindowClass(ghHandCursor, &s_backgrounds[kGridCream]);
  gstrButtonClass = RegisterWindowClass(nullptr, nullptr);
  gstrGraphClass = RegisterWindowClass(nullptr, &s_backgrounds[kGraphBlack]);
  gstrListClass = RegisterWindowClass(nullptr, &s_backgrounds[kListCream]);
  gstrProgressClass = RegisterWindowClass(nullptr, &s_backgrounds[kProgressBlack]);
  gstrMeterClass = RegisterWindowClass(ghArrowCursor, nullptr, true);
  gstrPopupClass = RegisterWindowClass(nullptr, nullptr);
  gstrNameEditClass = RegisterWindowClass(ghArrowCursor, &s_backgrounds[kNameEditCream]);
  gstrBarClass = RegisterWindowClass(ghArrowCursor, &s_backgrounds[kBarBlack]);

  gbmPageBack = Bitmap::FromResource(kPageBackBitmapId);
  gbmPageBack2 = Bitmap::FromResource(kPageBack2BitmapId);
  // The pattern comes from the bitmap, so this has to follow its loading.
  gbrPageBack = Brush::FromPattern(gbmPageBack);
}

}  // namespace ui
