#pragma once
// The channel text of a row in a list of names, by list kind (INPUT CH, MIX, MATRIX, STEREO,
// DCA), and the font it is shown in.
constexpr int NAME_LIST_KIND_COUNT = 5;

// `text` holds DISPLAY_NAME_SIZE bytes; empty for a kind or index out of range.
void NameListChannelText(int kind, int index, char* text);
int NameListChannelFont(int kind);
