// CPUserDefineKey: reading the record or fader-start entry into the working fields, and
// writing it back on OK under the port rules.
#include <algorithm>

#include "data/assign/assignment_record.h"
#include "data/assign/assignment_rules.h"
#include "data/store/system_data.h"
#include "screens/setup/user_keys/assignment_texts.h"
#include "screens/setup/user_keys/user_define_key_popup.h"
#include "screens/setup/user_keys/user_define_key_tables.h"

namespace {

constexpr int kHoursMax = 23;
constexpr int kMinutesMax = 59;
// Byte 4 of an MMC locate record packs two values: hours in the low five bits and the frame rate
// in the two above. Hours 10 with rate 2 is 10 + 2 * 32 = 74; loading takes 74 & 31 = 10 and (74
// >> 5) & 3 = 2.
constexpr int kFrameRateShift = 5;
constexpr int kHoursMask = 0x1F;
constexpr int kFrameRateMask = 0x03;

// The row a code loads into. Rows 17-20 name different items in the two lists: codes 13-15
// belong to the GPI IN list, codes 16-18 to the user-key list; a code of the other list, like
// a code past the tables, loads as NO ASSIGN.
int RowOfCode(int kind, const UserDefineKeyRecord& r) {
  // The numbers returned are list positions, which UserDefineKeyRowItem turns back into items.
  // Inserting or moving a row in those tables means changing this switch as well.
  const bool gpi = kind == USER_DEFINE_KEY_KIND_GPI;
  switch (r.code()) {
    case UKF_MMC_TRANSPORT: return 10;
    case UKF_MMC_LOCATE: return 11;
    case UKF_GPI_TRANSPORT: return 14;
    case UKF_REMOTE_TRANSPORT: return 12;
    case UKF_REMOTE_LOCATE: return 13;
    case UKF_GPI_OUT_CONTROL: return 15;
    case UKF_SCENE_INC_DEC: return 1;
    case UKF_TAP_TEMPO: return 16;
    case UKF_MONITOR_SOURCE: return 2;
    case UKF_SWITCH: {
      const int sub = r.b[REC_VALUE];
      // The first switches have a row apiece from row 5 on. From SWITCH_FLIP_MODULE on, two
      // neighbouring values share a row and differ in the radio: an offset of 0 or 1 gives row 8,
      // and 2 or 3 gives row 9.
      if (sub <= SWITCH_NAME_MODE) return 5 + sub;
      return sub <= SWITCH_LAST ? 8 + (sub - SWITCH_FLIP_MODULE) / 2 : 0;
    }
    case UKF_PAGE_SELECT: return 3;
    case UKF_BOOKMARK: return 4;
    // One code serves two GPI rows, told apart by the parameter: 0 is row 17 and 1 is row 20, the
    // value StoreAssignment writes for ITEM_ENGINE_B_SELECT. Any other parameter loads as row 0.
    case UKF_TB_ENGINE_B: return !gpi ? 0 : r.b[REC_PARAM] == 0 ? 17 : r.b[REC_PARAM] == 1 ? 20 : 0;
    case UKF_USER_LED: return gpi ? 18 : 0;
    case UKF_INPUT_DCA_ON: return gpi ? 19 : 0;
    case UKF_GEQ_SELECT: return gpi ? 0 : 18;
    case UKF_TC_EVENT: return gpi ? 0 : 19;
    case UKF_TALKBACK_DIRECT: return gpi ? 0 : 17;
    default: return 0;
  }
}

// Turns a stored transport byte into a button index. An unknown byte gives UDK_NONE, so no button
// lights and OK stays disabled until the user picks one.
int IndexOf(const std::array<uint8_t, 4>& bytes, int value) {
  const auto at = std::find(bytes.begin(), bytes.end(), value);
  return at == bytes.end() ? UDK_NONE : static_cast<int>(at - bytes.begin());
}

// A value past its knob is dropped.
uint16_t Within(int value, ValueKind kind) {
  // Dropped means 0, not the maximum, unlike the limit in ShowValueKnobs. Callers must not pass a
  // negative value: it would pass the test and wrap to a large number.
  return static_cast<uint16_t>(value <= KnobValueOf(kind).max ? value : 0);
}

}  // namespace

// Must pick the same table as Validate, since the record is read and written through this one
// while m_nRecordAddress comes from the other. Fader-start entries are not in these tables and do
// not use it.
int CPUserDefineKey::RecordTable() const {
  if (m_nKind == USER_DEFINE_KEY_KIND_KEY) return ASSIGN_TABLE_USER_KEYS;
  return m_nPlace ? ASSIGN_TABLE_ENGINE_GPI : ASSIGN_TABLE_CONSOLE_GPI;
}

// Decodes the record into the working fields and sets the row and item from its code. It runs on
// opening and again when the user returns to the loaded row, so it starts from cleared fields.
void CPUserDefineKey::LoadAssignment() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  ResetWorkingFields();
  const UserDefineKeyRecord r = ReadAssignRecord(*sd, RecordTable(), m_nIndex);
  const uint8_t* b = r.b.data();
  m_nRow = RowOfCode(m_nKind, r);
  m_nItem = UserDefineKeyRowItem(m_nKind, m_nRow);
  // A unit byte beyond the engine falls back to 0, the first radio.
  const uint8_t unit = b[REC_UNIT] <= ASSIGN_UNIT_ENGINE ? b[REC_UNIT] : 0;
  auto timeFrom = [&](int hours) {
    // Hours, minutes and seconds are limited here. The frame byte is taken as it is, because its
    // limit depends on the rate or format; ApplyFrameLimit brings it into range when the time code
    // is shown.
    m_abyTime = {static_cast<uint8_t>(std::min(hours, kHoursMax)), std::min<uint8_t>(b[5], kMinutesMax),
                 std::min<uint8_t>(b[6], kMinutesMax), b[7]};
  };
  auto slotsFrom = [&](SourceSet set) {
    for (int n = 0; n < SELECTION_SLOT_COUNT; ++n) {
      const int id = b[REC_SELECTION_SLOTS + n];
      // The search covers the slots already accepted, so the first of two equal ids wins. Accepted
      // ids keep their slot number: 5, 5, 255, 9 loads as 5, 255, 255, 9 with a count of 2,
      // provided the set holds both.
      const bool repeated = std::find(m_abySource.begin(), m_abySource.begin() + n, id) != m_abySource.begin() + n;
      if (id == UDK_NONE || repeated || !SourceInSet(set, id)) continue;
      m_abySource[static_cast<size_t>(n)] = static_cast<uint8_t>(id);
      ++m_nMoniAsgnCount;
    }
  };
  // Row 0 also stands for codes that RowOfCode refused. Switching on the raw code there would fill
  // fields from a record whose row is not shown.
  switch (m_nRow == 0 ? UKF_NO_ASSIGN : r.code()) {
    case UKF_MMC_TRANSPORT:
      m_byGroup = unit;
      m_wValue0 = Within(b[3], VALUE_MMC_ID);
      m_byTransport = static_cast<uint8_t>(IndexOf(MmcTransportBytes, b[4]));
      break;
    case UKF_MMC_LOCATE:
      m_byGroup = unit;
      m_wValue0 = Within(b[3], VALUE_MMC_ID);
      timeFrom(b[4] & kHoursMask);
      m_wValue1 = static_cast<uint16_t>((b[4] >> kFrameRateShift) & kFrameRateMask);
      break;
    case UKF_GPI_TRANSPORT:
    case UKF_GPI_OUT_CONTROL:
      // A port outside the unit's eight is dropped.
      if (b[REC_UNIT] <= ASSIGN_UNIT_ENGINE && b[3] < GPI_OUT_PORTS) {
        m_byGroup = b[REC_UNIT];
        m_wValue0 = b[3];
      }
      // Both codes share the unit and port bytes, but a GPI OUT control has no transport, so byte
      // 4 is read for the other one alone.
      if (r.code() == UKF_GPI_TRANSPORT) m_byTransport = static_cast<uint8_t>(IndexOf(GpiTransportBytes, b[4]));
      break;
    case UKF_REMOTE_TRANSPORT:
      m_byGroup = unit;
      m_byTransport = static_cast<uint8_t>(IndexOf(GpiTransportBytes, b[4]));
      // The record holds no format; it is read from the setup of the unit, so the knob shows the
      // unit's current setting even if that changed after the record was written.
      m_wValue0 = static_cast<uint16_t>(UnitFormat(unit));
      break;
    case UKF_REMOTE_LOCATE:
      m_byGroup = unit;
      m_wValue1 = Within(b[3], VALUE_TRACK);
      // Here byte 4 is hours alone, with no frame rate packed in, so it is not masked as for the
      // MMC locate.
      timeFrom(b[4]);
      m_wValue0 = static_cast<uint16_t>(UnitFormat(unit));
      break;
    case UKF_SCENE_INC_DEC: m_byGroup = b[4] ? 1 : 0; break;
    case UKF_TAP_TEMPO: m_wValue0 = Within(b[4], VALUE_EFFECT); break;
    case UKF_MONITOR_SOURCE:
      m_byGroup = b[3] ? 1 : 0;
      slotsFrom(SOURCES_MONITOR);
      break;
    case UKF_SWITCH: {
      const int sub = b[REC_VALUE];
      // The early switches keep their radio in the unit byte. The paired ones have it in the value
      // itself: an offset of 3 gives row 9 and group 3 % 2 = 1.
      m_byGroup = static_cast<uint8_t>(sub <= SWITCH_NAME_MODE ? (b[REC_UNIT] ? 1 : 0) : (sub - SWITCH_FLIP_MODULE) % 2);
      break;
    }
    case UKF_PAGE_SELECT: m_byGroup = b[4] <= 2 ? b[4] : 0; break;
    case UKF_TB_ENGINE_B:
      // Row 20 shares this code but has no group to load.
      if (m_nRow == 17) m_byGroup = b[REC_UNIT] ? 1 : 0;
      break;
    case UKF_USER_LED: m_wValue0 = Within(b[3], VALUE_LED); break;
    case UKF_INPUT_DCA_ON:
      // One byte covers both ranges, with the DCAs after the 112 channels: 115 loads as group 1
      // and value 115 - 112 = 3. The group is taken from this byte and not from the unit byte.
      if (b[3] >= INPUT_CHANNELS) {
        m_byGroup = 1;
        m_wValue0 = Within(b[3] - INPUT_CHANNELS, VALUE_DCA);
      } else {
        m_wValue0 = b[3];
      }
      break;
    case UKF_GEQ_SELECT: m_wValue0 = Within(b[4], VALUE_GEQ); break;
    case UKF_TC_EVENT: {
      m_byEventFunction = b[4] < UDK_EVENT_FUNCTIONS ? b[4] : 0;
      // The event number spans two bytes, high byte first: 1 and 44 give 256 + 44 = 300.
      m_wValue0 = Within(b[6] << 8 | b[7], VALUE_EVENT);
      break;
    }
    case UKF_TALKBACK_DIRECT: slotsFrom(SOURCES_TALKBACK); break;
    default: break;
  }
}

void CPUserDefineKey::LoadFaderStart() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  ResetWorkingFields();
  // Validate left an even byte offset in the address, so dividing by the entry size gives the
  // entry: offset 6 is entry 3.
  const FaderStartEntry e = ReadFaderStartEntry(*sd, (m_nRecordAddress - ES_FADER_START_RECORDS) / FADER_START_ENTRY_SIZE);
  m_nRow = e.kind() <= FADER_START_KIND_LAST ? e.kind() : FADER_START_NONE;
  // Row, item and entry kind are the same number for a fader start, so no table is needed here.
  m_nItem = m_nRow;
  const uint8_t unit = static_cast<uint8_t>(e.unit() <= FADER_UNIT_ENGINE ? e.unit() : 0);
  switch (m_nRow) {
    case FADER_START_GPI:
      m_byGroup = unit;
      m_wValue0 = static_cast<uint16_t>(e.startPort());
      m_wValue1 = static_cast<uint16_t>(e.endPort());
      break;
    case FADER_START_MMC:
      m_byGroup = unit;
      m_wValue0 = static_cast<uint16_t>(e.mmcId());
      break;
    case FADER_START_RS422:
      m_byGroup = unit;
      // As with the remote rows, the format comes from the unit's setup. The entry records just
      // the unit, with the two consoles sharing the console setting.
      m_wValue0 = static_cast<uint16_t>(UnitFormat(unit == FADER_UNIT_ENGINE ? ASSIGN_UNIT_ENGINE : ASSIGN_UNIT_CONSOLE));
      break;
    default: break;
  }
}

// Writes the working format as the unit's RS422 format, after telling whether that takes the
// port from another user.
void CPUserDefineKey::StoreRs422Format(int unit, int source) {
  // Callers have already checked that system data exists, so it is used here without a test. The
  // check has to come before the write, while the setup still holds the old format.
  CSystemData* sd = CSystemData::Instance();
  CheckRs422SetupChange(*sd, source, unit, m_wValue0, m_nRecordAddress);
  if (unit == ASSIGN_UNIT_CONSOLE) {
    sd->SetConsoleSetupByte(CS_REMOTE_TYPE, m_wValue0, 0);
  } else {
    sd->SetEngineSetupByte(ES_REMOTE_TYPE, m_wValue0, -1);
  }
}

// Builds a fresh record from the working fields, layout for layout the reverse of LoadAssignment,
// so a change to one needs the same change in the other. Bytes a case does not set keep their
// initial value.
void CPUserDefineKey::StoreAssignment() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  UserDefineKeyRecord r;
  uint8_t* b = r.b.data();
  const uint8_t group = m_byGroup;
  // Just the low byte of the first value. The event number needs more than a byte and is taken
  // from m_wValue0 instead.
  const uint8_t value0 = static_cast<uint8_t>(m_wValue0);
  auto code = [&](int c) { b[REC_CODE] = static_cast<uint8_t>(c); };
  auto time = [&] { std::copy(m_abyTime.begin(), m_abyTime.end(), b + 4); };
  auto transport = [&](const std::array<uint8_t, 4>& bytes) {
    return m_byTransport < bytes.size() ? bytes[m_byTransport] : uint8_t{0};
  };
  switch (m_nItem) {
    case ITEM_NO_ASSIGN: break;
    case ITEM_SCENE_INC_DEC: code(UKF_SCENE_INC_DEC); b[4] = group; break;
    case ITEM_MONITOR_SOURCE:
      code(UKF_MONITOR_SOURCE);
      b[3] = group;
      // The slots are copied with their gaps, and 255 marks an unused slot in the record too.
      std::copy(m_abySource.begin(), m_abySource.end(), b + REC_SELECTION_SLOTS);
      break;
    case ITEM_PAGE_SELECT: code(UKF_PAGE_SELECT); b[4] = group; break;
    case ITEM_BOOKMARK: code(UKF_BOOKMARK); b[3] = b[4] = UDK_NONE; break;
    case ITEM_MANUAL_FADE:
    case ITEM_MUTE_DIRECT_RECALL:
    case ITEM_NAME_MODE:
      code(UKF_SWITCH);
      b[REC_UNIT] = group;
      // This relies on the three items having consecutive numbers in the order of the switch
      // values; the unit byte carries the radio.
      b[4] = static_cast<uint8_t>(m_nItem - ITEM_MANUAL_FADE);
      break;
    case ITEM_PANEL_FLIP: code(UKF_SWITCH); b[4] = static_cast<uint8_t>(group + SWITCH_FLIP_MODULE); break;
    case ITEM_TRACKING_RECALL: code(UKF_SWITCH); b[4] = static_cast<uint8_t>(group + SWITCH_TRACKING_ENABLE); break;
    case ITEM_MMC_TRANSPORT:
      code(UKF_MMC_TRANSPORT);
      b[REC_UNIT] = group;
      b[3] = value0;
      b[4] = transport(MmcTransportBytes);
      break;
    case ITEM_MMC_LOCATE:
      code(UKF_MMC_LOCATE);
      b[REC_UNIT] = group;
      b[3] = value0;
      time();
      // Byte 4 is written after time(), which has just put the plain hours there; the other way
      // round the rate would be lost. Hours are at most 23 and stay clear of the rate bits: 10
      // with rate 1 gives 42.
      b[4] = static_cast<uint8_t>(m_abyTime[TIME_CODE_HOURS] | m_wValue1 << kFrameRateShift);
      break;
    case ITEM_REMOTE_TRANSPORT:
      code(UKF_REMOTE_TRANSPORT);
      b[REC_UNIT] = group;
      b[4] = transport(GpiTransportBytes);
      StoreRs422Format(group, m_nKind);
      break;
    case ITEM_REMOTE_LOCATE:
      code(UKF_REMOTE_LOCATE);
      b[REC_UNIT] = group;
      time();
      // The track is stored just when the format is not 0; otherwise byte 3 keeps its initial
      // value.
      if (m_wValue0 != 0) b[3] = static_cast<uint8_t>(m_wValue1);
      StoreRs422Format(group, m_nKind);
      break;
    case ITEM_GPI_TRANSPORT:
      code(UKF_GPI_TRANSPORT);
      b[REC_UNIT] = group;
      b[3] = value0;
      b[4] = transport(GpiTransportBytes);
      // Uniqueness is enforced before this record is written, so the new assignment is not yet in
      // the store at that point. A single port is passed, with -1 where a fader start gives its
      // second port.
      EnforceUniqueAssignments(*sd, UKF_GPI_TRANSPORT, m_nKind, group, value0, -1);
      break;
    case ITEM_GPI_OUT_CONTROL:
      code(UKF_GPI_OUT_CONTROL);
      b[REC_UNIT] = group;
      b[3] = value0;
      EnforceUniqueAssignments(*sd, UKF_GPI_OUT_CONTROL, m_nKind, group, value0, -1);
      break;
    case ITEM_TAP_TEMPO: code(UKF_TAP_TEMPO); b[4] = value0; break;
    case ITEM_TB_ON: code(UKF_TB_ENGINE_B); b[REC_UNIT] = group; break;
    case ITEM_TALKBACK_DIRECT:
      code(UKF_TALKBACK_DIRECT);
      std::copy(m_abySource.begin(), m_abySource.end(), b + REC_SELECTION_SLOTS);
      break;
    case ITEM_USER_LED: code(UKF_USER_LED); b[3] = value0; break;
    case ITEM_INPUT_DCA_ON:
      code(UKF_INPUT_DCA_ON);
      b[REC_UNIT] = group;
      // DCA numbers are placed after the channels, so value 3 in group 1 is stored as 3 + 112 =
      // 115, which LoadAssignment splits again.
      b[3] = static_cast<uint8_t>(value0 + (group == 1 ? INPUT_CHANNELS : 0));
      break;
    case ITEM_ENGINE_B_SELECT: code(UKF_TB_ENGINE_B); b[3] = 1; break;
    case ITEM_GEQ_SELECT: code(UKF_GEQ_SELECT); b[4] = value0; break;
    case ITEM_TC_EVENT:
      code(UKF_TC_EVENT);
      b[4] = m_byEventFunction;
      b[6] = static_cast<uint8_t>(m_wValue0 >> 8);
      b[7] = static_cast<uint8_t>(m_wValue0);
      break;
    default: break;
  }
  // Byte 1 belongs to the GPI OUT tally of the same port: a rewrite keeps it.
  b[REC_TALLY] = ReadAssignRecord(*sd, RecordTable(), m_nIndex).b[REC_TALLY];
  // The tally byte was read after the switch, so a change the calls there may make to it is
  // carried over and not replaced by an older value.
  WriteAssignRecord(*sd, RecordTable(), m_nIndex, r);
}

void CPUserDefineKey::StoreFaderStart() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // A port takes three bits in the entry, so both are cut to 0-7 before they are packed.
  const int start = m_wValue0 & 0x07;
  const int end = m_wValue1 & 0x07;
  FaderStartEntry e;
  switch (m_nItem) {
    case FADER_START_GPI:
      // The start port fills the low three bits and the end port the next three: start 2 and end 5
      // give 2 + 5 * 8 = 42.
      e = MakeFaderStartEntry(FADER_START_GPI, m_byGroup, start | end << 3);
      // A unit of the other console of a dual system claims none of this console's ports.
      if (m_byGroup == FADER_UNIT_ENGINE) {
        EnforceUniqueAssignments(*sd, 0, ASSIGN_SOURCE_FADER_START, ASSIGN_UNIT_ENGINE, start, end);
      } else if (m_byGroup == ConsoleNumber(*sd)) {
        // The engine is claimed by its own constant, but a console group is compared with
        // ConsoleNumber first, because groups 0 and 1 name the two consoles and
        // ASSIGN_UNIT_CONSOLE means this one.
        EnforceUniqueAssignments(*sd, 0, ASSIGN_SOURCE_FADER_START, ASSIGN_UNIT_CONSOLE, start, end);
      }
      break;
    case FADER_START_MMC: e = MakeFaderStartEntry(FADER_START_MMC, m_byGroup, m_wValue0 & 0x7F); break;
    case FADER_START_RS422:
      // The entry's value is 0 because the format goes into the unit's setup through
      // StoreRs422Format.
      e = MakeFaderStartEntry(FADER_START_RS422, m_byGroup, 0);
      StoreRs422Format(m_byGroup == FADER_UNIT_ENGINE ? ASSIGN_UNIT_ENGINE : ASSIGN_UNIT_CONSOLE,
                       ASSIGN_SOURCE_FADER_START);
      break;
    default: break;
  }
  // The two bytes replace the entry shared by a pair of channels or ports. With no function
  // chosen, the entry written is the default-constructed one.
  const uint8_t bytes[FADER_START_ENTRY_SIZE] = {e.b0, e.b1};
  sd->SetEngineSetupStr(m_nRecordAddress, bytes, FADER_START_ENTRY_SIZE, -1);
}
