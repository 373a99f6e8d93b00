#pragma once
// The fixed name texts of channels, buses, ports and unit models.
constexpr int UNIT_MODEL_NAMES = 20;
constexpr int UNIT_MODEL_TALKBACK_1 = 18;

extern const char* const kUnitModelNames[UNIT_MODEL_NAMES];
extern const char* const kStereoShortNames[4];
extern const char* const kStereoLongNames[4];

// The fixed ports: input ports from 320, output ports from 192.
struct FixedPortRange {
  int first, count;
  const char* format;   // printf format of one port
  int perUnit;          // ports per numbered unit: 2 for [L]/[R] pairs, 1 otherwise
};
extern const FixedPortRange kFixedInputPorts[];
extern const FixedPortRange kFixedOutputPorts[];

// The displayed index of input channel ch (0-95) under a PAIR MODE numbering (Common Setup
// byte 45: 0 straight, 1-3 pairs in blocks of 96, 24 and 48), and back.
int PairModeNumbering(int ch, int mode);
int PairModeChannel(int shown, int mode);
