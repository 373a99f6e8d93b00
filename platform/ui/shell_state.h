#pragma once
// Program-wide state of the user interface: the flags other threads poll, the shared cursors,
// the window classes and the page backgrounds. The application fills it once at start-up;
// tests reset it.
#include <atomic>
#include <cstdint>

#include "platform/sys/sync.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dc.h"

namespace ui {

class Cursor;
struct WindowClass;

constexpr int kHandCursorId = 138;       // pointing hand over clickable controls
constexpr int kGrabCursorId = 139;       // closed hand while something is dragged
constexpr int kPageBackBitmapId = 379;   // page-area background, 781 x 435
constexpr int kPageBack2BitmapId = 772;  // second page-area background, 781 x 435
constexpr COLORREF kCreamBackground = RGB(231, 255, 255);

constexpr uint8_t kDragStateNone = 0;
constexpr uint8_t kDragStateDragging = 3;

// 1 while the screen is being rebuilt; meter threads, knobs, faders and the focus manager skip
// their work meanwhile. Starts at 1.
extern std::atomic<uint32_t> gbScreenChanging;
// Set once by the shut-down; worker threads end on it.
extern std::atomic<uint32_t> gbProgramClosing;
// Non-zero while a drag source control drags.
extern std::atomic<uint8_t> gbyDragState;

extern const Cursor* ghArrowCursor;
extern const Cursor* ghHandCursor;
extern const Cursor* ghGrabCursor;

// The ten window classes. Equal parameters make one class: label, button and popup windows
// share theirs.
extern const WindowClass* gstrLabelClass;
extern const WindowClass* gstrGridClass;
extern const WindowClass* gstrButtonClass;
extern const WindowClass* gstrGraphClass;
extern const WindowClass* gstrListClass;
extern const WindowClass* gstrProgressClass;
extern const WindowClass* gstrMeterClass;
extern const WindowClass* gstrPopupClass;
extern const WindowClass* gstrNameEditClass;
extern const WindowClass* gstrBarClass;

extern Bitmap gbmPageBack;
extern Bitmap gbmPageBack2;
extern Brush gbrPageBack;   // pattern brush over gbmPageBack

// Held by the graphic-EQ meter while it leaves the meter drawing table.
extern plat::CriticalSection gcsGeqMeterLock;

// The start-up of the shell state: flags to their initial values, cursors loaded, window
// classes registered with their brushes, page backgrounds loaded. Needs the application.
void InitShellState();
// Flags back to their initial values (tests).
void ResetShellFlags();

}  // namespace ui
