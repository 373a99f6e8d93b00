#pragma once
// Channel module accessors: channel ON, fader, balance, DCA and mute group assignment, CUE,
// MUTE SAFE, RECALL SAFE, insert and direct out, and pair flags read only. Engine Setup
// fields belong to the selected engine.

// Groups 9-12 (n 8-11) are shared between the input and the output side.
constexpr int SHARED_GROUP_FIRST = 8;

void SetInputChannelOn(int ch, int on);
int GetInputChannelOn(int ch);
void SetInputFader(int ch, int level);
int GetInputFader(int ch);
void SetInputDcaAssign(int ch, int n, int on);
int GetInputDcaAssign(int ch, int n);
void SetInputMuteGroupAssign(int ch, int n, int on);
int GetInputMuteGroupAssign(int ch, int n);
void SetInputInsertPoint(int ch, int point);
int GetInputInsertPoint(int ch);
void SetInputInsertOn(int ch, int on);
int GetInputInsertOn(int ch);
void SetInputDirectOutPoint(int ch, int point);
void SetInputDirectOutLevel(int ch, int level);
int GetInputDirectOutLevel(int ch);
void SetInputRecallSafe(int ch, int on);
int GetInputRecallSafe(int ch);
void SetInputMuteSafe(int ch, int on);
int GetInputMuteSafe(int ch);
void SetInputCue(int ch, int on);
int GetInputCue(int ch);
void SetInputPortRecallSafe(int ch, int on);

void SetOutputChannelOn(int ch, int on);
int GetOutputChannelOn(int ch);
void SetOutputFader(int ch, int level);
int GetOutputFader(int ch);
void SetOutputBalance(int ch, int balance);
int GetOutputBalance(int ch);
void SetOutputDcaAssign(int ch, int n, int on);
int GetOutputDcaAssign(int ch, int n);
void SetOutputMuteGroupAssign(int ch, int n, int on);
int GetOutputMuteGroupAssign(int ch, int n);
void SetOutputInsertPoint(int ch, int point);
int GetOutputInsertPoint(int ch);
void SetOutputInsertOn(int ch, int on);
int GetOutputInsertOn(int ch);
void SetOutputCue(int ch, int on);
int GetOutputCue(int ch);
void SetOutputMuteSafe(int ch, int on);
int GetOutputMuteSafe(int ch);
void SetOutputRecallSafe(int ch, int on);
int GetOutputRecallSafe(int ch);
int GetOutputPairFlag2211(int ch);
int GetOutputPairFlag2214(int ch);
int GetOutputFlag9944(int ch);
// Engine Setup byte and bit; false for a channel out of range.
bool OutputMuteSafeBit(int ch, int* byte, int* bit);
bool OutputRecallSafeBit(int ch, int* byte, int* bit);

// Which side uses shared group n (kind 0 DCA, 1 mute group): 2 an input, 1 an output, 0 none.
int GetDcaMuteGroupUser(int side, int n, int kind);
