// Unit and card changes of the unit page: the unit type, card, unit library and name popups the
// page opens, and what it writes when each ends.
#include <cstring>
#include <mutex>
#include <vector>

#include "data/io/card_models.h"
#include "data/io/card_settings.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/io/unit_reconcile.h"
#include "data/store/system_data.h"
#include "screens/page/system_popups.h"
#include "screens/routing/system/unit_setup_page.h"
#include "sections/support/section_popups.h"

namespace {

constexpr int kNameEditMode = 9;
constexpr int kFirstFieldLength = 4;
constexpr int kUnitChanged = 1;        // another kind of unit, or none, was set
constexpr int kAnalogUnitAgain = 2;    // an analog unit set again over an analog unit

CSystemData* Store() { return CSystemData::Instance(); }
int Engine() {
  const CSystemData* sd = Store();
  return sd ? sd->GetSelectedEngine() : 0;
}

// Sends what the Unit image holds at `address`, copied under the image lock.
void SendUnitImage(CSystemData& sd, int address, int length) {
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  if (sd.GetUnitStr(address, bytes.data(), length)) sd.SetUnitStr(address, bytes.data(), length);
}

}  // namespace

// Each branch keeps its popup in a member of its own, and OnPopupResult later tells from the
// member that is set which popup has ended.
void CFUnitSetup::OpenPopup(ui::UINT id) {
  // One popup at a time: a second click while one is open opens nothing.
  if (m_pUnitSelect || m_pCardSelect || m_pUnitLibrary || m_pNameEditor) return;
  UnitSetupMemory& memory = UnitSetupState();
  const int u = memory.gnUnitSetupUnit[At(m_nSide)];
  if (id == UNIT_SETUP_UNIT_PICTURE_ID) {
    m_pUnitSelect = SystemPopupSlot::Get().OpenUnitSelect(this, m_nSide, u);
  } else if (id == UNIT_SETUP_LIBRARY_ID) {
    m_pUnitLibrary = SystemPopupSlot::Get().OpenUnitLibrary(this, UNIT_SETUP_LIBRARY_POPUP_ID, m_nSide == SIDE_OUTPUT);
  } else if (id >= UNIT_SETUP_CARD_SELECT_ID && id < UNIT_SETUP_CARD_SELECT_ID + UNIT_SETUP_SLOTS) {
    const int c = static_cast<int>(id - UNIT_SETUP_CARD_SELECT_ID);
    // The remembered slot counts from 1 and c from 0: the third card button gives c = 2 and a
    // remembered slot of 3. OnCardResult takes its slot from m_nCardSlot.
    memory.gnUnitSetupSlot[At(m_nSide)] = c + 1;
    m_nCardSlot = c;
    m_pCardSelect = SystemPopupSlot::Get().OpenCardSelect(this, m_nSide, u, c);
  } else if (id == UNIT_SETUP_NAME_ID) {
    const CSystemData* sd = Store();
    // The popup's first field stays empty; the second is the unit's name.
    static char firstField[UNIT_NAME_SIZE + 1];
    // The request holds pointers to both buffers, so they are static and outlast this call. Static
    // storage also keeps the previous name, which is why both are zeroed before each use.
    static char name[UNIT_NAME_SIZE + 1];
    std::memset(firstField, 0, sizeof firstField);
    std::memset(name, 0, sizeof name);
    if (sd) sd->GetUnitStr(UnitNameOffset(UnitSlot(u, m_nSide)), name, UNIT_NAME_SIZE);
    NameEditRequest request;
    request.mode = kNameEditMode;
    request.shortName = firstField;
    request.longName = name;
    request.shortLength = kFirstFieldLength;
    request.longLength = UNIT_NAME_SIZE;
    m_pNameEditor = SectionPopupSlot::Get().OpenNameEditor(this, request);
  }
}

// OpenPopup lets only one of these pointers be set at a time, so the order of the tests does not
// matter. Each handler runs before its reset because the popup must still exist while it works:
// OnNameResult reads the edited text out of m_pNameEditor.
void CFUnitSetup::OnPopupResult(int result) {
  if (m_pCardSelect) {
    OnCardResult(result);
    m_pCardSelect.reset();
  } else if (m_pUnitSelect) {
    OnUnitTypeResult(result);
    m_pUnitSelect.reset();
  } else if (m_pUnitLibrary) {
    if (result != 0) ShowUnit(UnitSetupState().gnUnitSetupUnit[At(m_nSide)], UnitSetupState().gnUnitSetupSlot[At(m_nSide)] - 1);
    m_pUnitLibrary.reset();
  } else if (m_pNameEditor) {
    OnNameResult(result);
    m_pNameEditor.reset();
  }
}

void CFUnitSetup::SetInputCard(int u, int c, int card) {
  const CSystemData* sd = Store();
  SetInputUnitCardType(u, c, card);
  // Offline, the slot's card info for the selected engine is written together with the configured
  // card.
  if (sd && sd->m_bOffline) SetInputSlotCardInfo(u, c, card, Engine());
}

void CFUnitSetup::OnCardResult(int result) {
  CSystemData* sd = Store();
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  const int c = m_nCardSlot;
  const int s = c + 1;
  // A result that names no card id changes nothing.
  if (result <= 0 || result > CARD_NONE + 1 || !sd) {
    ShowUnit(u, s - 1);
    return;
  }
  // The popup answers with the card id plus one, so that 0 can stand for no choice: 1 means card
  // 0, and CARD_NONE + 1, the highest result let through, means CARD_NONE.
  const int card = result - 1;
  const int engine = Engine();
  ResetCardPortNames(m_nSide, u, s - 1, card);
  // Read before the new card is written; afterwards old and new would be equal and the settings
  // below would not be reset.
  const int old = m_nSide ? GetOutputUnitCardType(u, c) : GetInputUnitCardType(u, c);
  if (m_nSide == SIDE_INPUT) SetInputCard(u, c, card);
  else SetOutputUnitCardType(u, c, card);
  FixPatchForUnit(engine, m_nSide, u, 0);
  if (m_nSide == SIDE_INPUT) {
    const int t = GetShownInputUnitType(u, nullptr);
    if (card != old && IsUnitType(t)) {
      std::unique_lock images(sd->m_csImages);
      uint8_t* record = sd->m_abyUnit;
      if (t < UNIT_RW3) {
        const int preset = (CardFlags(card) & CARD_FLAGS_GAIN_PRESET) != 0;
        ResetCardGroupSettings(u, s - 1, record, 1, preset);
        ClearGroupGlyphBits(u, s - 1, record);
        images.unlock();
        ClearCardFaderStart(u, s - 1);
      } else {
        // From UNIT_RW3 on the groups are handled in pairs, four pairs to a unit: slot index 6
        // gives k = 2 and so groups 4 and 5, as slot index 2 does.
        const int k = (s - 1) % 4;
        for (int g = 2 * k; g <= 2 * k + 1; ++g) {
          ResetCardGroupSettings(u, g, record, 1, 0);
          ClearGroupGlyphBits(u, g, record);
        }
        SetGroupBitLength(u, k, record);
        // The lock covers just the writes to the record; ClearCardFaderStart is called after it is
        // released, here and in the branch above.
        images.unlock();
        for (int g = 2 * k; g <= 2 * k + 1; ++g) ClearCardFaderStart(u, g);
      }
    }
    SendInputSettings(u, true);
  }
  ShowUnit(u, s - 1);
}

void CFUnitSetup::OnUnitTypeResult(int result) {
  CSystemData* sd = Store();
  if ((result != kUnitChanged && result != kAnalogUnitAgain) || !sd) return;
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  // An analog unit set over an analog one skips the patch and name steps; the settings further
  // down are reset for both results.
  if (result == kUnitChanged) {
    FixPatchForUnit(Engine(), m_nSide, u, 1);
    ResetUnitSlotNames(UnitSlot(u, m_nSide), 1);
  }
  if (m_nSide == SIDE_INPUT) {
    {
      std::unique_lock images(sd->m_csImages);
      uint8_t* record = sd->m_abyUnit;
      for (int c = 0; c < CARD_SLOTS_PER_UNIT; ++c) {
        const int card = record[UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * u + c];
        ResetCardGroupSettings(u, c, record, 1, (CardFlags(card) & CARD_FLAGS_GAIN_PRESET) != 0);
        ClearGroupGlyphBits(u, c, record);
      }
    }
    SendInputSettings(u, false);
  } else {
    {
      // The lock must end with this block: SendUnitImage takes its copy under the same image lock.
      std::unique_lock images(sd->m_csImages);
      ResetOutputDither(u, ALL_CARD_SLOTS, sd->m_abyUnit);
    }
    SendUnitImage(*sd, UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * u, UNIT_DITHER_SIZE);
  }
  ShowUnit(u, UnitSetupState().gnUnitSetupSlot[At(m_nSide)] - 1);
}

void CFUnitSetup::OnNameResult(int result) {
  CSystemData* sd = Store();
  if (result == 0 || !sd || !m_pNameEditor) return;
  char firstField[UNIT_NAME_SIZE + 1] = {};
  char name[UNIT_NAME_SIZE + 1] = {};
  // Both fields are read, but only the name is stored; three typed letters become those three and
  // five blanks in bytes 3 to 7.
  SectionPopupSlot::Get().ReadEditedNames(*m_pNameEditor, firstField, name);
  // The name field is 8 bytes: a shorter entry is padded with blanks.
  for (size_t i = std::strlen(name); i < UNIT_NAME_SIZE; ++i) name[i] = ' ';
  const int u = UnitSetupState().gnUnitSetupUnit[At(m_nSide)];
  sd->SetUnitStr(UnitNameOffset(UnitSlot(u, m_nSide)), name, UNIT_NAME_SIZE);
}
