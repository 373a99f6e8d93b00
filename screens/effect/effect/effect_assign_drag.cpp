// The EFFECT ASSIGN page's drag copy: a rack's picture dropped on another rack's picture
// copies the effect (type, parameter words and title) there after the data-copy confirmation.
#include <cstdio>

#include "controls/base/skin_host.h"
#include "data/accessors/effect_tempo.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "screens/channel/copy/data_copy_popup.h"
#include "screens/effect/effect/effect_assign.h"
#include "screens/effect/effect/effect_type_names.h"

namespace {

constexpr int kAssignCopyPage = 8;           // the EFFECT function's tab of this page
constexpr int kAssignCannotCopyMessage = 68;
constexpr int kAssignKeepsBandsType = 29;    // MULTI BAND DYNA. keeps the band switches
constexpr int kAssignBandBitsKept = 0x8F;
constexpr int kAssignLibraryFlag = 0xFF;

}  // namespace

void CFEffectAssign::OnDragBegin(ui::UINT id, ui::Point point) {
  const CSystemData* sd = CSystemData::Instance();
  const int rack = static_cast<int>(id) - static_cast<int>(EFFECT_ASSIGN_PICTURE_ID);
  m_nDragSource = -1;
  if (!sd || rack < 0 || rack >= EFFECT_ASSIGN_RACKS) return;
  m_nDragSource = rack;
  // Type, words and title are read here, when the drag starts, and held until the popup is
  // answered. The copy therefore carries the effect as it was picked up, even if the source rack
  // changes in the meantime.
  m_nDragType = sd->GetSceneByte(EffectParamAddress(SC_EFFECT_TYPE, rack)) & EFFECT_TYPE_MASK;
  for (int i = 0; i < EFFECT_ASSIGN_WORDS; ++i)
    m_awDragWords[static_cast<size_t>(i)] = static_cast<uint16_t>(sd->GetSceneWord(EffectParamWordAddress(rack, i)));
  // The buffer is one byte longer than the title.
  sd->GetSceneStr(SC_EFFECT_TITLE + SC_EFFECT_TITLE_SIZE * rack, m_abyDragTitle.data(), EFFECT_ASSIGN_TITLE_SIZE);
  // A type past the table borrows the first type's picture for the drag image only; m_nDragType
  // keeps the value that was read.
  m_Drag.m_EffectGraph.SetType(m_nDragType < EFFECT_TYPE_COUNT ? m_nDragType : 0);
  m_Drag.ShowAt(point);
  m_Drag.Show(1);
}

void CFEffectAssign::OnDragMove(ui::Point point) {
  if (m_nDragSource >= 0) m_Drag.ShowAt(point);
}

void CFEffectAssign::OnDragDrop(ui::Point point) {
  // The image is hidden and the source cleared before any test, so each early return below still
  // ends the drag.
  m_Drag.Show(0);
  const int source = m_nDragSource;
  m_nDragSource = -1;
  CSystemData* sd = CSystemData::Instance();
  // While a confirmation is open a further drop is ignored, since only one copy can be pending.
  if (!sd || source < 0 || m_pPopup) return;
  if (sd->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_EFFECT, 0) != kAssignCopyPage) return;
  int destination = -1;
  for (int r = 0; r < EFFECT_ASSIGN_RACKS && destination < 0; ++r)
    if (Picture(r).HitTest(point)) destination = r;
  if (destination < 0 || destination == source) return;
  // The setup byte counts the racks that can run the HMX types. With a count of 2, a drop on rack
  // 0 or 1 passes and a drop on rack 2 ends in the message.
  if (m_nDragType >= EFFECT_FIRST_HMX_TYPE && destination >= sd->GetEngineSetupByte(ES_HMX_EFFECT_RACKS, -1)) {
    sd->ShowViewMessage(kAssignCannotCopyMessage);
    return;
  }
  char from[24];
  char to[24];
  // Racks count from 0 in the code and from 1 on screen, so source 0 reads "EFFECT 1".
  std::snprintf(from, sizeof from, "EFFECT %d", source + 1);
  std::snprintf(to, sizeof to, "EFFECT %d", destination + 1);
  auto popup = std::make_unique<CPDataCopy>(this, DATA_COPY_EFFECT, from, nullptr, to, nullptr);
  if (!popup->IsCreated()) return;
  // The copy is pending only once its confirmation is up, so a refused drop answers nothing.
  m_pPopup = std::move(popup);
  m_nPendingKind = EFFECT_ASSIGN_COPY_POPUP;
  m_nDragDestination = destination;
  m_pPopup->Run();
}

void CFEffectAssign::OnPopupResult(ui::WPARAM, ui::LPARAM result) {
  // Results are taken only while a copy is pending. The popup is released first, and just the
  // result 1 copies; any other answer drops the copy.
  if (m_nPendingKind != EFFECT_ASSIGN_COPY_POPUP) return;
  m_pPopup.reset();
  m_nPendingKind = EFFECT_ASSIGN_NO_POPUP;
  if (result == 1) ApplyEffectCopy();
}

void CFEffectAssign::ApplyEffectCopy() {
  CSystemData* sd = CSystemData::Instance();
  const int d = m_nDragDestination;
  if (!sd || d < 0 || d >= EFFECT_ASSIGN_RACKS) return;
  if (m_nDragType != kAssignKeepsBandsType) {
    const int flags = EffectParamAddress(SC_EFFECT_FLAGS, d);
    // Clears bits 4 to 6 and keeps bits 0 to 3 and 7: 0xF3 becomes 0x83.
    sd->SetSceneByte(flags, sd->GetSceneByte(flags) & kAssignBandBitsKept);
  }
  sd->SendEffectLibraryRecord(d, m_nDragType, m_awDragWords.data(), m_abyDragTitle.data());
  if (!sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0) && !sd->m_bOffline)
    sd->SendEffectLibraryOp(kAssignLibraryFlag, d, m_nDragType);
}
