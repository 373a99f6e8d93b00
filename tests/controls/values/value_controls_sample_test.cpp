// Renders the value controls and meters on one sample page, in their states, to PNG in the
// build's test-output folder, for a person to look at (also a 2x enlargement).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "controls/graphs/line_graph.h"
#include "controls/meters/geq_meter.h"
#include "controls/meters/level_meter.h"
#include "controls/meters/meter_strip.h"
#include "controls/text/cell_label.h"
#include "controls/text/label.h"
#include "controls/values/fader.h"
#include "controls/values/geq_fader.h"
#include "controls/values/knob.h"
#include "controls/values/pair_button.h"
#include "controls/values/scroll_bar.h"
#include "controls/values/select_map.h"
#include "tests/controls/skin_fixture.h"

namespace {

// A top-level page that paints its own ground, so that controls with see-through parts show
// something definite behind them in the picture.
class SamplePage : public RecordingWindow {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) override {
    if (msg == ui::WM_PAINT) {
      ui::PaintDC dc(this);
      dc.FillSolidRect(GetClientRect(), 0x2A2A2A);
      // The fill comes first because the skin's background may not be loaded, or may not cover the
      // whole page.
      if (!ui::gbmPageBack.IsNull()) dc.DrawBitmap(ui::gbmPageBack, 0, 0);
      return 0;
    }
    return RecordingWindow::WindowProc(msg, w, l);
  }
};

// Creates the folder on each call, which does no harm when it is already there. The file name is
// appended as given.
std::string OutputPath(const char* name) {
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  return std::string(VX4E_TEST_OUTPUT_DIR) + "/" + name;
}

// Text callback for the spin selectors. It writes into the caller's buffer, cut to
// SELECT_MAP_TEXT_BUFFER with the terminator included, and returns that buffer. Value 3 becomes
// "SCENE 03".
const char* SpinText(uintptr_t, ui::UINT, int value, char* buffer) {
  std::snprintf(buffer, SELECT_MAP_TEXT_BUFFER, "SCENE %02d", value);
  return buffer;
}

class ValueControlsSampleTest : public SkinTest {};

TEST_F(ValueControlsSampleTest, RendersKnobsFadersMetersAndTheSpecialControls) {
  // The host's state is set before any control exists, so none is created under other settings.
  host_.offline = false;
  host_.virtualCmu = true;
  host_.meterRequest = true;
  SamplePage page;
  page.Create(nullptr, {0, 0, 1180, 900}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  host_.SetMainView(&page);

  // Owns every control until the end of the test. It is declared after page, so the children are
  // destroyed before their parent.
  std::vector<std::unique_ptr<ui::Window>> keep;
  // Takes ownership at once and returns the plain pointer, so Create and the setters can be
  // chained on it.
  auto add = [&](auto* w) {
    keep.emplace_back(w);
    return w;
  };
  // Knobs: every type enabled, and below it disabled; values spread along the sweep.
  for (int type = 0; type < KNOB_TYPE_COUNT; ++type) {
    for (int disabled = 0; disabled < 2; ++disabled) {
      const int col = type % 9;
      // Nine types fit side by side, and each line of types takes two rows, enabled above
      // disabled. Type 10 is in column 1, rows 2 and 3, so its knobs start at (138, 198) and (138,
      // 294).
      const int row = (type / 9) * 2 + disabled;
      const ui::Point at{8 + col * 130, 6 + row * 96};
      const KnobType& t = KnobTypeTable[static_cast<size_t>(type)];
      CCKnob* k = add(new CCKnob);
      // The heights come from the type's face, as the types differ in size. The second rectangle
      // starts 4 rows below the end of the first, so they do not overlap.
      k->Create({at.x, at.y, at.x + 79, at.y + t.faceSize.cy + 8}, ui::Rect::FromSize(at.x + 4, at.y + t.faceSize.cy + 12, 72, 16),
                &page, 100 + type, 100, type);
      char name[16];
      std::snprintf(name, sizeof name, "TYPE %d", type);
      // Six steps per type on a maximum of 100, so each pointer stands at a different angle: type
      // 3 at 18, type 11 at 66.
      k->SetName(name)->SetValue(type * 6);
      if (type <= 5) k->SetCaptions("-inf", "+10");
      if (disabled) k->SetEnable(false, true);
      // Only one window can have the focus, so a single enabled knob shows that look.
      if (type == 3 && !disabled) k->SetFocusSelf();
    }
  }
  // Top of the second band, below the knobs. The controls that follow and the pixel check at the
  // end are placed relative to it.
  int y = 395;
  // Scroll bars: plain, with page buttons, horizontal, disabled.
  add(new CCScrollBar)->Create({8, y}, &page, 200, true, false, 300)->SetPos(50, true);
  add(new CCScrollBar)->Create({26, y}, &page, 200, true, true, 301)->SetPos(20, true);
  add(new CCScrollBar)->Create({44, y}, &page, 200, true, false, 302)->SetEnable(false);
  // The horizontal one: its length of 160 runs along x, and the hearts are placed beneath it.
  add(new CCScrollBar)->Create({62, y}, &page, 160, false, true, 303)->SetPos(70, true);
  // Hearts: single, modes 0-3, normal and small, a disabled one.
  for (int small = 0; small < 2; ++small) {
    for (int state = 0; state < 5; ++state) {
      CCPairButton* p = add(new CCPairButton);
      p->Create({62 + state * 26, y + 24 + small * 26}, &page, 310, small != 0);
      // State 0 is the single button; states 1 to 4 are paired with modes 0 to 3, hence the minus
      // one.
      p->SetPairState(state > 0, state > 0 ? state - 1 : 0);
    }
  }
  add(new CCPairButton)->Create({62, y + 80}, &page, 311, false)->SetEnable(false);
  // Faders: a plain one at 0 dB, a named one at full, one disabled; six GEQ types.
  CCFader* f = add(new CCFader);
  f->Create({200, y}, {200, y + 162, 240, y + 176}, &page, 320, 127, true, true);
  // 99 is the step whose readout is 0.0 dB on a fader that runs to 127.
  f->SetValue(99)->SetKnobColour(0x00FFFF);
  CCFader* named = add(new CCFader);
  named->CreateNamed({252, y}, &page, 321, 127, true, "MIX 1");
  named->SetValue(127)->SetKnobColour(0x0000FF);
  CCFader* off = add(new CCFader);
  off->Create({322, y}, {322, y + 162, 362, y + 176}, &page, 322, 127, true, true);
  off->SetValue(40)->Enable(false);
  // One value per type, read by type number, so the list has to grow with GEQ_FADER_TYPE_COUNT. 48
  // is the upper end of type 4, and 90 lies somewhat below the 0.0 of type 5.
  const int geqValues[] = {10, -12, 6, -20, 48, 90};
  for (int type = 0; type < GEQ_FADER_TYPE_COUNT; ++type) {
    CCGeqFader* g = add(new CCGeqFader);
    g->Create({390 + type * 40, y}, &page, static_cast<ui::UINT>(330 + type), false, type);
    g->SetValue(geqValues[type])->SetKnobColour(type == 1 ? 0x0000FF : 0x00FFFF);
  }
  // Meters: scales 0-2, level and gain reduction, with their strips.
  const uint8_t bytes[] = {127, 100, 80, 60, 40, 110};
  // Bytes 100 to 105 feed the six meters below. The first is 127, which the red pixel check at the
  // end depends on.
  for (int i = 0; i < 6; ++i) host_.SetMeterByte(100 + i, bytes[i]);
  // The hold source of the first meter, the only one that has one.
  host_.SetMeterByte(120, 112);
  int x = 640;
  struct M {
    int scale, kind, stripType;
    bool reduction;
    uint32_t index, hold;
  };
  // Scale and strip go together in each row, and the gain reduction rows pair kind 2 with the
  // reduction strip. The first row must stay first, since the final check looks for its top
  // segment at a fixed place.
  const M meters[] = {{0, 1, 0, false, 100, 120}, {1, 1, 1, false, 101, METER_NO_SOURCE}, {1, 2, 1, true, 105, METER_NO_SOURCE},
                      {1, 1, 2, false, 102, METER_NO_SOURCE}, {2, 1, 3, false, 103, METER_NO_SOURCE}, {2, 2, 3, true, 104, METER_NO_SOURCE}};
  for (const M& m : meters) {
    add(new CCLevelMeter)->Create({x, y}, &page, m.index, m.hold, m.scale, m.kind);
    add(new CCMeterStrip)->Create({x + 14, y}, &page, 0, m.stripType, m.reduction, true);
    // Strips differ in width, so the step uses the size of the same bitmap the strip picks: 14 for
    // the meter, then the strip, then a gap of 6.
    x += 14 + MeterScaleSizeTable[static_cast<size_t>(CCMeterStrip::SelectBitmap(m.stripType, m.reduction))].size.cx + 6;
  }
  add(new CCLevelMeter)->Create({x, y}, &page, METER_NO_SOURCE, METER_NO_SOURCE, 1, 1);   // the inactive look
  // The GEQ meter.
  for (int b = 0; b < GEQ_METER_BANDS; ++b) host_.SetMeterByte(2561 + b, static_cast<uint8_t>(20 + (b * 37) % 108));
  add(new CCGeqMeter)->Create({8, 610}, &page, 2560);
  // Spin selectors, the pad and connection lines.
  CCSelectMap* spin = add(new CCSelectMap);
  spin->Create({8, 710, 128, 726}, &page, 0, 340, SpinText, 0);
  // 15 is the last value of the range, so this selector is shown at its upper end, while the next
  // one stands in between.
  spin->SetRange(0, 15)->SetSelection(15);
  CCSelectMap* spin2 = add(new CCSelectMap);
  spin2->Create({8, 734, 128, 750}, &page, 0, 341, SpinText, 0);
  spin2->SetRange(0, 15)->SetSelection(3)->SetMode(false);
  CCCellLabel* pad = add(new CCCellLabel);
  pad->Create({650, 600}, &page, 342);
  pad->SetValues(-20, 35, false);
  add(new CCLineGraph)->Create({205, 741, 286, 764}, 68, 1, &page)->SetColours(ui::RGB(128, 255, 255), ui::RGB(0, 0, 255));
  add(new CCLineGraph)->Create({305, 741, 386, 764}, 30, 0, &page)->SetColours(ui::RGB(255, 128, 0), ui::RGB(255, 0, 0));
  // Left and right are equal here: the rectangle has no width and gives only the vertical span
  // from 710 to 831.
  add(new CCLineGraph)->Create({405, 710, 405, 831}, 23, 1, &page)->SetColours(ui::RGB(128, 255, 255), ui::RGB(0, 0, 255));

  // Lets pending events run before the picture is taken, so the page is not caught before its
  // controls have settled.
  ui::Application::ProcessEvents(20);
  ui::Bitmap shot = page.Grab();
  // Stops the test if the picture cannot be written, as the enlargements and the printed path
  // would be of little use then.
  ASSERT_TRUE(shot.SavePng(OutputPath("value_controls.png")));
  // Enlarged thirds of the page, to look at pixels.
  const ui::Rect parts[] = {{0, 0, 400, 200}, {0, 390, 400, 590}, {380, 390, 780, 590}, {600, 390, 1000, 590}, {0, 600, 400, 800}};
  for (size_t i = 0; i < std::size(parts); ++i) {
    const ui::Rect& r = parts[i];
    ui::Bitmap zoom = ui::Bitmap::Colour(r.Width() * 3, r.Height() * 3);
    for (int yy = 0; yy < zoom.Height(); ++yy) {
      // Integer division repeats each source pixel in a block of 3 by 3 without smoothing: columns
      // 0 to 2 of the enlargement all read r.left. A part of 400 by 200 becomes 1200 by 600.
      for (int xx = 0; xx < zoom.Width(); ++xx) zoom.SetPixel(xx, yy, shot.GetPixel(r.left + xx / 3, r.top + yy / 3));
    }
    ASSERT_TRUE(zoom.SavePng(OutputPath(("value_controls_zoom" + std::to_string(i) + ".png").c_str())));
  }
  std::printf("value controls: %s\n", OutputPath("value_controls.png").c_str());
  // A meter at full level shows its red top segment; the GEQ meter its scales.
  EXPECT_EQ(shot.GetPixel(646, y + 17), ui::RGB(255, 0, 0));
}

}  // namespace
