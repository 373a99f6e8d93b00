#pragma once
// The meter panels of the two CH VIEW pages: a framed panel holding a right and a left level
// meter of each kind it shows and their scale strips. One channel shows on the right meter
// alone; a pair shows its even member on the left and its odd member on the right.
#include <array>
#include <cstdint>

#include "controls/base/group_panel.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"

// The meters of one kind: [0] the right one, [1] the left one.
struct MeterPair {
  std::array<CCLevelMeter, 2> meter;

  // Points the meters at the shown channel or pair: bind(meter, channel) sets one meter's
  // sources; the left meter shows only with a pair.
  template <class Bind>
  void ShowChannel(int channel, bool paired, Bind bind) {
    if (paired) {
      bind(meter[1], channel);
      bind(meter[0], channel + 1);
    } else {
      bind(meter[0], channel);
    }
    meter[1].Show(paired);
  }
};

// A panel of one pair of meters and its strip: the small level panel beside a section (EQ,
// head amp) or the tall one above a fader.
struct LevelMeterPanel {
  enum Size { Small, Tall };
  CCGroupPanel panel;
  MeterPair meters;
  CCMeterStrip strip;
  void Create(const ui::Rect& rect, ui::Window* parent, Size size);
};

// The dynamics panel: the narrow gain-reduction pair with its compact strip, and the level pair.
struct DynaMeterPanel {
  CCGroupPanel panel;
  MeterPair reduction;
  MeterPair level;
  std::array<CCMeterStrip, 2> strips;
  void Create(const ui::Rect& rect, ui::Window* parent);
};
