#pragma once
// Where a port's card, its A/B select and its name record lie, and the resets of unit and
// port names. Unit names are 8 characters at 784 + 8 slot; the port name records 4
// characters in a 128-byte block per unit (input units at 912, output units at 2192).
#include <cstdint>

constexpr int UNIT_NAME_FIRST = 784;
constexpr int UNIT_NAME_SIZE = 8;
constexpr int INPUT_PORT_NAMES_FIRST = 912;
constexpr int OUTPUT_PORT_NAMES_FIRST = 2192;
constexpr int PORT_NAME_BLOCK_SIZE = 128;
constexpr int PORT_NAME_SIZE = 4;
constexpr int UNIT_AB_SELECT_FIRST = 148;   // + 38 n
constexpr int UNIT_PORT_SETTINGS_SIZE = 38;

// Card slot and channel of a unit port's local index l (0-31) by the unit type.
void UnitPortCardSlot(int unitType, int l, int* slot, int* channel);

// The card id that holds input port 0-319 (255 beyond, or with no card).
int GetPortCardType(int port);
int IsPortInputB(int port);
// Unit-area address of a port's name record, 0 when its card slot is empty. side: -1 the
// selected input, 0 input A, 1 input B.
int PortToUnitAddress(int port, int side);
int OutputPortToUnitAddress(int port);
int CardPortNameOffset(int slot, int c, int k);
int UnitNameOffset(int slot);

// Clear the name records that card slot c keeps no longer once newCard replaces its card.
void ResetCardPortNames(int isOutput, int n, int c, int newCard);
// Clear all names of a slot, or those of each card that does not fit the detected unit.
void ResetUnitSlotNames(int slot, int all);

// Copies the n-character name without leading and trailing characters of code 32 or below
// into dest (n + 1 bytes) and returns its length; src and dest may be the same buffer.
int TrimName(const char* src, char* dest, int n);
