// The dynamics transfer graph: the curves its builders make from the record bytes, what it
// draws, which kinds repaint their curve and take the focus, and the three sizes as PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/base/control_messages.h"
#include "controls/graphs/dyna_graph.h"
#include "controls/graphs/dyna_tables.h"
#include "tests/controls/skin_fixture.h"

namespace {

// A COLORREF keeps red in the low byte and blue in the high one, so 0x00FFFF is yellow and
// 0x42FF52 is a green.
constexpr ui::COLORREF kGateColour = 0x00FFFF;
constexpr ui::COLORREF kCompColour = 0x42FF52;

// Builds the eight record bytes by chained calls. Each setter uses the comma operator to store its
// byte and then return the record, and bytes without a setter call stay 0.
struct Record {
  uint8_t bytes[8] = {};
  // The type sits in the upper four bits of byte 0, so type 5 is stored as 0x50.
  Record& Type(int type) { return bytes[0] = static_cast<uint8_t>(type << 4), *this; }
  Record& Knee(int knee) { return bytes[2] = static_cast<uint8_t>(knee), *this; }
  Record& Gain(int gain) { return bytes[3] = static_cast<uint8_t>(gain), *this; }
  // Negative values are stored as two's complement bytes: -30 becomes 226.
  Record& Threshold(int db) { return bytes[4] = static_cast<uint8_t>(db), *this; }
  Record& Ratio(int ratio) { return bytes[7] = static_cast<uint8_t>(ratio), *this; }
};

class DynaGraphTest : public SkinTest {
 protected:
  // Each call creates the same graph_ anew, so a later call replaces the graph an earlier one
  // returned. A temporary Record passed in lasts until the end of the full statement, long enough
  // for a chained BuildColumns.
  CCDynaGraph& Make(const Record& record, int kind, ui::Point at = {10, 10}) {
    graph_.Create(at, &page_, record.bytes, kind, 700);
    return graph_;
  }
  // Plot pixels of `colour` that do not lie in `expected` (column, row) pairs.
  static int Drawn(CCDynaGraph& g, ui::COLORREF colour) {
    // Invalidating first forces a repaint even if nothing is pending. The loop then counts every
    // pixel of exactly this colour over the whole surface, wherever it lies.
    g.Invalidate();
    g.UpdateWindow();
    const ui::Bitmap& s = g.Surface();
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) n += s.GetPixel(x, y) == colour;
    return n;
  }
  CCDynaGraph graph_;
};

// Each knee table starts at 30 times its knee number, never rises and ends at 0, so the lowering
// fades out with distance from the threshold.
TEST_F(DynaGraphTest, TheTablesHaveTheirShape) {
  EXPECT_EQ(CompRatioTable[15].b, 255);
  const int lengths[] = {42, 102, 162, 234};
  for (int knee = 1; knee <= 4; ++knee) {
    const auto& table = CompKneeTable[static_cast<size_t>(knee - 1)];
    ASSERT_EQ(table.size(), static_cast<size_t>(lengths[knee - 1]));
    EXPECT_EQ(table[0], 30 * knee);
    EXPECT_EQ(table.back(), 0);
    for (size_t i = 1; i < table.size(); ++i) EXPECT_LE(table[i], table[i - 1]) << "knee " << knee << " at " << i;
  }
  // Soft 5 has no table of its own: it draws with soft 4's.
  EXPECT_EQ(CompKneeEntry(5, 10), CompKneeEntry(4, 10));
  // Index 42 is one past the last entry of the first table, and the lookup has to answer 0 there.
  EXPECT_EQ(CompKneeEntry(1, 42), 0);
}

// Columns count from 0 and rows from 1, so unity means column i holds i + 1. Kinds 3 to 5 are the
// compressor in its three sizes, hence 3 + variant.
TEST_F(DynaGraphTest, RatioOneToOneIsAUnityLineWhateverTheKnee) {
  for (int variant = 0; variant < DYNA_VARIANT_COUNT; ++variant) {
    for (int type : {COMP_TYPE_COMP, COMP_TYPE_EXPANDER}) {
      Record r;
      r.Type(type).Ratio(0).Knee(4).Threshold(-20).Gain(0);
      const auto& cols = Make(r, 3 + variant).BuildColumns();
      const int width = DynaVariantTable[static_cast<size_t>(variant)].width;
      for (int i = 0; i < width; ++i) ASSERT_EQ(cols[static_cast<size_t>(i)], i + 1) << variant << "/" << type << " at " << i;
    }
  }
}

TEST_F(DynaGraphTest, ASoftKneeLowersTheCurveAroundTheThreshold) {
  Record hard;
  hard.Type(COMP_TYPE_COMP).Ratio(9).Threshold(-30);
  Record soft = hard;
  soft.Knee(3);
  const auto hardCols = Make(hard, 5).BuildColumns();
  const auto softCols = Make(soft, 5).BuildColumns();
  // Both records share one threshold, so the column read from the graph made last fits both
  // curves. The curves themselves were copied by value before that.
  const int t = graph_.ThresholdColumn();
  EXPECT_LT(softCols[static_cast<size_t>(t - 1)], hardCols[static_cast<size_t>(t - 1)]);
  // Far below the threshold the knee has run out.
  EXPECT_EQ(softCols[10], hardCols[10]);
}

// Two columns well apart above the threshold must hold the same row, as ratio index 15 lets no
// further rise through.
TEST_F(DynaGraphTest, RatioInfinityIsFlatAboveTheThreshold) {
  Record r;
  r.Type(COMP_TYPE_COMP).Ratio(15).Threshold(-40);
  const auto& cols = Make(r, 5).BuildColumns();
  const int t = graph_.ThresholdColumn();
  EXPECT_EQ(cols[static_cast<size_t>(t + 5)], cols[static_cast<size_t>(t + 60)]);
}

TEST_F(DynaGraphTest, GateRangeLowersBelowTheThresholdDuckingAbove) {
  Record gate;
  gate.Type(0).Gain(0).Threshold(-30);
  const auto unity = Make(gate, 2).BuildColumns();
  for (int i = 0; i < 180; ++i) ASSERT_EQ(unity[static_cast<size_t>(i)], i + 1);

  // Threshold at the top of the plot: the whole curve is lowered by the range, clamped at 0.
  gate.Threshold(30).Gain(-20);
  // The range takes two rows per dB, so -20 lowers by 40. Column 100 goes from 101 to 61, while
  // column 10 would go from 11 to -29 and is held at 0.
  const auto lowered = Make(gate, 2).BuildColumns();
  EXPECT_EQ(lowered[100], 101 - 40);
  EXPECT_EQ(lowered[10], 0);

  Record duck;
  duck.Type(1).Gain(-20).Threshold(-30);
  const auto ducked = Make(duck, 2).BuildColumns();
  const int t = graph_.ThresholdColumn();
  // Just below the threshold the ducked curve is still unity, and just above it is 40 rows lower.
  // Column t itself is left unchecked.
  EXPECT_EQ(ducked[static_cast<size_t>(t - 1)], t);
  EXPECT_EQ(ducked[static_cast<size_t>(t + 1)], t + 2 - 40);
  // Every type but 0 ducks.
  for (int type : {2, 4, 7}) EXPECT_EQ(Make(Record(duck).Type(type), 2).BuildColumns(), ducked) << type;
  // A gate record (kinds 6-8) is a gate whatever its type bits say.
  const auto record = Make(duck, 8).BuildColumns();
  EXPECT_EQ(record[static_cast<size_t>(t + 1)], t + 2);
}

TEST_F(DynaGraphTest, OutOfRangeBytesAreClampedAndHighRowsMarked) {
  Record wild;
  wild.Type(COMP_TYPE_COMP).Ratio(200).Knee(9).Threshold(-10).Gain(36);
  Record tame = wild;
  tame.Ratio(15).Knee(4);
  const auto wildCols = Make(wild, 5).BuildColumns();
  // Ratio 200 must draw like 15 and knee 9 like 4.
  EXPECT_EQ(wildCols, Make(tame, 5).BuildColumns());
  // 18 dB of gain pushes the top of the curve past the plot: rows R + 1.
  Record loud;
  loud.Type(COMP_TYPE_COMP).Ratio(0).Gain(36);
  // Unity would give row 176 here. The gain lifts it beyond row 205, and the builder stores 206
  // for everything above the plot.
  EXPECT_EQ(Make(loud, 5).BuildColumns()[175], 205 + 1);
  // Type values 4-7 are no type: they draw as COMP.
  Record five = tame;
  five.Type(5);
  EXPECT_EQ(Make(five, 5).BuildColumns(), Make(tame, 5).BuildColumns());
  EXPECT_EQ(CompTypeOf(0x50), COMP_TYPE_COMP);
  EXPECT_EQ(CompTypeOf(0x30), COMP_TYPE_COMPANDER_S);
}

TEST_F(DynaGraphTest, TheDrawnCurveIsTheBuiltOne) {
  Record r;
  r.Type(COMP_TYPE_COMP).Ratio(0).Knee(4);
  CCDynaGraph& g = Make(r, 5);
  // A unity line: one green pixel per column on the diagonal and the corner dot, nothing else.
  EXPECT_EQ(Drawn(g, kCompColour), 180 + 1);
  const DynaVariant& v = DynaVariantTable[2];
  // Surface rows grow downwards, so the curve's row is subtracted from the origin. Column 0 with
  // row 1 lies one pixel right of the origin and one above it.
  for (int i = 0; i < v.width; ++i)
    ASSERT_EQ(g.Surface().GetPixel(v.origin.x + i + 1, v.origin.y - (i + 1)), kCompColour) << i;

  Record gate;
  gate.Type(1).Gain(0);
  // SetMode swaps record and kind on the existing graph. The next count proves that no pixel of
  // the old curve is left, and the one after that a gate kind draws in its own colour.
  g.SetMode(gate.bytes, 8);
  EXPECT_EQ(Drawn(g, kCompColour), 0);
  EXPECT_EQ(Drawn(g, kGateColour), 180 + 1);
}

TEST_F(DynaGraphTest, OnlyTheLargeKindsRepaintTheirCurve) {
  Record r;
  for (int kind = 0; kind < DYNA_KIND_COUNT; ++kind) {
    CCDynaGraph g;
    g.Create({0, 0}, &page_, r.bytes, kind, 700);
    // Painting first clears the area left invalid by Create, so that what IsInvalid reports
    // afterwards comes from InvalidateCurve alone.
    g.UpdateWindow();
    g.InvalidateCurve();
    // The kind modulo 3 gives the size: 0 is small, 2 is large.
    EXPECT_EQ(g.IsInvalid(), kind % 3 == 2) << kind;
    if (g.IsInvalid()) {
      EXPECT_EQ(g.InvalidRect(), DYNA_CURVE_AREA);
    }
  }
}

TEST_F(DynaGraphTest, SmallKindsTakeTheFocusAndAClickNotifies) {
  Record r;
  for (int kind : {0, 3, 6, 2}) {
    // page_ is shared by all rounds, so old notices must go before the counts are taken.
    page_.notices.clear();
    CCDynaGraph g;
    g.Create({0, 0}, &page_, r.bytes, kind, 700 + kind);
    g.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(5, 5));
    g.WindowProc(ui::WM_LBUTTONUP, 0, At(5, 5));
    const bool small = kind % 3 == 0;
    EXPECT_EQ(g.IsFocused(), small) << kind;
    EXPECT_EQ(page_.Of(WMU_CONTROL_FOCUS).size(), small ? 1u : 0u) << kind;
    EXPECT_EQ(page_.Of(WMU_GRAPH_CLICKED), (std::vector<Notice>{{WMU_GRAPH_CLICKED, 700u + kind, 0}})) << kind;
  }
}

// Only the saving is checked; no pixels are compared. The graphs are declared after the sheet and
// the records, so they are destroyed before either.
TEST_F(DynaGraphTest, RendersTheThreeSizes) {
  RecordingWindow sheet;
  sheet.Create(nullptr, {0, 0, 760, 260}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  Record comp, expander, compander, gate;
  comp.Type(COMP_TYPE_COMP).Ratio(9).Knee(2).Threshold(-24).Gain(6);
  expander.Type(COMP_TYPE_EXPANDER).Ratio(7).Threshold(-30);
  compander.Type(COMP_TYPE_COMPANDER_H).Ratio(5).Knee(20).Threshold(-20).Gain(-12);
  gate.Type(0).Gain(-40).Threshold(-36);
  CCDynaGraph graphs[6];
  graphs[0].Create({4, 4}, &sheet, comp.bytes, 3, 1);
  graphs[1].Create({4, 80}, &sheet, gate.bytes, 0, 2);
  graphs[2].Create({80, 4}, &sheet, comp.bytes, 4, 3);
  graphs[3].Create({270, 4}, &sheet, compander.bytes, 5, 4);
  graphs[4].Create({520, 4}, &sheet, expander.bytes, 5, 5);
  graphs[5].Create({80, 190}, &sheet, gate.bytes, 6, 6);
  const std::string dir = VX4E_TEST_OUTPUT_DIR;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(sheet.Grab().SavePng(dir + "/dyna_graphs.png"));
}

}  // namespace
