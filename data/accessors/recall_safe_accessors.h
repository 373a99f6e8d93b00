#pragma once
// RECALL SAFE (Engine Setup of the selected engine) and SELECTIVE RECALL (Scene, travels with
// each scene) flags of every channel: a whole-channel flag and parameter-group flags. The
// setters only send; the pages read the flags with the area getters.

constexpr int ALL_GROUPS = -1;   // g = -1 clears every group of the channel

void SetInputRecallSafeFlag(int ch, int on);
void SetInputSelectiveRecall(int ch, int on);
void SetOutputRecallSafeFlag(int ch, int on);
void SetOutputSelectiveRecall(int ch, int on);
void SetInputRecallSafeGroup(int ch, int g, int on);
void SetInputSelectiveRecallGroup(int ch, int g, int on);
void SetOutputRecallSafeGroup(int ch, int g, int on);
void SetOutputSelectiveRecallGroup(int ch, int g, int on);
