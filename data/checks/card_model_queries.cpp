/*
 * Looks a card id up in the current I/O model and confirms that the row found carries that id
 * before reading its flags.
 */
#include "data/checks/card_model_queries.h"

#include "data/accessors/io_model_seam.h"

namespace {
constexpr int kDigitalUnitFlag = 0x20;
}

bool IsListedCardModel(int id) {
  const auto& rows = CurrentIoModel().cardModels;
  const int row = FindCardModel(id);
  return row >= 0 && row < static_cast<int>(rows.size()) && rows[static_cast<size_t>(row)].id == id;
}

bool IsDigitalUnitCard(int id) { return IsListedCardModel(id) && (CardModelFlags(FindCardModel(id)) & kDigitalUnitFlag) != 0; }
