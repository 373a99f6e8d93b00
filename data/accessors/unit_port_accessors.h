#pragma once
// I/O unit port accessors: the head-amp settings of input ports (A/B select, +48V, gain, a
// second switch), the same through an input channel's patched port, the RECALL SAFE bit of
// a channel's head-amp port, the unit and card behind a port, and the input pair flags GAIN
// GANG and A/B LINK.

constexpr int PORT_GAIN_OFFSET = 10;   // stored = shown - 10
constexpr int PORT_NO_GAIN = 255;

// Unit area byte and bit of a port's setting; false when the port has none. `ab` picks the
// input of a two-input card's channel (0 A, 1 B); -1 takes the one the port has selected.
bool PortAbSelectBit(int port, int* byte, int* bit);
bool PortPhantomBit(int port, int* byte, int* bit, int ab = -1);
bool PortSwitch2Bit(int side, int port, int* byte, int* bit, int ab = -1);
// Unit address of a unit port's gain byte, or -1.
int PortGainAddress(int port, int ab = -1);

void SetPortInputB(int ch, int port, int on);
int GetPortInputB(int port);
void SetPortPhantom(int port, int on, int ab = -1);
int GetPortPhantom(int port, int ab = -1);
void SetPortGain(int port, int shown, int ab = -1);
int GetPortGain(int port, int ab = -1);
void SetPortSwitch2(int side, int port, int on, int ab = -1);
int GetPortSwitch2(int side, int port, int ab = -1);
// Input side: a port; output side: a value held in an output-port patch word.
void GetPortUnitAndCard(int isOutput, int portOrValue, int* unitType, int* cardModel);
// The port patched to the channel, or 0xFFFF (byte and bit -1) when it has no head amp.
int GetChannelPortRecallSafeBit(int ch, int* byte, int* bit);
int GetInputChannelPort(int ch);
void SetInputChannelInputB(int ch, int on);
void SetInputChannelPhantom(int ch, int on);
void SetInputChannelSwitch2(int ch, int on);

void SetInputGainGang(int ch, int on);
int GetInputGainGang(int ch);
void SetInputAbLink(int ch, int on);
int GetInputAbLink(int ch);
int GetInputPairFlag438(int ch);
int GetInputPairFlag441(int ch);
