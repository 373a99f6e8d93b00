#pragma once
// The roads to a page: each reaches a state of the view that another road (or the page opened
// fresh) also reaches, and is judged by whether both look the same. A road starts from a view
// opened fresh on its function and page, and runs in a process of its own (road_process.h),
// so that the program-wide page memories no earlier road touched are as a new program has them.
#include <string>
#include <vector>

#include "tests/roads/road_snapshot.h"

enum class RoadKind {
  Function,        // another function (a) and back
  Tab,             // another tab (a) and back
  ScrollBack,      // the page's scroll bar (a) to its far end and back
  ScrollReopen,    // at the far end: the function left and reopened
  ScrollTab,       // at the far end: another tab and back
  SelectBack,      // another channel or bus (a) and back
  SelectReopen,    // at that channel: the function left and reopened
  PairRelease,     // the shown channel paired with its partner and released
  PairThenOther,   // a pair shown, then another channel
  PopupTab,        // channel select popup of mode (a): tab (b) reached again from tab (c)
};

struct Road {
  int function;
  int page;
  RoadKind kind;
  int a = 0;
  int b = 0;
  int c = 0;
};

std::string RoadName(const Road& road);

// What a road's process answers.
struct RoadOutcome {
  std::vector<Difference> differences;
  std::string failure;   // the road could not be taken (a crash, a control not found)
};

// Takes the road in this process.
RoadOutcome TakeRoad(const Road& road);

// What the roads of a page depend on: its visible scroll bars and, for the page that opens the
// channel select popups, the popup's tab count in each mode.
struct PageSurvey {
  int scrollBars = 0;
  std::vector<int> popupTabs;   // per entry of SelectPopupModes()
};
PageSurvey SurveyPage(int function, int page);

// The channel select popup's modes the roads open, and the function and page they open on.
struct PopupMode {
  int mode;
  int function;
};
const std::vector<PopupMode>& SelectPopupModes();

// Every road of a page, from its survey.
std::vector<Road> RoadsOf(int function, int page, const PageSurvey& survey);
