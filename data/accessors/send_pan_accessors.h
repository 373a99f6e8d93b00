#pragma once
// Mix send and pan accessors: how an input channel feeds the 48 MIX buses and the stereo bus.
// Channel -1 is the library edit record where it has a field.

void SetInputMixSendOn(int ch, int mix, int on);
int GetInputMixSendOn(int ch, int mix);
// To the even MIX of a paired MIX pair the value is a pan 0..126, sent in the pan form.
void SetInputMixSendLevel(int ch, int mix, int value);
int GetInputMixSendLevel(int ch, int mix);   // the raw send byte
void SetInputMixSendPrePost(int ch, int mix, int pre);
int GetInputMixSendPrePost(int ch, int mix);
void SetInputPrePoint(int ch, int point);
int GetInputPrePoint(int ch);
void SetInputToStereo(int ch, int on);
int GetInputToStereo(int ch);
void SetInputFixedMixPan(int ch, int on);
int GetInputFixedMixPan(int ch);
void SetInputPan(int ch, int pan);
void SetInputPanRaw(int ch, int pan);
int GetInputPan(int ch);
int GetInputPanRaw(int ch);
void SetInputPairPanMode(int ch, int mode);
int GetInputPairPanModeByte(int ch);
int GetInputPairPanMode(int ch);
void SetInputVariPanLink(int ch, int on);
int GetInputVariPanLink(int ch);
void SetMixBusFixed(int mix, int fix);
int IsMixBusFixed(int mix);
// Where a MIX pair's sends are taken: 1 after the TO ST switch, 0 after the ON switch. The
// same bit as the pair's SURR flag.
void SetMixPairPostPoint(int mix, int post);
int GetMixPairPostPoint(int mix);
void SetPanNominalPosition(int on);
int GetPanNominalPosition();

// The send-on bit and the send byte of a channel to one MIX, without the pan form (the
// surround bus sends use them).
void SendInputMixSendOnBit(int ch, int mix, int on);
void SendInputMixSendByte(int ch, int mix, int value);
