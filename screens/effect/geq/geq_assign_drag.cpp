// The GEQ ASSIGN page's drag copy: a strip's graph dragged onto another strip's graph copies
// the dragged GEQ (its pair, when linked) onto the destination (its pair, when linked) after
// the data-copy confirmation.
#include "data/store/system_data.h"
#include "screens/channel/copy/data_copy_popup.h"
#include "screens/effect/geq/geq_assign.h"
#include "screens/processing/drag_copy_writes.h"
#include "sections/geq/geq_texts.h"

namespace {

constexpr int kGeqCopyLibraryFlag = 2;

}  // namespace

void CFGeqAssign::OnDragBegin(ui::UINT id, ui::Point point) {
  int s = 0, offset = 0;
  const CSystemData* sd = CSystemData::Instance();
  m_nDragSource = -1;
  if (!sd || !StripControlOf(id, &s, &offset) || offset != GEQ_STRIP_GRAPH) return;
  m_nDragSource = GeqOfSlot(s);
  m_bSourceLinked = IsGeqLinked(m_nDragSource);
  sd->GetSceneStr(GeqBandAddress(m_nDragSource, 0), m_abyDragBands.data(), GEQ_BAND_BLOCK_BYTES);
  sd->GetSceneStr(GeqParamAddress(m_nDragSource, 0, 0), m_abyDragParams.data(), GEQ_PARAM_BYTES);
  m_Drag.m_EqGraph.SetMode(m_abyDragBands.data(), m_abyDragParams.data());
  m_Drag.ShowAt(point);
  m_Drag.Show(1);
  m_Drag.m_EqGraph.Redraw();
}

void CFGeqAssign::OnDragMove(ui::Point point) {
  if (m_nDragSource >= 0) m_Drag.ShowAt(point);
}

void CFGeqAssign::OnDragDrop(ui::Point point) {
  m_Drag.Show(0);
  int source = m_nDragSource;
  m_nDragSource = -1;
  if (source < 0 || m_pPopup) return;
  int slot = -1;
  for (int s = 0; s < GEQ_ASSIGN_SLOTS && slot < 0; ++s)
    if (Strip(s).Graph().HitTest(point)) slot = s;
  if (slot < 0) return;
  int d = GeqOfSlot(slot);
  m_nCopyDestination = d;
  m_bDestinationLinked = IsGeqLinked(d);
  // Nothing to copy onto itself, nor onto the other half of the same linked pair.
  if (d == source || ((d >> 1) == (source >> 1) && m_bDestinationLinked)) return;
  const char* sourcePartner = nullptr;
  const char* destinationPartner = nullptr;
  if (m_bSourceLinked) {
    source &= ~1;
    sourcePartner = GeqName(source + 1);
  }
  if (m_bDestinationLinked) {
    d &= ~1;
    destinationPartner = GeqName(d + 1);
  }
  auto popup = std::make_unique<CPDataCopy>(this, DATA_COPY_GEQ, GeqName(source), sourcePartner, GeqName(d),
                                            destinationPartner);
  if (!popup->IsCreated()) return;
  m_pPopup = std::move(popup);
  m_nPendingKind = GEQ_POPUP_DATA_COPY;
  m_pPopup->Run();
}

void CFGeqAssign::ApplyGeqCopy() {
  int d = m_nCopyDestination;
  CSystemData* sd = CSystemData::Instance();
  if (!sd || d < 0 || d >= GEQ_COUNT) return;
  const bool linked = IsGeqLinked(d);
  if (linked) d &= ~1;
  // Online to an engine the console does not simulate, the console learns that a copy wrote.
  const DragCopyWrites writes;
  for (int x = d; x <= d + (linked ? 1 : 0); ++x) {
    writes.Str(GeqBandAddress(x, 0), m_abyDragBands.data(), GEQ_BAND_BLOCK_BYTES);
    writes.Str(GeqParamAddress(x, 0, 0), m_abyDragParams.data(), GEQ_PARAM_BYTES);
    const int s = SlotOf(x);
    if (s >= 0) Strip(s).Graph().Redraw();
  }
  if (writes.Mirrored()) sd->SendGeqLibraryOp(kGeqCopyLibraryFlag, d);
}
