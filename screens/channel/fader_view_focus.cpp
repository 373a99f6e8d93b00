// FADER VIEW's keyboard focus: cursor steps over the ON, fader and CUE rows, along the blocks,
// into the side and DCA areas and the layer buttons, and the jump to the strip of a newly
// selected channel.
#include "controls/base/skin_host.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "screens/channel/fader_view.h"

namespace {

// The five layer buttons have consecutive ids, 1225 to 1229. IsLayerButton tests them as one range
// and the steps move between them by adding or subtracting 1, so the ids must stay in a row.
constexpr int kLayer0 = static_cast<int>(FADER_VIEW_LAYER_ID);   // 1225
constexpr int kLayer1 = kLayer0 + 1, kLayer2 = kLayer0 + 2, kLayer3 = kLayer0 + 3, kLayer4 = kLayer0 + 4;
constexpr int kBlock = 12;          // strips of a block
constexpr int kLastMain = 23;       // the last index of a kind's 24 strips
constexpr int kLastSide = 7;
constexpr int kLastDca = 11;
constexpr int kStereoASide = 2, kStereoBSide = 4;
constexpr int kDcaUnderStereo = 8;  // DCA strips 0-7 stand under the side strips
constexpr int kStereoInputs = 96, kStereoInputEnd = 112;
// OnOutputSelect puts stereo outputs numbered below 74 on side strip 2 and those from 74 on side
// strip 4.
constexpr int kStereoAEnd = 74;
// Every control of the page at most once: a walk over hidden controls ends within this.
constexpr int kWalkLimit = FADER_VIEW_MAIN_STRIPS * 3 + FADER_VIEW_SIDE_STRIPS * 3 + FADER_VIEW_DCA_STRIPS * 3 + LAYER_COUNT;

// The matrix kind counts as lower although it has no upper partner, so StepUp has to treat it
// apart before it uses kind + 1.
bool IsLowerKind(int k) { return k == STRIP_INPUT_LOW || k == STRIP_INPUT2_LOW || k == STRIP_MIX_LOW || k == STRIP_MATRIX; }
bool IsUpperKind(int k) { return k == STRIP_INPUT_UPPER || k == STRIP_INPUT2_UPPER || k == STRIP_MIX_UPPER; }
bool IsSideKind(int k) { return k == STRIP_STEREO_INPUT || k == STRIP_STEREO; }
bool IsLayerButton(int id) { return id >= kLayer0 && id <= kLayer4; }
bool InputLayer(int layer) { return layer == LAYER_INPUT_LOW || layer == LAYER_INPUT_HIGH; }

}  // namespace

// The focused control as kind, part and index counted within its kind.
CFFaderView::FocusedStrip CFFaderView::Focused(int id) const {
  // The index is the distance from the id of strip 0 of the same kind and part. That works because
  // those ids run on without gaps, which the steps by id + 1 and id - 1 rely on too. An id outside
  // the strips keeps index -1.
  const DecodedStripId d = DecodeControlId(id);
  FocusedStrip f{d.kind, d.part, -1};
  if (d.kind == STRIP_NONE) return f;
  f.index = id - ControlIdFor(d.kind, d.part, 0);
  return f;
}

int CFFaderView::LowerKindOfLayer() const {
  switch (m_nLayer) {
    case LAYER_INPUT_HIGH: return STRIP_INPUT2_LOW;
    case LAYER_MIX: return STRIP_MIX_LOW;
    case LAYER_MATRIX: return STRIP_MATRIX;
    default: return STRIP_INPUT_LOW;
  }
}

// Moves within a strip from CUE over the fader to ON, and from ON, or at once with shift, out of
// the strip. The layer buttons form two groups, 0-2 and 3-4, and the top button of each returns
// its own id, which Walk reads as no move.
int CFFaderView::StepUp(int id, bool shift) const {
  if (IsLayerButton(id)) return id == kLayer0 || id == kLayer3 ? id : id - 1;
  const FocusedStrip f = Focused(id);
  if (f.kind == STRIP_NONE) return id;
  if (shift || f.part == STRIP_PART_ON) {
    // An upper kind is numbered one above its lower kind, so kind + 1 with the same index is the
    // strip straight above. From ON of lower strip 5 the step enters upper strip 5 at its CUE, the
    // nearest row.
    if (IsLowerKind(f.kind)) return f.kind == STRIP_MATRIX ? id : ControlIdFor(f.kind + 1, STRIP_PART_CUE, f.index);
    if (IsUpperKind(f.kind) || IsSideKind(f.kind)) return ControlIdFor(f.kind, STRIP_PART_ON, f.index);
    // DCA: the side strip above, or the layer buttons beside it.
    const bool input = InputLayer(m_nLayer);
    if (f.index >= kDcaUnderStereo) return input ? kLayer2 : kLayer4;
    if (input) return ControlIdFor(STRIP_STEREO_INPUT, STRIP_PART_CUE, f.index);
    return ControlIdFor(STRIP_STEREO, STRIP_PART_CUE, f.index < 4 ? kStereoASide : kStereoBSide);
  }
  return ControlIdFor(f.kind, f.part - 1, f.index);
}

// The mirror of StepUp: CUE, or shift from any part, leaves the strip downwards. Upper strips lead
// to the lower strip of the same index, side strips to the DCA strip of the same index. Lower and
// DCA strips have nothing below them, so there shift goes to their own CUE and CUE stays put.
int CFFaderView::StepDown(int id, bool shift) const {
  const int dca12 = ControlIdFor(STRIP_DCA, STRIP_PART_ON, kLastDca);
  if (IsLayerButton(id)) return id == kLayer2 || id == kLayer4 || shift ? dca12 : id + 1;
  const FocusedStrip f = Focused(id);
  if (f.kind == STRIP_NONE) return id;
  if (shift || f.part == STRIP_PART_CUE) {
    if (IsUpperKind(f.kind)) return ControlIdFor(f.kind - 1, STRIP_PART_ON, f.index);
    if (IsSideKind(f.kind)) return ControlIdFor(STRIP_DCA, STRIP_PART_ON, f.index);
    return ControlIdFor(f.kind, STRIP_PART_CUE, f.index);
  }
  return ControlIdFor(f.kind, f.part + 1, f.index);
}

// Steps one strip to the left in the same row, or by a block with shift. From the layer buttons it
// enters the last side strip, at ON or at the fader depending on the button's height.
int CFFaderView::StepLeft(int id, bool shift) const {
  switch (id) {
    case kLayer0:
    case kLayer1: return ControlIdFor(STRIP_STEREO_INPUT, STRIP_PART_ON, kLastSide);
    case kLayer2: return ControlIdFor(STRIP_STEREO_INPUT, STRIP_PART_FADER, kLastSide);
    case kLayer3: return ControlIdFor(STRIP_STEREO, STRIP_PART_ON, kStereoBSide);
    case kLayer4: return ControlIdFor(STRIP_STEREO, STRIP_PART_FADER, kStereoBSide);
    default: break;
  }
  const FocusedStrip f = Focused(id);
  if (f.kind == STRIP_NONE) return id;
  if (IsLowerKind(f.kind) || IsUpperKind(f.kind)) {
    if (f.index == 0) return id;
    // With shift the second block jumps to the end of the first: index 17 goes to 11. Inside the
    // first block shift makes no difference, so 5 goes to 4.
    return ControlIdFor(f.kind, f.part, shift && f.index >= kBlock ? kBlock - 1 : f.index - 1);
  }
  if (f.kind == STRIP_STEREO_INPUT) {
    if (f.index > 0 && !shift) return id - 1;
    return ControlIdFor(m_nLayer == LAYER_INPUT_HIGH ? STRIP_INPUT2_UPPER : STRIP_INPUT_UPPER, f.part, kLastMain);
  }
  if (f.kind == STRIP_STEREO) {
    if (f.index == kStereoBSide && !shift) return ControlIdFor(STRIP_STEREO, f.part, kStereoASide);
    if (m_nLayer == LAYER_MATRIX) return ControlIdFor(STRIP_MATRIX, STRIP_PART_ON, kLastMain);
    return ControlIdFor(STRIP_MIX_UPPER, f.part, kLastMain);
  }
  if (f.index > 0 && !shift) return id - 1;
  return ControlIdFor(LowerKindOfLayer(), f.part, kLastMain);
}

// The areas follow each other from left to right: lower main strips lead to the DCA strips, upper
// ones to the side strips, and the side strips to the layer buttons. The layer buttons and DCA
// strip 11 are the right-hand ends and return their own id.
int CFFaderView::StepRight(int id, bool shift) const {
  if (IsLayerButton(id)) return id;
  const FocusedStrip f = Focused(id);
  if (f.kind == STRIP_NONE) return id;
  if (IsLowerKind(f.kind) || IsUpperKind(f.kind)) {
    if (f.index < kLastMain && !shift) return id + 1;
    // Reached with shift, or from strip 23. Shift from index 5 goes to 12, the start of the second
    // block; from 12 or above this test fails and the step leaves the main area.
    if (f.index < kBlock) return ControlIdFor(f.kind, f.part, kBlock);
    if (IsLowerKind(f.kind)) return ControlIdFor(STRIP_DCA, f.part, 0);
    return f.kind == STRIP_MIX_UPPER ? ControlIdFor(STRIP_STEREO, f.part, kStereoASide)
                                     : ControlIdFor(STRIP_STEREO_INPUT, f.part, 0);
  }
  if (f.kind == STRIP_STEREO_INPUT) {
    if (f.index < kLastSide && !shift) return id + 1;
    return f.part == STRIP_PART_ON ? kLayer0 : kLayer2;
  }
  if (f.kind == STRIP_STEREO) {
    if (f.index == kStereoASide && !shift) return ControlIdFor(STRIP_STEREO, f.part, kStereoBSide);
    return f.part == STRIP_PART_ON ? kLayer3 : kLayer4;
  }
  return f.index < kLastDca ? id + 1 : id;
}

bool CFFaderView::IsShownControl(int id) const {
  const ui::Window* w = id >= 0 ? FindDescendant(static_cast<ui::UINT>(id)) : nullptr;
  return w && w->IsWindowVisible();
}

// A step that lands on a hidden control is taken again from there; a walk that comes back to
// a control it passed, or outlasts the page's controls, leaves the focus where it was.
int CFFaderView::Walk(int id, int key, bool shift) const {
  // Indexed by control id, so an id of 4096 or more cannot be tracked, and the walk gives up on it
  // rather than index past the end.
  std::array<bool, 4096> seen{};
  int at = id;
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    int next = at;
    switch (key) {
      case KEY_UP: next = StepUp(at, shift); break;
      case KEY_DOWN: next = StepDown(at, shift); break;
      case KEY_RIGHT: next = StepRight(at, shift); break;
      case KEY_LEFT: next = StepLeft(at, shift); break;
      default: return id;
    }
    if (next == at || next < 0 || next >= static_cast<int>(seen.size()) || seen[static_cast<size_t>(next)]) return id;
    seen[static_cast<size_t>(next)] = true;
    if (IsShownControl(next)) return next;
    at = next;
  }
  return id;
}

void CFFaderView::FocusCurrent() {
  if (ui::Window* w = FindDescendant(GetSkinHost().GetFocusId())) w->SetFocus();
}

// The test relies on KEY_LEFT being the highest of the four cursor codes. The new id is stored
// before FocusCurrent runs, because FocusCurrent reads the id back from the skin host.
void CFFaderView::OnCursorKey(ui::WPARAM key, ui::LPARAM shift) {
  if (key > KEY_LEFT) return;
  const int id = static_cast<int>(GetSkinHost().GetFocusId());
  const int next = Walk(id, static_cast<int>(key), shift != 0);
  if (next == id) return;
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(next));
  FocusCurrent();
}

// Keeps the row the user is on: with the focus on a fader it moves to the fader of the new strip,
// and from a control that is no strip, such as a layer button, to ON. An index of -1, the answer
// for a channel no strip shows, leaves the focus alone.
void CFFaderView::FocusStrip(int kind, int index) {
  if (index < 0) return;
  const int id = static_cast<int>(GetSkinHost().GetFocusId());
  const int part = Focused(id).part;
  const int next = ControlIdFor(kind, part == STRIP_PART_NONE ? STRIP_PART_ON : part, index);
  if (next < 0 || next == id) return;
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(next));
  FocusCurrent();
}

void CFFaderView::OnInputSelect(int channel) {
  if (!InputLayer(m_nLayer)) return;
  if (channel >= 0 && channel < kStereoInputs) {
    // Main strips count on from the lower kind: strip s is index s of the lower kind's ids.
    FocusStrip(STRIP_INPUT_LOW, FindStrip(m_nLayer, channel));
  } else if (channel >= kStereoInputs && channel < kStereoInputEnd) {
    FocusStrip(STRIP_STEREO_INPUT, FindSideStrip(channel - kStereoInputs));
  }
}

// Outputs are numbered in one run: the MIX channels, then the matrix channels from MIX_COUNT, then
// the stereo ones. FindStrip wants a position within the layer, hence the subtraction for the
// matrix. The stereo strips are reachable from both output layers.
void CFFaderView::OnOutputSelect(int channel) {
  if (m_nLayer == LAYER_MIX && channel >= 0 && channel < MIX_COUNT) {
    FocusStrip(STRIP_MIX_LOW, FindStrip(LAYER_MIX, channel));
  } else if (m_nLayer == LAYER_MATRIX && channel >= MIX_COUNT && channel < OUTPUT_STEREO_FIRST) {
    FocusStrip(STRIP_MATRIX, FindStrip(LAYER_MATRIX, channel - MIX_COUNT));
  } else if ((m_nLayer == LAYER_MIX || m_nLayer == LAYER_MATRIX) && channel >= OUTPUT_STEREO_FIRST && channel < OUTPUT_CHANNELS) {
    FocusStrip(STRIP_STEREO, channel < kStereoAEnd ? kStereoASide : kStereoBSide);
  }
}
