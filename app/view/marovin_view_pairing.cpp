// The view's openers of the pairing, releasing and LR-MONO popups: a pair button anywhere asks
// the view, which opens at most one of them at a time and takes its result.
#include <memory>

#include "app/view/marovin_view.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "screens/processing/pairing/lr_mono_select.h"
#include "screens/processing/pairing/pairing_popups.h"

void CMarovinView::OnOpenPairPopup(ui::WPARAM wParam, int channel) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd || sd->DialogFlag != DLG_NONE || channel < 0) return;
  const int side = static_cast<int>(wParam & PAIRING_SIDE_MASK);
  bool paired = false;
  if (side != 0) {
    if (channel >= OUTPUT_STEREO_FIRST) return;
    // In surround mode MIX 17-24 are the surround buses, which do not pair.
    const bool surroundBus = channel >= SURROUND_FIRST_MIX && channel < SURROUND_FIRST_MIX + SURROUND_SENDS;
    if (surroundBus && sd->GetSceneByte(SC_SURROUND_MODE) != 0) return;
    paired = IsOutputChannelPaired(channel);
  } else {
    if (channel >= INPUT_MONO_CHANNELS) return;
    paired = IsInputChannelPaired(channel);
  }
  if (paired) {
    OpenPopup(DLG_PAIRING_RELEASE, PopupSlot::PairingRelease, std::make_unique<CPPairingRelease>(this, side, channel));
  } else {
    OpenPopup(DLG_PAIRING, PopupSlot::Pairing, std::make_unique<CPPairing>(this, static_cast<int>(wParam), channel));
  }
}

void CMarovinView::OnOpenLrMonoSelect(ui::WPARAM kind, int channel) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd || sd->DialogFlag != DLG_NONE || kind != 0 || channel < 0 || channel >= INPUT_CHANNELS) return;
  OpenPopup(DLG_LRMONO_SELECT, PopupSlot::LrMonoSelect, std::make_unique<CPLrMonoSelect>(this, channel));
}
