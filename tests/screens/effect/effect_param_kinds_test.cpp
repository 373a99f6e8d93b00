// The parameter-kind catalogue as data: the generated text tables, the irregular time tables,
// the kinds' rows and name rules, and the layout records checked against them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "controls/graphs/effect_graph.h"
#include "sections/dynamics/dynamics_texts.h"
#include "screens/effect/effect/effect_param_kinds.h"
#include "screens/effect/effect/effect_type_layouts.h"

namespace {

std::string Row(EffectTable t, int r) {
  const EffectTextTable table = EffectKindTable(t);
  return r >= 0 && r < table.count ? table.rows[r] : "<none>";
}
int Rows(EffectTable t) { return EffectKindTable(t).count; }

// The listed rows are mostly table ends and places where the format changes, such as RevTime going
// from " 9.5" at row 56 to "10  " at row 57. Padding blanks are part of the expected text.
// BandLevel shows the arithmetic: it steps by 0.1 with zero at row 960, so row 951 is " -0.9" and
// row 1080 is "+12.0".
TEST(EffectParamKinds, RuleBuiltTablesHaveTheirRowsAndTexts) {
  struct Case {
    EffectTable table;
    int rows;
    int row;
    const char* text;
  };
  // Rows: table, its row count, a row and its text.
  const Case cases[] = {
      {EffectTable::RevTime, 84, 0, " 0.3"},       {EffectTable::RevTime, 84, 56, " 9.5"},
      {EffectTable::RevTime, 84, 57, "10  "},      {EffectTable::RevTime, 84, 83, "99  "},
      {EffectTable::Hpf, 105, 0, " Thru"},         {EffectTable::Hpf, 105, 1, "  21 "},
      {EffectTable::Hpf, 105, 104, "8.00k"},       {EffectTable::Lpf, 102, 0, "  50 "},
      {EffectTable::Lpf, 102, 100, "16.0k"},       {EffectTable::Lpf, 102, 101, " Thru"},
      {EffectTable::Crossover, 104, 0, " 21.2"},   {EffectTable::EqF, 77, 0, " 100 "},
      {EffectTable::EqF, 77, 1, " 106 "},          {EffectTable::BandF, 125, 0, "16.0 "},
      {EffectTable::BandF, 125, 124, "20.0k"},     {EffectTable::LevelOff0, 62, 0, "OFF"},
      {EffectTable::LevelOff0, 62, 52, " -9"},     {EffectTable::LevelOff0, 62, 61, " 0 "},
      {EffectTable::BandLevel, 1081, 0, "-96.0"},  {EffectTable::BandLevel, 1081, 951, " -0.9"},
      {EffectTable::BandLevel, 1081, 960, "  0.0"}, {EffectTable::BandLevel, 1081, 961, " +0.1"},
      {EffectTable::BandLevel, 1081, 1080, "+12.0"}, {EffectTable::PlusMinus10, 21, 9, " -1"},
      {EffectTable::PlusMinus10, 21, 10, "  0"},   {EffectTable::PlusMinus10, 21, 20, "+10"},
      {EffectTable::Minus6Off, 62, 0, "-6.0"},     {EffectTable::Minus6Off, 62, 60, "0.0"},
      {EffectTable::Minus6Off, 62, 61, "OFF"},     {EffectTable::MidQ, 61, 0, " 0.50"},
      {EffectTable::MidQ, 61, 1, " 0.53"},         {EffectTable::MidQ, 61, 52, "10.08"},
      {EffectTable::MidQ, 61, 60, "16.00"},        {EffectTable::InputDynK7, 201, 0, "-180.0"},
      {EffectTable::InputDynK7, 201, 1, "-138.0"}, {EffectTable::InputDynK7, 201, 2, "-120.0"},
      {EffectTable::InputDynK7, 201, 4, "-101.9"}, {EffectTable::InputDynK7, 201, 5, "-96.12"},
      {EffectTable::InputDynK7, 201, 137, " -9.86"}, {EffectTable::InputDynK7, 201, 200, "  0.00"},
      {EffectTable::RatioDynK5, 121, 0, "1.00"},   {EffectTable::RatioDynK5, 121, 61, "4.10"},
      {EffectTable::RatioDynK5, 121, 86, "10.0"},  {EffectTable::RatioDynK5, 121, 116, "150"},
      {EffectTable::RatioDynK5, 121, 120, " \x10\x11 "}, {EffectTable::Note2to14, 13, 0, "\x84\x85"},
      {EffectTable::Note0to14, 15, 14, "\x9C\x9D"}, {EffectTable::LoFreq, 59, 0, "22.0 "},
      {EffectTable::LoFreq, 59, 13, " 100 "},      {EffectTable::LoFreq, 59, 58, "18.0k"},
      {EffectTable::HpfHaloZ, 53, 0, "Thru"},      {EffectTable::HpfHaloZ, 53, 14, "100"},
      {EffectTable::HpfHaloZ, 53, 52, "8.00k"},    {EffectTable::LpfHaloZ, 27, 0, "1.00k"},
      {EffectTable::LpfHaloZ, 27, 26, "Thru"},
  };
  for (const Case& c : cases) {
    // A wrong count does not end the loop, so the text of the same case is still compared and
    // every case reports.
    EXPECT_EQ(Rows(c.table), c.rows) << static_cast<int>(c.table);
    EXPECT_EQ(Row(c.table, c.row), c.text) << static_cast<int>(c.table) << " row " << c.row;
  }
}

TEST(EffectParamKinds, EveryRowFitsSevenCharactersAndEveryKindReachesItsTable) {
  // Value 0 is left out; every value from 1 up to Count must reach a table with rows, so a new
  // enumerator without a table fails here.
  for (int t = 1; t < static_cast<int>(EffectTable::Count); ++t) {
    const EffectTextTable table = EffectKindTable(static_cast<EffectTable>(t));
    ASSERT_GT(table.count, 0) << t;
    // strlen leaves out the terminator, so a buffer for any row needs 8 bytes.
    for (int r = 0; r < table.count; ++r) EXPECT_LE(std::strlen(table.rows[r]), 7u) << t << " row " << r;
  }
  // A text kind's knob never passes its table's last row.
  for (int k = 0; k < kEffectKindCount; ++k) {
    const EffectKindRow& row = EffectKindRowOf(static_cast<EffectKind>(k));
    // Scale 0 marks a kind whose value picks a table row; kinds with a scale, or without a table,
    // are passed over.
    if (row.scale == 0 && row.table != EffectTable::None) {
      // The knob counts from 0, so a table of 62 rows needs a max of 61. Equality also catches a
      // max that stops short and leaves rows out of reach.
      EXPECT_EQ(row.max + 1, Rows(row.table)) << "kind " << k;
    }
  }
}

TEST(EffectParamKinds, IrregularTimeTablesKeepTheirListedRowsAndRise) {
  struct Anchors {
    EffectTable table;
    int rows;
    // Pairs of row index and exact text.
    std::vector<std::pair<int, const char*>> listed;
  };
  const Anchors cases[] = {
      {EffectTable::AttackDynK7, 201, {{0, "0.022"}, {50, "1.597"}, {150, "24.56"}, {200, "50.40"}}},
      {EffectTable::AttackDynK5, 284, {{0, "0.010"}, {71, "0.140"}, {213, "9.826"}, {283, "80.00"}}},
      {EffectTable::ReleaseDynK7, 201, {{0, " 10.88"}, {100, "144.22"}, {199, "538.90"}, {200, "544.22"}}},
      {EffectTable::ReleaseDynK5, 301, {{2, "  6.4"}, {75, " 22.2"}, {225, "280.9"}, {300, "999.0"}}},
  };
  for (const Anchors& c : cases) {
    // A wrong count ends the whole test, as the listed indexes would no longer mean the same rows.
    ASSERT_EQ(Rows(c.table), c.rows);
    for (const auto& [r, text] : c.listed) EXPECT_EQ(Row(c.table, r), text);
    const EffectTextTable t = EffectKindTable(c.table);
    // atof skips the leading blanks, so the rows compare as numbers: "  6.4" counts as 6.4. Equal
    // neighbours pass; only a fall fails.
    for (int r = 1; r < t.count; ++r) EXPECT_LE(std::atof(t.rows[r - 1]), std::atof(t.rows[r])) << r;
    // Samples one neighbouring pair a third of the way in: rows 67 and 68 of a 201-row table.
    EXPECT_EQ(std::strlen(t.rows[t.count / 3 + 1]), std::strlen(t.rows[t.count / 3])) << "rows keep their width";
  }
}

// The same kind can be named by any of the three numbers. On slot 18 SwitchDyn is "ST LINK" for
// type 36 but "SIDEHPF2" for type 34, and TapeSetting with parameter 8 is "MAKE UP" on slot 4 but
// has no name on slot 5.
TEST(EffectParamKinds, NameRulesFollowTypeSlotAndParameter) {
  struct Case {
    EffectKind kind;
    int type, slot, param;
    const char* name;   // nullptr: the label keeps its text
  };
  const Case cases[] = {
      {EffectKind::Delay5460, 21, 0, 0, "DELAY L"}, {EffectKind::Delay5460, 22, 2, 4, "DELAY R"},
      {EffectKind::Delay5460, 24, 4, 8, "FB.DELAY"}, {EffectKind::Delay5460, 23, 9, 9, nullptr},
      {EffectKind::Delay5460, 4, 0, 0, "DELAY"},     {EffectKind::Note14, 21, 1, 2, "NOTE L"},
      {EffectKind::Level99, 16, 16, 9, "FB.LEVEL"},  {EffectKind::Level99, 4, 17, 15, "LEVEL"},
      {EffectKind::Decay, 29, 6, 6, "RELEASE"},      {EffectKind::Diffusion, 32, 5, 6, "DIFF."},
      {EffectKind::MixBalance, 15, 18, 10, "CHO-REV"}, {EffectKind::MixBalance, 5, 18, 10, nullptr},
      {EffectKind::Gain, 25, 14, 10, "EQ G"},        {EffectKind::Q, 27, 16, 10, "Q"},
      {EffectKind::InOutDyn, 34, 0, 0, "INPUT 1"},   {EffectKind::InOutDyn, 36, 5, 5, "OUTPUT 1"},
      {EffectKind::InOutDyn, 37, 5, 5, "OUTPUT"},    {EffectKind::SwitchDyn, 36, 18, 18, "ST LINK"},
      {EffectKind::SwitchDyn, 34, 18, 18, "SIDEHPF2"}, {EffectKind::TapeSetting, 39, 16, 9, "TP SPEED"},
      {EffectKind::TapeSetting, 39, 4, 8, "MAKE UP"},   {EffectKind::TapeSetting, 39, 5, 8, nullptr},
      {EffectKind::Unnamed10, 29, 12, 3, ""},        {EffectKind::BandF, 38, 9, 9, nullptr},
  };
  for (const Case& c : cases) {
    const char* name = ResolveEffectKind(c.kind, c.type, c.slot, c.param).name;
    // A null name and an empty one are different results: Unnamed10 must give "", which is a name,
    // while null leaves the label alone.
    if (!c.name)
      EXPECT_EQ(name, nullptr) << c.type << "/" << c.slot;
    else
      EXPECT_STREQ(name, c.name) << c.type << "/" << c.slot;
  }
}

TEST(EffectParamKinds, CaptionsComeFromTheRowOrTheTimeTable) {
  const char* low = nullptr;
  const char* high = nullptr;
  // The empty time table shows that this kind needs none: both captions come from its row.
  ASSERT_TRUE(EffectKindCaptions(EffectKindRowOf(EffectKind::Delay4000), {}, low, high));
  EXPECT_STREQ(low, "0.0");
  EXPECT_STREQ(high, "4000");
  // Hold takes its captions from the table passed in, here the 48 kHz one, handed over with its
  // row count.
  ASSERT_TRUE(EffectKindCaptions(EffectKindRowOf(EffectKind::Hold), {HoldTexts(DynaClock::Fs48k).data(), HOLD_TEXTS}, low, high));
  EXPECT_STREQ(low, ".02m");
  EXPECT_STREQ(high, "1.96");
  ASSERT_TRUE(EffectKindCaptions(EffectKindRowOf(EffectKind::Decay), {ReleaseTexts(DynaClock::Fs48k).data(), RELEASE_TEXTS}, low, high));
  EXPECT_STREQ(low, "5m");
  EXPECT_STREQ(high, "42.3");
  // A kind may have no captions; the false result is then the only thing to go by, since low and
  // high were set by earlier calls.
  EXPECT_FALSE(EffectKindCaptions(EffectKindRowOf(EffectKind::RevTimeHaloZ), {}, low, high));
}

// Every layout slot's label is the name its kind gives on the layout's type: a wrong kind in a
// record shows here.
TEST(EffectTypeLayouts, EachSlotsKindNamesItsLabelOnEveryType) {
  for (int type = 0; type < EFFECT_TYPE_COUNT; ++type) {
    const EffectTypeLayout* layout = EffectLayoutOf(type);
    // Ends the test before the null layout would be dereferenced below.
    ASSERT_NE(layout, nullptr);
    // Fresh sets for each type: a slot or parameter may recur on another type, but not twice
    // within one layout.
    std::set<int> slots, params;
    for (const EffectSlotDef& d : layout->slots) {
      EXPECT_TRUE(slots.insert(d.slot).second) << type << " slot " << int(d.slot);
      EXPECT_TRUE(params.insert(d.param).second) << type << " param " << int(d.param);
      // Layout records may only use kinds below this bound.
      EXPECT_LT(static_cast<int>(d.kind), kEffectKindLayoutEnd);
      const char* name = ResolveEffectKind(d.kind, type, d.slot, d.param).name;
      // Stricter than the name rules alone, which allow null: in a layout every kind must resolve
      // to a name, MixBalance included.
      ASSERT_NE(name, nullptr) << type << " slot " << int(d.slot);
      // MixBalance is excused only from matching the record's label.
      if (d.kind != EffectKind::MixBalance) {
        EXPECT_STREQ(name, d.label) << layout->member << " type " << type;
      }
    }
    EXPECT_TRUE(slots.count(21)) << "WET on every type";
    EXPECT_LE(layout->frames.size(), 9u);
  }
  // Types outside the range give null on both sides, so callers must check before using the
  // layout.
  EXPECT_EQ(EffectLayoutOf(40), nullptr);
  EXPECT_EQ(EffectLayoutOf(-1), nullptr);
}

}  // namespace
