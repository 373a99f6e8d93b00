// The SYSTEM CONNECTION diagram drawn from the data: link lamps and lines, console frames,
// engine blocks and unit pictures.
#include <array>

#include "data/io/unit_model.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "screens/routing/system/system_connection_page.h"
#include "screens/routing/system/system_connection_state.h"
#include "screens/routing/system/system_diagram_map.h"

namespace {

// The engine pictures of A and B: no channel count, 48 channels, 96 channels.
constexpr std::array<int, 2> kEnginePlain = {531, 530};
constexpr std::array<int, 2> kEngine48 = {708, 707};
constexpr std::array<int, 2> kEngine96 = {706, 705};
constexpr ui::COLORREF kGreyed = ui::RGB(160, 160, 160);

// The unit picture sets by unit code 0-8.
constexpr std::array<int, UNIT_TYPE_COUNT> kPlainSet = {544, 544, 544, 539, 539, 542, 538, 541, 543};
// Several codes share a picture: in this table codes 0 to 2 give 570 and codes 3 and 4 give 566.
// The plain and yellow tables group the codes in the same way.
constexpr std::array<int, UNIT_TYPE_COUNT> kRedSet = {570, 570, 570, 566, 566, 568, 565, 567, 571};
constexpr std::array<int, UNIT_TYPE_COUNT> kYellowSet = {572, 572, 572, 573, 573, 575, 577, 574, 576};

// Presence of a unit in a slot.
constexpr int PRESENCE_REAL = 1;
constexpr int PRESENCE_VIRTUAL = 2;
constexpr int PRESENCE_ILLEGAL = 3;

// The console lamps console 2 shows: its cyan link to console 1 and its orange ENGINE A.
constexpr std::array<bool, CONSOLE_LAMPS> kConsoleTwoLamps = {false, false, true, true, false, false};

// Console Status 1 byte 71 bit 3 gates console 2 as a whole.
constexpr int kConsoleOne = 0;

}  // namespace

int UnitPicture(UnitPictureSet set, int code) {
  // The check keeps the code inside the tables; any code that is not a unit type gives the blank
  // picture instead of an index past the end.
  if (!IsUnitType(code)) return UNIT_PICTURE_BLANK;
  const auto& table = set == UnitPictureSet::Plain ? kPlainSet : set == UnitPictureSet::Red ? kRedSet : kYellowSet;
  return table[static_cast<size_t>(code)];
}

int UnitPictureOf(int presence, int state, int type) {
  // A real unit is drawn from its reported state, so state 3 gives plain picture 539. A virtual
  // one is drawn from the assigned type and falls back to the state if no type is set. An illegal
  // one is red by its state, or yellow by its type when no unit is reported.
  if (presence == PRESENCE_REAL) return UnitPicture(UnitPictureSet::Plain, state);
  if (presence == PRESENCE_VIRTUAL) return UnitPicture(UnitPictureSet::Yellow, type == UNIT_TYPE_NONE ? state : type);
  if (presence == PRESENCE_ILLEGAL)
    return state != UNIT_TYPE_NONE ? UnitPicture(UnitPictureSet::Red, state) : UnitPicture(UnitPictureSet::Yellow, type);
  return UNIT_PICTURE_BLANK;
}

DiagramState ReadDiagramState(const CSystemData& sd) {
  DiagramState s;
  s.offline = sd.m_bOffline != 0;
  // Both link flags need the online state, and they compare one id with two values, so at most one
  // of them is true. Offline, both are false.
  s.engineLink = !s.offline && sd.m_byOwnId == LINK_ID_PC_ENGINE;
  s.consoleLink = !s.offline && sd.m_byOwnId == LINK_ID_PC_CONSOLE;
  s.virtualCmu = sd.IsVirtualCmuActive();
  s.dual = sd.GetCommonSetupBit(CM_SYSTEM, CM_SYSTEM_DUAL_CONSOLE_BIT) != 0;
  s.mode = GetLineSelMode();
  s.selected = sd.GetSelectedEngine();
  // This is set before linkDown, because it selects which console's status byte is read there. Any
  // nonzero console number counts as the second console.
  s.pcConsole = sd.GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0 ? 1 : 0;
  s.linkDown = static_cast<uint8_t>(sd.GetConsoleStatusByte(CST_LINK_DOWN, s.pcConsole));
  s.otherConsoleDown = sd.GetConsoleStatusBit(CST_LINK_DOWN, LINK_DOWN_OTHER_CONSOLE_BIT, kConsoleOne) != 0;
  return s;
}

// Console Setup 0 belongs to the console this program works with and 1 to the other. With console
// number 1, console index 1 maps to setup 0 and index 0 to setup 1.
int SetupOfConsole(const CSystemData& sd, int c) { return sd.GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) == c ? 0 : 1; }

namespace {

// Whether link i (0 engine A, 1 engine B, 2 the other console) of console c is usable.
bool LinkUsable(const DiagramState& s, int c, int i, bool orange) {
  // Engine links test the link-down bit with their own index, except the orange links of console
  // 2, which depend on the link between the consoles. So orange link 0 of console 2 tests the
  // other-console bit, while its cyan link 0 tests bit 0.
  const bool failureBitIsOwn = i < 2 && (!orange || c == 0);
  const int bit = failureBitIsOwn ? i : LINK_DOWN_OTHER_CONSOLE_BIT;
  if (s.linkDown & (1u << bit)) return false;
  if (s.virtualCmu) return false;
  // Everything on console 2, and the link between the consoles, also needs dual mode and console
  // 1's status bit to be clear.
  if ((c == 1 || i == 2) && (!s.dual || s.otherConsoleDown)) return false;
  return true;
}

}  // namespace

void CFSystemConnection::RedrawLinks() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const DiagramState s = ReadDiagramState(*sd);
  for (int c = 0; c < CONNECTION_CONSOLES; ++c) {
    // Line choices come from the setup of the console being drawn, not from that of the local
    // console.
    const int setup = SetupOfConsole(*sd, c);
    const int cyanLines = sd->GetConsoleSetupByte(CS_CYAN_LINE, setup);
    const int orangeLines = sd->GetConsoleSetupByte(CS_ORANGE_LINES, setup);
    for (int colour = 0; colour < 2; ++colour) {
      const bool orange = colour == 1;
      for (int i = 0; i < 3; ++i) {
        // The cross and the hidden line are the starting values, so a link that is offline,
        // outside the current mode or unusable needs no further handling.
        int lamp = LAMP_CROSS;
        bool line = false;
        const int part = (orange ? DIAGRAM_ORANGE_LINK_0 : DIAGRAM_CYAN_LINK_0) + i;
        if (!s.offline && DiagramHas(s.mode, part) && LinkUsable(s, c, i, orange)) {
          if (!orange) {
            // Each link has one bit in the cyan byte: a value of 2 gives link 1 LAMP_TWO, and
            // links 0 and 2 LAMP_ONE.
            lamp = (cyanLines >> i) & 1 ? LAMP_TWO : LAMP_ONE;
            line = true;
          } else {
            const int field = OrangeField(orangeLines, i);
            // An orange link may have no line chosen: field values other than 1 and 2 leave the
            // cross and draw no connector.
            line = field == 1 || field == 2;
            lamp = field == 1 ? LAMP_ONE : field == 2 ? LAMP_TWO : LAMP_CROSS;
          }
        }
        if (i < 2 && s.HidesEngine(i)) line = false;
        // Lamps 0 to 2 are cyan and 3 to 5 orange, so orange link 1 is lamp 4. Connectors use the
        // same numbering but are drawn for console 1 alone.
        ConsoleLamp(c, 3 * colour + i).SetBitmap(lamp);
        if (c == 0) Line(3 * colour + i).Show(line);
      }
    }
  }
  const int consoleOneLines = sd->GetConsoleSetupByte(CS_ORANGE_LINES, SetupOfConsole(*sd, 0));
  for (int e = 0; e < CONNECTION_ENGINES; ++e) {
    // Over a console link the engine's own link-down bit decides; otherwise the engine counts as
    // reachable unless the virtual CMU is active.
    const bool reachable = s.consoleLink ? (s.linkDown & (1u << e)) == 0 : !s.virtualCmu;
    const int link = sd->GetEngineSetupByte(ES_CONSOLE_LINK, e);
    const int cascade = sd->GetEngineSetupByte(ES_CASCADE_LINK, e);
    std::array<int, ENGINE_LAMPS> lamp;
    lamp.fill(LAMP_CROSS);
    std::array<bool, ENGINE_LAMPS> shown;
    // Offline, the whole set of engine lamps is shown as crosses; online, each lamp appears only
    // if the mode contains its part of the diagram.
    shown.fill(s.offline);
    if (!s.offline) {
      if (DiagramHas(s.mode, DIAGRAM_CYAN_LINK_0 + e)) {
        shown[0] = true;
        if (reachable) lamp[0] = link & 1 ? LAMP_TWO : LAMP_ONE;
      }
      if (DiagramHas(s.mode, DIAGRAM_ORANGE_LINK_0 + e)) {
        shown[1] = true;
        const int field = cascade & 3;
        // The orange lamp needs a line chosen at both ends: console 1's field must be nonzero and
        // the engine's own field 1 or 2. The cascade byte packs several values: 6 gives field 2
        // here, and its bit 2 also lights lamp 2 below.
        if (reachable && OrangeField(consoleOneLines, e) != 0) lamp[1] = field == 1 ? LAMP_ONE : field == 2 ? LAMP_TWO : LAMP_CROSS;
      }
      if (DiagramHas(s.mode, DIAGRAM_ENGINE_A + e)) {
        // Bit 1 of the console link byte chooses green or dim for both cascade lamps, while bits 2
        // and 3 of the cascade byte decide whether each is OK or a cross.
        const int ok = link & 2 ? LAMP_GREEN_OK : LAMP_DIM_OK;
        shown[2] = shown[3] = true;
        lamp[2] = cascade & 4 ? ok : LAMP_CROSS;
        lamp[3] = cascade & 8 ? ok : LAMP_CROSS;
      }
    }
    for (int k = 0; k < ENGINE_LAMPS; ++k) {
      EngineLamp(e, k).SetBitmap(lamp[At(k)]);
      EngineLamp(e, k).Show(shown[At(k)] && !s.HidesEngine(e));
    }
  }
}

void CFSystemConnection::RedrawConsoleFrame(int c) {
  const bool present = DiagramHas(GetLineSelMode(), DIAGRAM_CONSOLE_1 + c);
  ConsolePicture(c).Show(present);
  // Visibility of the console lamps is decided here and their bitmaps in RedrawLinks, so a change
  // of mode needs both.
  for (int j = 0; j < CONSOLE_LAMPS; ++j) ConsoleLamp(c, j).Show(present && (c == 0 || kConsoleTwoLamps[At(j)]));
}

void CFSystemConnection::RedrawEngineBlock(int e) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const DiagramState s = ReadDiagramState(*sd);
  CCLabel& picture = EnginePicture(e);
  if (!DiagramHas(s.mode, DIAGRAM_ENGINE_A + e)) {
    picture.Show(false);
    UniqueCaption(e).Show(false);
    UniqueValue(e).Show(false);
    UniqueButton(e).Show(false);
    m_lblMonitorCaption[At(e)].Show(false);
    MonitorButton(e).Show(false);
  } else {
    picture.Show(true);
    UniqueCaption(e).Show(!s.offline);
    UniqueValue(e).Show(!s.offline);
    // The attached console is read from the selected engine, not from e, so one attached console
    // hides the unique number buttons of both blocks.
    const bool consoleAttached = sd->GetEngineStatusWord(EST_CONSOLE_ATTACHED, s.selected) != 0;
    UniqueButton(e).Show(!s.offline && !s.consoleLink && !consoleAttached);
    int bitmap = kEngine48[At(e)];
    // A lost link outranks the channel count: engine index 1 with its bit set shows 530 even if
    // its 96 channel bit is on.
    if (s.linkDown & (1u << e)) {
      bitmap = kEnginePlain[At(e)];
    } else if (sd->GetConsoleSetupBit(CS_ENGINE_CHANNELS, e, 0)) {
      bitmap = kEngine96[At(e)];
    }
    picture.SetBitmap(bitmap);
    m_lblMonitorCaption[At(e)].Show(true);
    MonitorButton(e).Show(true);
  }
  // Hiding comes last because it must override whatever the branches above have shown.
  const bool greyed = s.HidesEngine(e);
  picture.SetTransparentBitmap(greyed);
  if (greyed) {
    UniqueCaption(e).Show(false);
    UniqueValue(e).Show(false);
    UniqueButton(e).Show(false);
    m_lblMonitorCaption[At(e)].Show(false);
    MonitorButton(e).Show(false);
  }
}

void CFSystemConnection::RedrawUnitPicture(int e, bool output, int n) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const DiagramState s = ReadDiagramState(*sd);
  CCLabel& number = UnitNumber(e, output, n);
  CCLabel& picture = UnitPictureLabel(e, output, n);
  if (!DiagramHas(s.mode, DIAGRAM_ENGINE_A + e)) {
    number.Show(false);
    picture.Show(false);
    return;
  }
  const int side = output ? 1 : 0;
  // Slot states are numbered with the inputs first, so output n is slot n + INPUT_UNIT_SLOTS. The
  // presence call takes n and the side separately instead.
  const int state = GetUnitSlotState(output ? n + INPUT_UNIT_SLOTS : n, e);
  const int type = output ? GetOutputUnitType(n) : GetInputUnitType(n);
  const int presence = GetUnitSlotPresence(n, e, side);
  const int bitmap = UnitPictureOf(presence, state, type);
  if (!picture.IsWindowVisible()) {
    number.Show(true);
    picture.Show(true);
  }
  picture.SetBitmap(bitmap);
  // Greying applies when bit 0 of the system byte, the mirror mode bit, is set, the unit is not
  // virtual and the slot link result is anything but 1.
  const bool greyed = sd->GetCommonSetupBit(CM_SYSTEM, 0) && presence != PRESENCE_VIRTUAL && SlotLinkAgrees(n, e, side, 0) != 1;
  if (greyed) picture.SetBitmapBackColour(kGreyed);
  picture.SetTransparentBitmap(greyed);
  if (s.HidesEngine(e)) {
    number.Show(false);
    picture.Show(false);
  }
}

void CFSystemConnection::RedrawAll() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  RedrawLinksAndFrames();
  for (int e = 0; e < CONNECTION_ENGINES; ++e) RedrawEngineBlock(e);
  const DiagramState s = ReadDiagramState(*sd);
  for (int e = 0; e < CONNECTION_ENGINES; ++e) {
    // The unit captions are updated only in this method, so a change of mode or of hidden engines
    // needs a full redraw, not just the engine blocks.
    const bool present = DiagramHas(s.mode, DIAGRAM_ENGINE_A + e) && !s.HidesEngine(e);
    UnitCaption(e, false).Show(present);
    UnitCaption(e, true).Show(present);
    for (int n = 0; n < INPUT_UNIT_SLOTS; ++n) RedrawUnitPicture(e, false, n);
    for (int n = 0; n < OUTPUT_UNIT_SLOTS; ++n) RedrawUnitPicture(e, true, n);
  }
}

void CFSystemConnection::RedrawLinksAndFrames() {
  RedrawLinks();
  for (int c = 0; c < CONNECTION_CONSOLES; ++c) RedrawConsoleFrame(c);
}

void CFSystemConnection::UpdateMonitorCueButtons() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  // Both buttons show the selected engine's value, whichever engine block they stand in.
  const int v = sd->GetEngineSetupByte(ES_MONITOR_CUE_TO_6, sd->GetSelectedEngine());
  for (CCButton& b : m_btnMonitor) {
    b.SetState(v != 0 ? 1 : 0, false);
    b.SetText(v != 0 ? "ON" : "OFF");
  }
}
