/*
 * Decides whether a card fits a side or a unit type from the flags in one table. The flag queries
 * go through FindCardModel, so an id that is not listed gets the UNKNOWN row. That row has no
 * flags, so it lacks any bit that a query asks for.
 */
#include "data/io/card_models.h"

#include "data/io/unit_types.h"

// UNKNOWN must stay last because the search stops there, and the header fixes the row numbers of
// BLANK and UNKNOWN.
const CardModel CardModelTable[CARD_MODEL_COUNT] = {
    {5, 0x06B, "QL4-AT", 6, {193, 585, 594}},
    {1, 0x06B, "QL4-TD", 6, {197, 583, 592}},
    {2, 0x06B, "QL4-AE", 6, {195, 584, 593}},
    {3, 0x026, "QL2-DA", 6, {564, 580, 589}},
    {4, 0x029, "QL4-AD", 6, {562, 581, 590}},
    {6, 0x025, "QL2-AD", 6, {561, 582, 591}},
    {9, 0x02A, "QL4-DA96", 8, {924, 925, 926}},
    {18, 0x029, "TX6AD", 5, {709, 717, 716}},
    {19, 0x02A, "TX6DA", 5, {718, 720, 719}},
    {125, 0x095, "VNR2-ML", 7, {477, 587, 596}},
    {126, 0x015, "VNR4-AD", 7, {191, 586, 595}},
    {127, 0x016, "VNR4-DA", 7, {189, 579, 588}},
    {112, 0x095, "VNR2-MLAB", 9, {876, 880, 877}},
    {118, 0x115, "VNR4-MLF", 8, {879, 882, 878}},
    {255, 0x000, "BLANK", 5, {600, 600, 600}},
    {254, 0x000, "UNKNOWN", 7, {721, 721, 721}},
};

int FindCardModel(int id) {
  for (int row = 0; row < CARD_MODEL_COUNT; ++row) {
    const int rowId = static_cast<int>(CardModelTable[row].id);
    if (rowId == id || rowId == CARD_UNKNOWN) return row;
  }
  return CARD_ROW_UNKNOWN;
}

int CardFlags(int id) { return static_cast<int>(CardModelTable[FindCardModel(id)].flags); }

int IsCardWrongSide(int id, int side) {
  if (id == CARD_NONE) return 0;
  const int bit = side ? CARD_FLAG_OUTPUT : CARD_FLAG_INPUT;
  return (CardFlags(id) & bit) == 0;
}

int CheckCardModelFlags(int type, int id) {
  if (!IsUnitType(type)) return 0;
  int need = CARD_FLAG_DIGITAL_UNIT;
  if (type < UNIT_RW3) need = CARD_FLAG_INPUT | CARD_FLAG_ANALOG_UNIT;
  else if (type < UNIT_RXZ3_OUT_LOW) need = CARD_FLAG_OUTPUT | CARD_FLAG_ANALOG_UNIT;
  // All needed bits must be present: 0x029 has the input bit but lacks 0x010, so it does not fit
  // an analog input unit.
  return (CardFlags(id) & need) != need;
}
