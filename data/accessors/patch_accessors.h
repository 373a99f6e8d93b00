#pragma once
// Patch accessors: the selected channels and GEQ, the special patch points, the patch of an
// effect return with everything it displaces, GEQ inserts with pairs kept together, and
// searches over the patch words. Every Patch write goes through the checked writes of the
// I/O model; a refusal under the parameter lock stops a multi-step operation (1 = refused).

constexpr int TALKBACK_OUT_ID = 380;
constexpr int OSCILLATOR_OUT_ID = 381;
constexpr int EFFECT_RETURN_FIRST = 332;
constexpr int GEQ_OUTPUT_FIRST = 348;
constexpr int OUTPUT_TARGET_FIRST = 224;   // channel target of output 0

void SetSelectedInputChannel(int ch);
void SetSelectedOutputChannel(int ch);
void SetSelectedGeq(int g);
int SetTalkbackOscOutPatch(int which, int wordAddress);
int SetPatchWord756(int a, int b, int value);
int SetEnginePatchWord(int value);
int SetPatchWord748(int which, int value);
void SetSceneWord18858(int port);
int SetPatchWord1148(int a, int b, int target);
int GetPatchWord1148(int a, int b);
int PatchEffectReturn(int e, int s, int address);
int FindEffectReturnSlot(int e, int s);
int IsPatchTargetPaired(int target);
int IsPatchAddressPaired(int address);
int GetGeqInsertTarget(int g);
// The channel GEQ g is inserted into: g's send comes from that channel's INSERT OUT and the
// channel's insert returns from g. An input channel 0-111 or an output channel's target
// 224-299; GEQ_INSERT_UNPATCHED when g's send is unpatched, GEQ_INSERT_ELSEWHERE when it is
// patched from anything else (a direct out, or a channel whose insert returns from elsewhere).
constexpr int GEQ_INSERT_UNPATCHED = -2;
constexpr int GEQ_INSERT_ELSEWHERE = -1;
int GetGeqInsertChannel(int g);
int FindGeqForOutput(int ch);
int SetGeqInsertPatch(int g, int target);
// GEQ_INSERT_REFUSED when a write was refused (the parameter lock), else 0.
constexpr int GEQ_INSERT_REFUSED = 1;
int AssignGeqInsert(int g, int target);
int FindPatchEntry(int isOutput, int value);
int SetInputPatchFromList();
int IsPatchWordSet(int address);
int IsValueInPatchRange(int value, int first, int end);
