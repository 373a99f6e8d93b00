#pragma once
// The arrow-key routes of the TC EVENT page and popup: per focused control the control each
// arrow leads to.
#include <span>

#include "screens/monitor/midi_gpi/focus_walk.h"

std::span<const FocusWalkRow> TcEventPageFocusRows();
std::span<const FocusWalkRow> TcEventPopupFocusRows();
