#include "tests/roads/roads.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "app/wiring/ch_view_popup_openers.h"
#include "app/wiring/section_popup_openers.h"
#include "bench/view_shell.h"
#include "controls/base/popup_base.h"
#include "controls/base/popup_stack.h"
#include "controls/values/scroll_bar.h"
#include "data/maps/scene_map.h"
#include "data/sync/event_numbers.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/input_simulation.h"
#include "screens/channel/channel_select.h"
#include "screens/page/function_captions.h"
#include "screens/processing/pairing/pairing_popups.h"
#include "sim/program_simulation.h"
#include "tests/support/loop_back_transport.h"

namespace {

constexpr int kPairingMode = 1;   // the first mode the pairing popup offers
constexpr int kReleaseMode = 0;
constexpr int kInputsPerPairBlock = 24;
constexpr int kJogDown = -1;
constexpr int kJogUp = 1;
constexpr int kJogBound = 1000;     // more lines than any list holds

// The channels a road selects and comes back from, inputs and outputs: a mono channel, a
// channel of a pair (CH 3/4, paired before the view opens) and a stereo input; a MIX, a MATRIX
// and STEREO A. The first one of each is also the channel a pair road shows beside its pair.
constexpr int kMonoInput = 4;
constexpr int kPairedInput = 3;
constexpr int kStereoInput = INPUT_MONO_CHANNELS;
constexpr int kInputStops[] = {kMonoInput, kPairedInput, kStereoInput};
constexpr int kOutputStops[] = {4, OUTPUT_MATRIX_FIRST, OUTPUT_STEREO_FIRST};

bool EditsOutputs(int f) { return f >= FUNCTION_OUTPUT_FIRST && f <= FUNCTION_OUTPUT_LAST; }
bool EditsInputs(int f) { return f >= FUNCTION_INPUT_FIRST && f <= FUNCTION_INPUT_LAST; }
int SelectedByte(int f) { return EditsOutputs(f) ? CS_SELECTED_OUTPUT : CS_SELECTED_INPUT; }
int OtherFunction(int f, int step) { return (f + step + FUNCTION_COUNT) % FUNCTION_COUNT; }
int OtherPage(int f, int p) { return p == 0 ? 1 % PageCountOf(f) : 0; }

using LoopBack = testsupport::LoopBackTransport;

// What the data-receive thread and the view's queue do, until nothing more comes back: the
// simulated console's answers reach the store's receive path and the notices the view.
void Settle() {
  ui::Application::ProcessEvents();
  if (CSystemData* sd = CSystemData::Instance()) LoopBack::Settle(*sd, [] { ui::Application::ProcessEvents(); });
}

// The store offline over the program's simulation behind a loop-back library.
void SimulatedConsole(CSystemData& sd) {
  LoopBack::Install();
  sd.m_bOffline = 1;
  sd.m_bLineOpen = 1;
  InstallProgramSimulation(sd);
}
// The same, with CH 3/4 paired.
void SimulatedConsoleWithPair(CSystemData& sd) {
  sd.m_abyScene[QuickInputPairBitAddress(SC_INPUT_PAIR_ON, kPairedInput)] |= 1 << ((kPairedInput % kInputsPerPairBlock) >> 1);
  SimulatedConsole(sd);
}

// The popup openers of the program's composition.
void InstallPopupOpeners() {
  static ProgramSectionPopups sections;
  static ProgramChViewPopups channelViews;
  SectionPopupSlot::Set(&sections);
  InChViewPopupSlot::Set(&channelViews);
}

std::vector<CCScrollBar*> VisibleScrollBars(ui::Window& window) {
  std::vector<CCScrollBar*> bars;
  for (ui::Window* child : window.Children()) {
    if (auto* bar = dynamic_cast<CCScrollBar*>(child); bar && bar->IsWindowVisible()) {
      int min = 0, max = 0;
      bar->GetRange(min, max);
      if (max > min) bars.push_back(bar);
    }
    for (CCScrollBar* inner : VisibleScrollBars(*child)) bars.push_back(inner);
  }
  return bars;
}

class RoadTaker {
 public:
  explicit RoadTaker(const Road& road)
      : road_(road), shell_(road.function, road.page, NeedsPairedChannel(road) ? SimulatedConsoleWithPair : SimulatedConsole) {
    Settle();
  }

  RoadOutcome Take() {
    const int f = road_.function;
    const int p = road_.page;
    switch (road_.kind) {
      case RoadKind::Function: {
        const Shown fresh = Page();
        Open(road_.a);
        Open(f);
        return Against(fresh);
      }
      case RoadKind::Tab: {
        const Shown fresh = Page();
        Tab(road_.a);
        Tab(p);
        return Against(fresh);
      }
      case RoadKind::ScrollBack: {
        if (!FocusBar(road_.a)) return Failed("scroll bar not found");
        const Shown fresh = Page();
        Jog(road_.a, kJogDown);
        Jog(road_.a, kJogUp);
        return Against(fresh);
      }
      case RoadKind::ScrollReopen:
      case RoadKind::ScrollTab: {
        if (!FocusBar(road_.a)) return Failed("scroll bar not found");
        Jog(road_.a, kJogDown);
        const Shown farEnd = Page();
        if (road_.kind == RoadKind::ScrollReopen) {
          Open(OtherFunction(f, 1));
          Open(f);
        } else {
          Tab(OtherPage(f, p));
          Tab(p);
        }
        return Against(farEnd);
      }
      case RoadKind::SelectBack: {
        const int home = Selected();
        // The pages follow a selection (their cursor, focus and scroll go to the channel): the
        // picture to come back to is the one the shown channel's selection leaves.
        Reselect();
        const Shown fresh = Page();
        Select(road_.a);
        Select(home);
        return Against(fresh);
      }
      case RoadKind::SelectReopen: {
        Select(road_.a);
        const Shown there = Page();
        Open(OtherFunction(f, 1));
        Open(f);
        return Against(there);
      }
      case RoadKind::PairRelease: {
        const Shown fresh = Page();
        Pair(Selected(), true);
        Pair(Selected(), false);
        return Against(fresh);
      }
      case RoadKind::PairThenOther: {
        const int home = Selected();
        const int other = EditsOutputs(f) ? kOutputStops[0] : kInputStops[0];
        Select(other);
        Pair(home, true);
        const Shown beside = Page();
        Select(home);
        Select(other);
        return Against(beside);
      }
      case RoadKind::PopupTab: return PopupTab();
    }
    return Failed("no such road");
  }

  PageSurvey Survey() {
    PageSurvey survey;
    if (ui::Window* page = shell_.View().PageTab().GetCurrentPage())
      survey.scrollBars = static_cast<int>(VisibleScrollBars(*page).size());
    return survey;
  }

  int PopupTabCount(int mode) {
    CPChannelSelect* popup = OpenPopup(mode);
    return popup ? popup->GetTabCount() : 0;
  }

 private:
  static bool NeedsPairedChannel(const Road& road) {
    return EditsInputs(road.function) && road.a == kPairedInput &&
           (road.kind == RoadKind::SelectBack || road.kind == RoadKind::SelectReopen);
  }

  CSystemData& Store() { return shell_.Store(); }
  int Selected() { return Store().GetConsoleSetupByte(SelectedByte(road_.function), 0); }
  // Console Setup bytes as a key on the console writes them: the view follows the echo.
  void Write(int address, int value) {
    Store().SetConsoleSetupByte(address, value, 0);
    Settle();
  }
  void Open(int function) { Write(CS_FUNCTION, function); }
  void Tab(int page) { Write(CS_FUNCTION_PAGE + road_.function, page); }
  void Select(int channel) { Write(SelectedByte(road_.function), channel); }
  // The console's echo of a selection of the channel already selected.
  void Reselect() {
    shell_.View().SendMessage(WMU_AREA_CONSOLE_SETUP_A, static_cast<ui::WPARAM>(SelectedByte(road_.function)), 1);
    Settle();
  }

  // The request the pairing popups send; the simulated console pairs and answers.
  void Pair(int channel, bool on) {
    const bool output = EditsOutputs(road_.function);
    Store().SendEventWord(EVT_PAIR_ANSWER, PairingRequestValue(on ? kPairingMode : kReleaseMode, output ? 1 : 0, channel));
    Settle();
  }

  // Bar `index` of the page's visible scroll bars, or null.
  CCScrollBar* Bar(int index) {
    ui::Window* page = shell_.View().PageTab().GetCurrentPage();
    if (!page) return nullptr;
    std::vector<CCScrollBar*> bars = VisibleScrollBars(*page);
    return index < static_cast<int>(bars.size()) ? bars[static_cast<size_t>(index)] : nullptr;
  }

  // The data wheel turns the focused control: the bar takes the focus first, and the pictures
  // the road compares all have it there.
  bool FocusBar(int index) {
    CCScrollBar* bar = Bar(index);
    if (!bar) return false;
    bar->SetFocus();
    Settle();
    return true;
  }

  // Bar `index` a line at a time to the end `direction` leads to.
  void Jog(int index, int direction) {
    CCScrollBar* first = Bar(index);
    if (!first) return;
    const ui::UINT id = first->GetDlgCtrlID();
    ui::Window* parent = first->GetParent();
    for (int step = 0; step < kJogBound; ++step) {
      auto* bar = dynamic_cast<CCScrollBar*>(parent->FindDescendant(id));
      if (!bar) return;
      const int before = bar->GetPos();
      bar->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(direction), 0);
      Settle();
      if (bar->GetPos() == before) break;
    }
  }

  // The view's picture and tree, and the function and page it shows.
  struct Shown {
    Snapshot snapshot;
    std::string where;
  };
  std::string Where() {
    const int function = Store().GetConsoleSetupByte(CS_FUNCTION, 0);
    return "function " + std::to_string(function) + " page " +
           std::to_string(Store().GetConsoleSetupByte(CS_FUNCTION_PAGE + road_.function, 0)) + " tab " +
           std::to_string(shell_.View().PageTab().Current());
  }
  Shown Page() {
    ui::Bitmap picture = shell_.View().Grab();
    SavePicture(picture, "expected");
    return {TakeSnapshot(shell_.View(), picture), Where()};
  }

  RoadOutcome Against(const Shown& expected) {
    RoadOutcome outcome;
    if (Where() != expected.where) {
      Difference moved{DiffKind::Page};
      moved.lines = {"- " + expected.where, "+ " + Where()};
      outcome.differences.push_back(moved);
      return outcome;
    }
    ui::Bitmap picture = shell_.View().Grab();
    SavePicture(picture, "reached");
    outcome.differences = Compare(expected.snapshot, TakeSnapshot(shell_.View(), picture));
    return outcome;
  }

  // With VX4E_ROADS_PICTURES naming a folder, the pictures a road compares are written there
  // to look at: <road>.expected.png and <road>.reached.png.
  void SavePicture(const ui::Bitmap& picture, const char* which) {
    const char* folder = std::getenv("VX4E_ROADS_PICTURES");
    if (!folder) return;
    std::string name = RoadName(road_);
    std::replace(name.begin(), name.end(), ' ', '_');
    picture.SavePng(std::string(folder) + "/" + name + "." + which + ".png");
  }

  static RoadOutcome Failed(const char* why) { return {{}, why}; }

  CPChannelSelect* OpenPopup(int mode) {
    InstallPopupOpeners();
    SelectPopupArgs args;
    shell_.View().SendMessage(WMU_OPEN_SELECT_POPUP, static_cast<ui::WPARAM>(mode), reinterpret_cast<ui::LPARAM>(&args));
    Settle();
    const int top = GetTopPopupIndex();
    return top < POPUP_STACK_MAX ? dynamic_cast<CPChannelSelect*>(PopupStack.entries[static_cast<size_t>(top)]) : nullptr;
  }

  static void ClickTab(CPChannelSelect& popup, int tab) {
    CCButton& button = popup.TabButton(tab);
    ui::SimulateClick(&button, {button.GetClientRect().Width() / 2, button.GetClientRect().Height() / 2});
    Settle();
  }

  Snapshot Popup(CPChannelSelect& popup, const char* which) {
    ui::Bitmap picture = popup.Grab();
    SavePicture(picture, which);
    return TakeSnapshot(popup, picture);
  }

  // Tab b reached from the opening and again from tab c.
  RoadOutcome PopupTab() {
    CPChannelSelect* popup = OpenPopup(road_.a);
    if (!popup) return Failed("the popup did not open");
    // Clicked even when the popup opened on it: the focus frame then stands where the road's
    // last click leaves it.
    ClickTab(*popup, road_.b);
    if (popup->GetCurrentTab() != road_.b) return Failed("the tab did not open");
    const Snapshot first = Popup(*popup, "expected");
    ClickTab(*popup, road_.c);
    ClickTab(*popup, road_.b);
    RoadOutcome outcome;
    if (popup->GetCurrentTab() != road_.b) return Failed("the tab did not open");
    outcome.differences = Compare(first, Popup(*popup, "reached"));
    return outcome;
  }

  Road road_;
  Shell shell_;
};

const char* KindName(RoadKind kind) {
  switch (kind) {
    case RoadKind::Function: return "function";
    case RoadKind::Tab: return "tab";
    case RoadKind::ScrollBack: return "scroll back";
    case RoadKind::ScrollReopen: return "scroll reopen";
    case RoadKind::ScrollTab: return "scroll tab";
    case RoadKind::SelectBack: return "select back";
    case RoadKind::SelectReopen: return "select reopen";
    case RoadKind::PairRelease: return "pair release";
    case RoadKind::PairThenOther: return "pair then other";
    case RoadKind::PopupTab: return "popup tab";
  }
  return "?";
}

}  // namespace

std::string RoadName(const Road& road) {
  std::string name = "f" + std::to_string(road.function) + " p" + std::to_string(road.page) + " " + KindName(road.kind);
  switch (road.kind) {
    case RoadKind::PairRelease:
    case RoadKind::PairThenOther: return name;
    case RoadKind::PopupTab:
      return name + " mode " + std::to_string(road.a) + " tab " + std::to_string(road.b) + " from " + std::to_string(road.c);
    default: return name + " " + std::to_string(road.a);
  }
}

RoadOutcome TakeRoad(const Road& road) { return RoadTaker(road).Take(); }

const std::vector<PopupMode>& SelectPopupModes() {
  // Rows: every mode, the function whose first page opens it (an input mode on the input CH
  // VIEW, an output mode on the output one). Modes of one tab make no roads.
  static const std::vector<PopupMode> modes = {
      {0, FUNCTION_INPUT_CH_VIEW},   {1, FUNCTION_OUTPUT_CH_VIEW},  {2, FUNCTION_INPUT_CH_VIEW},
      {3, FUNCTION_INPUT_CH_VIEW},   {4, FUNCTION_INPUT_CH_VIEW},   {5, FUNCTION_INPUT_CH_VIEW},
      {6, FUNCTION_INPUT_CH_VIEW},   {7, FUNCTION_INPUT_CH_VIEW},   {8, FUNCTION_INPUT_CH_VIEW},
      {9, FUNCTION_INPUT_CH_VIEW},   {13, FUNCTION_OUTPUT_CH_VIEW}, {14, FUNCTION_OUTPUT_CH_VIEW},
      {15, FUNCTION_OUTPUT_CH_VIEW}, {16, FUNCTION_INPUT_CH_VIEW},  {17, FUNCTION_INPUT_CH_VIEW},
      {18, FUNCTION_INPUT_CH_VIEW}};
  return modes;
}

PageSurvey SurveyPage(int function, int page) {
  PageSurvey survey;
  {
    RoadTaker taker({function, page, RoadKind::Function});
    survey = taker.Survey();
  }
  for (const PopupMode& m : SelectPopupModes()) {
    if (m.function != function || page != 0) {
      survey.popupTabs.push_back(0);
      continue;
    }
    RoadTaker taker({function, page, RoadKind::PopupTab, m.mode});
    survey.popupTabs.push_back(taker.PopupTabCount(m.mode));
  }
  return survey;
}

std::vector<Road> RoadsOf(int f, int p, const PageSurvey& survey) {
  std::vector<Road> roads;
  for (int step : {-1, 1}) roads.push_back({f, p, RoadKind::Function, OtherFunction(f, step)});
  for (int q = 0; q < PageCountOf(f); ++q)
    if (q != p) roads.push_back({f, p, RoadKind::Tab, q});
  for (int bar = 0; bar < survey.scrollBars; ++bar) {
    roads.push_back({f, p, RoadKind::ScrollBack, bar});
    roads.push_back({f, p, RoadKind::ScrollReopen, bar});
    if (PageCountOf(f) > 1) roads.push_back({f, p, RoadKind::ScrollTab, bar});
  }
  if (EditsInputs(f) || EditsOutputs(f)) {
    for (int channel : EditsOutputs(f) ? std::span<const int>(kOutputStops) : std::span<const int>(kInputStops)) {
      roads.push_back({f, p, RoadKind::SelectBack, channel});
      roads.push_back({f, p, RoadKind::SelectReopen, channel});
    }
    roads.push_back({f, p, RoadKind::PairRelease});
    roads.push_back({f, p, RoadKind::PairThenOther});
  }
  for (size_t m = 0; m < survey.popupTabs.size(); ++m)
    for (int tab = 0; tab < survey.popupTabs[m]; ++tab)
      for (int from = 0; from < survey.popupTabs[m]; ++from)
        if (from != tab) roads.push_back({f, p, RoadKind::PopupTab, SelectPopupModes()[m].mode, tab, from});
  return roads;
}
