/*
 * Creates the framed meter panels with their meters and scale strips at fixed places. The level
 * panel takes its layout from a table chosen by size, while the dynamics panel has its places
 * written in line. The meters start without a source; MeterPair::ShowChannel binds them later.
 */
#include "screens/channel/ch_view_meters.h"

#include "controls/base/control_messages.h"

namespace {

constexpr int kPanelFill = GROUP_FILL_COLOUR_FRAMED;
constexpr int kNoStripId = static_cast<int>(METER_NO_SOURCE);
constexpr int kSectionScale = 2;   // the short meters beside a section
constexpr int kSectionStrip = 3;
constexpr int kTallScale = 0;      // the meters above a fader
constexpr int kTallStrip = 0;
constexpr int kLevelKind = 1;
constexpr int kTallKind = 0;

// The places of each panel's meters (right, left) and strip, in panel coordinates.
struct LevelPanelPlaces {
  // The order right, left matches MeterPair, where meter[0] is the right one.
  ui::Point right, left, strip;
  int scale, kind, stripType;
};
// Indexed by LevelMeterPanel::Size, so the rows must keep the order of that enum.
constexpr LevelPanelPlaces kLevelPanelPlaces[] = {
    {{30, 5}, {15, 5}, {43, 5}, kSectionScale, kLevelKind, kSectionStrip},   // Small
    {{27, 10}, {9, 10}, {40, 10}, kTallScale, kTallKind, kTallStrip},       // Tall
};

void MakeMeter(CCLevelMeter& m, ui::Point at, ui::Window* panel, int scale, int kind) {
  m.Create(at, panel, METER_NO_SOURCE, METER_NO_SOURCE, scale, kind, 0);
}

}  // namespace

void LevelMeterPanel::Create(const ui::Rect& rect, ui::Window* parent, Size size) {
  const LevelPanelPlaces& at = kLevelPanelPlaces[size];
  // The panel comes first because the meters and the strip are created as its children.
  panel.Create(nullptr, rect, parent, CONTROL_ID_NONE, kPanelFill);
  MakeMeter(meters.meter[0], at.right, &panel, at.scale, at.kind);
  MakeMeter(meters.meter[1], at.left, &panel, at.scale, at.kind);
  strip.Create(at.strip, &panel, kNoStripId, at.stripType, false, false);
}

void DynaMeterPanel::Create(const ui::Rect& rect, ui::Window* parent) {
  panel.Create(nullptr, rect, parent, CONTROL_ID_NONE, kPanelFill);
  // Left and right stand 15 apart in both pairs (3 and 18, 50 and 65), each followed by its strip
  // 13 further on.
  MakeMeter(reduction.meter[0], {18, 4}, &panel, kSectionScale, METER_KIND_GAIN_REDUCTION);
  MakeMeter(reduction.meter[1], {3, 4}, &panel, kSectionScale, METER_KIND_GAIN_REDUCTION);
  MakeMeter(level.meter[0], {65, 4}, &panel, kSectionScale, kLevelKind);
  MakeMeter(level.meter[1], {50, 4}, &panel, kSectionScale, kLevelKind);
  strips[0].Create({31, 4}, &panel, kNoStripId, kSectionStrip, true, false);
  strips[1].Create({78, 4}, &panel, kNoStripId, kSectionStrip, false, false);
}
