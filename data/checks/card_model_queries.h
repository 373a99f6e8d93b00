#pragma once
// What the checks ask of the I/O model's card model table.

// True when `id` is a row of the card model table (255 no card and 254 unknown are rows).
bool IsListedCardModel(int id);
// True when the card model has the digital-unit flag (bit 5): the cards whose port settings
// a digital I/O unit keeps.
bool IsDigitalUnitCard(int id);
