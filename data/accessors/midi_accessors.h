#pragma once
// The head of the MIDI area: for program change (k 0) and control change (k 1) the Tx (d 0)
// and Rx (d 1) MIDI channel and port, and a mode byte of switches. A k or d out of range
// sends nothing and reads 0.

// The byte addresses, or -1 for a k or d out of range.
int MidiChannelAddress(int k, int d);
int MidiPortAddress(int k, int d);
int MidiModeByteAddress(int k);

void SetMidiChannel(int k, int d, int channel);
int GetMidiChannel(int k, int d);
void SetMidiPort(int k, int d, int port);
int GetMidiPort(int k, int d);
int GetMidiModeFlags(int k);
// Bit n (0-7) of the mode byte set (on) or cleared; the whole byte is sent.
void SetMidiModeFlag(int k, int n, int on);
// Bit 0 of the mode byte: the function's MIDI MODE.
void SetMidiMode(int k, int on);
int GetMidiMode(int k);
// Bits 1-3 of the program change mode byte.
void SetProgramChangeFlag1(int on);
int GetProgramChangeFlag1();
void SetProgramChangeFlag2(int on);
int GetProgramChangeFlag2();
void SetProgramChangeFlag3(int on);
int GetProgramChangeFlag3();
