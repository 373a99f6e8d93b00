#pragma once
// LCR and surround accessors: LCR switch and centre spread of inputs and outputs, the
// surround panning of input channels, the surround bus sends and the SURR flag of MIX pairs.

void SetInputLcrOn(int ch, int on);
int GetInputLcrOn(int ch);
int GetInputSurroundFlags(int ch);   // the channel's own record byte 3
void SetInputCsr(int ch, int value);
int GetInputCsr(int ch);
void SetInputSurroundPan(int ch, int x, int y);
int GetInputSurroundPanAxis(int ch, int axis);
int GetInputSurroundPanX(int ch);
int GetInputSurroundPanY(int ch);
void SetInputSurroundFrontDivergence(int ch, int value);
int GetInputSurroundFrontDivergence(int ch);
void SetInputSurroundRearDivergence(int ch, int value);
int GetInputSurroundRearDivergence(int ch);
void SetInputDivergenceLink(int ch, int on);
int GetInputDivergenceLink(int ch);
// Pair properties: kept on the even channel's record whichever member is passed.
void SetInputSurroundLink(int ch, int on);
int GetInputSurroundLink(int ch);
void SetInputSurroundLinkPattern(int ch, int pattern);
int GetInputSurroundLinkPattern(int ch);
// Surround bus k 0-8 (8 the LFE) through the MIX that carries it; nothing when none does.
void SetInputSurroundBusOn(int ch, int bus, int on);
int GetInputSurroundBusOn(int ch, int bus);
void SetInputLfeLevel(int ch, int level);
int GetInputLfeLevel(int ch);
int IsSurroundBus(int mix);
void SetMixPairSurround(int mix, int on);
int IsMixPairSurround(int mix);
void SetOutputLcrOn(int ch, int on);
int GetOutputLcrOn(int ch);
void SetOutputCsr(int ch, int value);
int GetOutputCsr(int ch);
