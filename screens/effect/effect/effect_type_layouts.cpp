/*
 * Holds the fixed description of the effect page for types 0-39: which knob slot shows which
 * parameter word, by what kind and label, and which frames and colours go with the knobs. Several
 * types can share a layout, so two tables indexed by type give the row in kEffectLayouts and the
 * selector. EffectLayoutOf and EffectSelectorOf read those tables, while EffectColourFaceOf and
 * EffectFrameRectOf turn colours and frames into drawing values. Nothing here changes at run time.
 * kEffectRateTextSlots in the slot face code names some of these slots by number, so the two must
 * move together.
 */
#include "screens/effect/effect/effect_type_layouts.h"

#include <iterator>

#include "controls/graphs/effect_graph.h"

namespace {

// A frame over the knob slots first..last of one row (the grid column is slot + 2); `rows` 2
// spans the row below as well.
constexpr EffectFrameDef EffectFrameOver(int first, int last, const char* caption, EffectColour colour, int rows = 1) {
  // With twelve columns to a row, slots 0-9 fill columns 2-11 of the upper row and slots 10-21 the
  // whole lower row, which puts slot 12 right under slot 0. Slots 12-14 give column 14 % 12 = 2,
  // width 3 and row 14 / 12 = 1. Column and row come from `first` alone, so a frame must not run
  // across slots 9 and 10: it would pass the last column instead of wrapping.
  return {static_cast<uint8_t>((first + 2) % 12), static_cast<uint8_t>(last - first + 1), static_cast<uint8_t>((first + 2) / 12),
          static_cast<uint8_t>(rows), caption, colour};
}

// Every layout ends with WET on slot 21, outside its frames.
constexpr EffectSlotDef kEffectWetSlot = {21, 21, EffectKind::Wet, "WET"};

// LayoutReverb (type 0).
constexpr EffectFrameDef kReverbFrames[] = {
    EffectFrameOver(0, 5, "REVERB MAIN", EffectColour::Yellow),
    EffectFrameOver(6, 7, "ER.", EffectColour::Green),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 14, "MODULATION", EffectColour::Orange),
    EffectFrameOver(15, 18, "GATE", EffectColour::LightBlue),
};
// A row gives slot, parameter word, kind and label. Slot and word differ because the slots follow
// the frames on screen: the filter pair sits on slots 10 and 11 but reads words 16 and 17. Words
// 1-17 appear once each and word 0 has no knob; type 0 also has the ReverbType selector. HOLD and
// DECAY must stay on slots 17 and 18, where kEffectRateTextSlots expects the texts that follow the
// sampling rate.
constexpr EffectSlotDef kReverbSlots[] = {
    {0, 1, EffectKind::RevTime, "REV TIME"},
    {1, 2, EffectKind::IniDelay, "INI.DELAY"},
    {2, 3, EffectKind::HiRatio, "HI.RATIO"},
    {3, 4, EffectKind::LoRatio24, "LO.RATIO"},
    {4, 5, EffectKind::Diffusion, "DIFFUSION"},
    {5, 6, EffectKind::Density, "DENSITY"},
    {6, 10, EffectKind::Delay100, "DELAY"},
    {7, 11, EffectKind::Balance, "BALANCE"},
    {10, 16, EffectKind::Hpf, "HPF"},
    {11, 17, EffectKind::Lpf, "LPF"},
    {12, 7, EffectKind::Freq40, "FREQ."},
    {13, 8, EffectKind::Depth, "DEPTH"},
    {14, 9, EffectKind::ModDelay30, "MOD DELAY"},
    {15, 12, EffectKind::LevelOff0, "LEVEL"},
    {16, 13, EffectKind::Attack, "ATTACK"},
    {17, 14, EffectKind::Hold, "HOLD"},
    {18, 15, EffectKind::Decay, "DECAY"},
    kEffectWetSlot,
};
// LayoutEarlyRef (type 1).
constexpr EffectFrameDef kEarlyRefFrames[] = {
    EffectFrameOver(0, 5, "ER. MAIN", EffectColour::Yellow),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 14, "FEEDBACK", EffectColour::Orange),
    EffectFrameOver(15, 15, "MOD", EffectColour::LightBlue),
};
// Serves types 1, 2 and 3, which differ in their selector: ErType6 for type 1, ErType2 for 2 and
// 3. Words 1-12 are placed and word 0 has no knob. The feedback words 7-9 go to the lower row,
// after the filters on slots 10 and 11.
constexpr EffectSlotDef kEarlyRefSlots[] = {
    {0, 1, EffectKind::RoomSize, "ROOM SIZE"},
    {1, 2, EffectKind::Liveness, "LIVENESS"},
    {2, 3, EffectKind::IniDelay, "INI.DELAY"},
    {3, 4, EffectKind::Diffusion, "DIFFUSION"},
    {4, 5, EffectKind::Density, "DENSITY"},
    {5, 6, EffectKind::ErNum, "ER. NUM."},
    {10, 10, EffectKind::Hpf, "HPF"},
    {11, 11, EffectKind::Lpf, "LPF"},
    {12, 7, EffectKind::Delay1000, "DELAY"},
    {13, 8, EffectKind::Level99, "LEVEL"},
    {14, 9, EffectKind::HiRatio, "HI.RATIO"},
    {15, 12, EffectKind::SpaceMod, "SPACE MOD"},
    kEffectWetSlot,
};
// LayoutDelayLcr (type 4).
constexpr EffectFrameDef kDelayLcrFrames[] = {
    EffectFrameOver(0, 2, "Lch", EffectColour::Yellow),
    EffectFrameOver(3, 5, "Rch", EffectColour::Green),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 14, "CENTER", EffectColour::Orange),
    EffectFrameOver(15, 18, "FEEDBACK", EffectColour::LightBlue),
};
// Words run left, centre, right, feedback in groups of four, but the screen puts the right channel
// beside the left: slots 3-5 read words 8, 10 and 11, and the centre on slots 12-14 reads 4, 6 and
// 7. In each group the word after Delay5460 has no slot (1, 5, 9 and 13), so a note is two words
// after its delay.
constexpr EffectSlotDef kDelayLcrSlots[] = {
    {0, 0, EffectKind::Delay5460, "DELAY"},
    {1, 2, EffectKind::Note14, "NOTE"},
    {2, 3, EffectKind::Level100, "LEVEL"},
    {3, 8, EffectKind::Delay5460, "DELAY"},
    {4, 10, EffectKind::Note14, "NOTE"},
    {5, 11, EffectKind::Level100, "LEVEL"},
    {10, 17, EffectKind::Hpf, "HPF"},
    {11, 18, EffectKind::Lpf, "LPF"},
    {12, 4, EffectKind::Delay5460, "DELAY"},
    {13, 6, EffectKind::Note14, "NOTE"},
    {14, 7, EffectKind::Level100, "LEVEL"},
    {15, 12, EffectKind::Delay5460, "DELAY"},
    {16, 14, EffectKind::Note14, "NOTE"},
    {17, 15, EffectKind::Level99, "LEVEL"},
    {18, 16, EffectKind::HiRatio, "HI.RATIO"},
    kEffectWetSlot,
};
// LayoutEcho (type 5).
constexpr EffectFrameDef kEchoFrames[] = {
    EffectFrameOver(0, 1, "Lch", EffectColour::Yellow),
    EffectFrameOver(2, 5, "FEEDBACK Lch", EffectColour::Green),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 13, "Rch", EffectColour::Orange),
    EffectFrameOver(14, 17, "FEEDBACK Rch", EffectColour::LightBlue),
    EffectFrameOver(18, 18, "FEEDBACK", EffectColour::LightBlue),
};
// Each channel has two delays: the left reads words 0 and 8, the right 4 and 12, with the note two
// words after each. In the labels the hex escape ends by itself, because neither R nor L is a hex
// digit; a letter from A to F straight after it would be read as part of the number.
constexpr EffectSlotDef kEchoSlots[] = {
    {0, 0, EffectKind::Delay2730, "DELAY"},
    {1, 2, EffectKind::Note14, "NOTE"},
    {2, 8, EffectKind::Delay2730, "DELAY"},
    {3, 10, EffectKind::Note14, "NOTE"},
    {4, 3, EffectKind::Level99, "LEVEL"},
    {5, 11, EffectKind::LrLevel, "L\x1DR LEVEL"},
    {10, 17, EffectKind::Hpf, "HPF"},
    {11, 18, EffectKind::Lpf, "LPF"},
    {12, 4, EffectKind::Delay2730, "DELAY"},
    {13, 6, EffectKind::Note14, "NOTE"},
    {14, 12, EffectKind::Delay2730, "DELAY"},
    {15, 14, EffectKind::Note14, "NOTE"},
    {16, 7, EffectKind::Level99, "LEVEL"},
    {17, 15, EffectKind::RlLevel, "R\x1DL LEVEL"},
    {18, 16, EffectKind::HiRatio, "HI.RATIO"},
    kEffectWetSlot,
};
// LayoutChorus (type 6).
constexpr EffectFrameDef kChorusFrames[] = {
    EffectFrameOver(0, 5, "CHORUS MAIN", EffectColour::Yellow),
    EffectFrameOver(12, 13, "LOW SHELVING", EffectColour::Green),
    EffectFrameOver(14, 16, "PEQ", EffectColour::Orange),
    EffectFrameOver(17, 18, "HIGH SHELVING", EffectColour::LightBlue),
};
// Words follow screen order: slots 0-5 read words 0-5 and slots 12-18 read slot - 6. The kinds on
// slots 12-18 form an equaliser that the flange, symphonic, phaser, auto pan, tremolo and two of
// the dynamic layouts repeat; only the distance between slot and word changes, with the number of
// main parameters.
constexpr EffectSlotDef kChorusSlots[] = {
    {0, 0, EffectKind::Freq40, "FREQ."},
    {1, 1, EffectKind::Note2to14, "NOTE"},
    {2, 2, EffectKind::PmDepth, "PM DEPTH"},
    {3, 3, EffectKind::AmDepth, "AM DEPTH"},
    {4, 4, EffectKind::ModDelay500, "MOD DELAY"},
    {5, 5, EffectKind::Wave, "WAVE"},
    {12, 6, EffectKind::FreqThru8k, "FREQ."},
    {13, 7, EffectKind::Gain, "GAIN"},
    {14, 8, EffectKind::Freq100to8k, "FREQ."},
    {15, 9, EffectKind::Gain, "GAIN"},
    {16, 10, EffectKind::Q, "Q"},
    {17, 11, EffectKind::Freq50Thru, "FREQ."},
    {18, 12, EffectKind::Gain, "GAIN"},
    kEffectWetSlot,
};
// LayoutFlange (type 7).
constexpr EffectFrameDef kFlangeFrames[] = {
    EffectFrameOver(0, 4, "FLANGE MAIN", EffectColour::Yellow),
    EffectFrameOver(5, 6, "FEEDBACK", EffectColour::Yellow),
    EffectFrameOver(12, 13, "LOW SHELVING", EffectColour::Green),
    EffectFrameOver(14, 16, "PEQ", EffectColour::Orange),
    EffectFrameOver(17, 18, "HIGH SHELVING", EffectColour::LightBlue),
};
// WAVE is word 6 but stands on slot 4 with the main group, which moves the feedback words 4 and 5
// to slots 5 and 6. The equaliser reads slot - 5: slot 12 is word 7 and slot 18 is word 13.
constexpr EffectSlotDef kFlangeSlots[] = {
    {0, 0, EffectKind::Freq40, "FREQ."},
    {1, 1, EffectKind::Note2to14, "NOTE"},
    {2, 2, EffectKind::Depth, "DEPTH"},
    {3, 3, EffectKind::ModDelay500, "MOD DELAY"},
    {4, 6, EffectKind::Wave, "WAVE"},
    {5, 4, EffectKind::Level99, "LEVEL"},
    {6, 5, EffectKind::HiRatio, "HI.RATIO"},
    {12, 7, EffectKind::FreqThru8k, "FREQ."},
    {13, 8, EffectKind::Gain, "GAIN"},
    {14, 9, EffectKind::Freq100to8k, "FREQ."},
    {15, 10, EffectKind::Gain, "GAIN"},
    {16, 11, EffectKind::Q, "Q"},
    {17, 12, EffectKind::Freq50Thru, "FREQ."},
    {18, 13, EffectKind::Gain, "GAIN"},
    kEffectWetSlot,
};
// LayoutSymphonic (type 8).
constexpr EffectFrameDef kSymphonicFrames[] = {
    EffectFrameOver(0, 4, "SYMPHONIC MAIN", EffectColour::Yellow),
    EffectFrameOver(12, 13, "LOW SHELVING", EffectColour::Green),
    EffectFrameOver(14, 16, "PEQ", EffectColour::Orange),
    EffectFrameOver(17, 18, "HIGH SHELVING", EffectColour::LightBlue),
};
// A single DEPTH stands where the chorus has PM DEPTH and AM DEPTH, so the equaliser starts one
// word earlier and reads slot - 7, ending with word 11 on slot 18.
constexpr EffectSlotDef kSymphonicSlots[] = {
    {0, 0, EffectKind::Freq40, "FREQ."},
    {1, 1, EffectKind::Note2to14, "NOTE"},
    {2, 2, EffectKind::Depth, "DEPTH"},
    {3, 3, EffectKind::ModDelay500, "MOD DELAY"},
    {4, 4, EffectKind::Wave, "WAVE"},
    {12, 5, EffectKind::FreqThru8k, "FREQ."},
    {13, 6, EffectKind::Gain, "GAIN"},
    {14, 7, EffectKind::Freq100to8k, "FREQ."},
    {15, 8, EffectKind::Gain, "GAIN"},
    {16, 9, EffectKind::Q, "Q"},
    {17, 10, EffectKind::Freq50Thru, "FREQ."},
    {18, 11, EffectKind::Gain, "GAIN"},
    kEffectWetSlot,
};
// LayoutPhaser (type 9).
constexpr EffectFrameDef kPhaserFrames[] = {
    EffectFrameOver(0, 4, "PHASER MAIN", EffectColour::Yellow),
    EffectFrameOver(5, 6, "FEEDBACK", EffectColour::Yellow),
    EffectFrameOver(12, 13, "LOW SHELVING", EffectColour::Green),
    EffectFrameOver(14, 16, "PEQ", EffectColour::Orange),
    EffectFrameOver(17, 18, "HIGH SHELVING", EffectColour::LightBlue),
};
// The feedback words 3 and 4 go to slots 5 and 6, behind OFFSET and STAGE from words 5 and 6,
// which keeps the main frame in one piece. The equaliser words match the flange layout.
constexpr EffectSlotDef kPhaserSlots[] = {
    {0, 0, EffectKind::Freq40, "FREQ."},
    {1, 1, EffectKind::Note2to14, "NOTE"},
    {2, 2, EffectKind::Depth, "DEPTH"},
    {3, 5, EffectKind::Offset, "OFFSET"},
    {4, 6, EffectKind::Stage, "STAGE"},
    {5, 3, EffectKind::Level99, "LEVEL"},
    {6, 4, EffectKind::HiRatio, "HI.RATIO"},
    {12, 7, EffectKind::FreqThru8k, "FREQ."},
    {13, 8, EffectKind::Gain, "GAIN"},
    {14, 9, EffectKind::Freq100to8k, "FREQ."},
    {15, 10, EffectKind::Gain, "GAIN"},
    {16, 11, EffectKind::Q, "Q"},
    {17, 12, EffectKind::Freq50Thru, "FREQ."},
    {18, 13, EffectKind::Gain, "GAIN"},
    kEffectWetSlot,
};
// LayoutAutoPan (type 10).
constexpr EffectFrameDef kAutoPanFrames[] = {
    EffectFrameOver(0, 4, "AUTO PAN MAIN", EffectColour::Yellow),
    EffectFrameOver(12, 13, "LOW SHELVING", EffectColour::Green),
    EffectFrameOver(14, 16, "PEQ", EffectColour::Orange),
    EffectFrameOver(17, 18, "HIGH SHELVING", EffectColour::LightBlue),
};
// Same slots and words as the symphonic layout, except that word 3 is DirectionPan instead of
// ModDelay500. With the wrong one of the two tables the knobs would stand in the right places, but
// word 3 would be read by the wrong rule.
constexpr EffectSlotDef kAutoPanSlots[] = {
    {0, 0, EffectKind::Freq40, "FREQ."},
    {1, 1, EffectKind::Note2to14, "NOTE"},
    {2, 2, EffectKind::Depth, "DEPTH"},
    {3, 3, EffectKind::DirectionPan, "DIRECTION"},
    {4, 4, EffectKind::Wave, "WAVE"},
    {12, 5, EffectKind::FreqThru8k, "FREQ."},
    {13, 6, EffectKind::Gain, "GAIN"},
    {14, 7, EffectKind::Freq100to8k, "FREQ."},
    {15, 8, EffectKind::Gain, "GAIN"},
    {16, 9, EffectKind::Q, "Q"},
    {17, 10, EffectKind::Freq50Thru, "FREQ."},
    {18, 11, EffectKind::Gain, "GAIN"},
    kEffectWetSlot,
};
// LayoutTremolo (type 11).
constexpr EffectFrameDef kTremoloFrames[] = {
    EffectFrameOver(0, 3, "TREMOLO", EffectColour::Yellow),
    EffectFrameOver(12, 13, "LOW SHELVING", EffectColour::Green),
    EffectFrameOver(14, 16, "PEQ", EffectColour::Orange),
    EffectFrameOver(17, 18, "HIGH SHELVING", EffectColour::LightBlue),
};
// Four main parameters, so slot 4 stays empty and the equaliser reads slot - 8, from word 4 on
// slot 12 to word 10 on slot 18.
constexpr EffectSlotDef kTremoloSlots[] = {
    {0, 0, EffectKind::Freq40, "FREQ."},
    {1, 1, EffectKind::Note2to14, "NOTE"},
    {2, 2, EffectKind::Depth, "DEPTH"},
    {3, 3, EffectKind::Wave, "WAVE"},
    {12, 4, EffectKind::FreqThru8k, "FREQ."},
    {13, 5, EffectKind::Gain, "GAIN"},
    {14, 6, EffectKind::Freq100to8k, "FREQ."},
    {15, 7, EffectKind::Gain, "GAIN"},
    {16, 8, EffectKind::Q, "Q"},
    {17, 9, EffectKind::Freq50Thru, "FREQ."},
    {18, 10, EffectKind::Gain, "GAIN"},
    kEffectWetSlot,
};
// LayoutHqPitch (type 12).
constexpr EffectFrameDef kHqPitchFrames[] = {
    EffectFrameOver(0, 2, "PITCH MAIN", EffectColour::Yellow),
    EffectFrameOver(3, 4, "DELAY", EffectColour::Green),
    EffectFrameOver(5, 5, "FEEDBACK", EffectColour::Orange),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
};
// Slots 0-5 equal words 0-5, and the filters take words 6 and 7. NOTE is the word directly after
// Delay1000, not two after as with Delay5460, so a delay kind that spans two words does not fit
// here: it would take in the note's word.
constexpr EffectSlotDef kHqPitchSlots[] = {
    {0, 0, EffectKind::Pitch12, "PITCH"},
    {1, 1, EffectKind::Fine, "FINE"},
    {2, 2, EffectKind::Mode, "MODE"},
    {3, 3, EffectKind::Delay1000, "DELAY"},
    {4, 4, EffectKind::Note14, "NOTE"},
    {5, 5, EffectKind::Level99, "LEVEL"},
    {10, 6, EffectKind::Hpf, "HPF"},
    {11, 7, EffectKind::Lpf, "LPF"},
    kEffectWetSlot,
};
// LayoutDualPitch (type 13).
constexpr EffectFrameDef kDualPitchFrames[] = {
    EffectFrameOver(0, 2, "MAIN Lch", EffectColour::Yellow),
    EffectFrameOver(3, 4, "DELAY Lch", EffectColour::Yellow),
    EffectFrameOver(5, 5, "FB.Lch", EffectColour::Green),
    EffectFrameOver(6, 6, "FEEDBACK", EffectColour::White),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 14, "MAIN Rch", EffectColour::Orange),
    EffectFrameOver(15, 16, "DELAY Rch", EffectColour::Orange),
    EffectFrameOver(17, 17, "FB.Rch", EffectColour::LightBlue),
    EffectFrameOver(18, 18, "PRECISION", EffectColour::White),
};
// The channels stand one above the other: a right-hand slot is the left-hand slot + 12, and its
// word the left-hand word + 3. DELAY, for example, is word 6 on slot 3 and word 9 on slot 15.
// HI.RATIO, MODE and the filters appear once, as words 12-15.
constexpr EffectSlotDef kDualPitchSlots[] = {
    {0, 0, EffectKind::Pitch24, "PITCH"},
    {1, 1, EffectKind::Fine, "FINE"},
    {2, 2, EffectKind::Level100, "LEVEL"},
    {3, 6, EffectKind::Delay1000, "DELAY"},
    {4, 7, EffectKind::Note14, "NOTE"},
    {5, 8, EffectKind::Level99, "LEVEL"},
    {6, 12, EffectKind::HiRatio, "HI.RATIO"},
    {10, 14, EffectKind::Hpf, "HPF"},
    {11, 15, EffectKind::Lpf, "LPF"},
    {12, 3, EffectKind::Pitch24, "PITCH"},
    {13, 4, EffectKind::Fine, "FINE"},
    {14, 5, EffectKind::Level100, "LEVEL"},
    {15, 9, EffectKind::Delay1000, "DELAY"},
    {16, 10, EffectKind::Note14, "NOTE"},
    {17, 11, EffectKind::Level99, "LEVEL"},
    {18, 13, EffectKind::Mode, "MODE"},
    kEffectWetSlot,
};
// LayoutRevChorus (type 14).
constexpr EffectFrameDef kRevChorusFrames[] = {
    EffectFrameOver(0, 3, "REVERB", EffectColour::Yellow),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 16, "CHORUS", EffectColour::Orange),
    EffectFrameOver(18, 18, "BALANCE", EffectColour::LightBlue),
};
// Serves types 14 and 15, both with the ReverbType selector; word 0 has no knob. Words 1-4 hold
// the reverb, 5-9 the chorus, 10 the mix and 11-12 the filters. Slot 17 stays empty, between the
// chorus frame and the mix knob.
constexpr EffectSlotDef kRevChorusSlots[] = {
    {0, 1, EffectKind::RevTime, "REV TIME"},
    {1, 2, EffectKind::IniDelay, "INI.DELAY"},
    {2, 3, EffectKind::HiRatio, "HI.RATIO"},
    {3, 4, EffectKind::Density, "DENSITY"},
    {10, 11, EffectKind::Hpf, "HPF"},
    {11, 12, EffectKind::Lpf, "LPF"},
    {12, 5, EffectKind::Freq40, "FREQ."},
    {13, 6, EffectKind::Note2to14, "NOTE"},
    {14, 7, EffectKind::Depth, "DEPTH"},
    {15, 8, EffectKind::ModDelay500, "MOD DELAY"},
    {16, 9, EffectKind::Wave, "WAVE"},
    {18, 10, EffectKind::MixBalance, "CHO:REV"},
    kEffectWetSlot,
};
// LayoutRevFlange (type 16).
constexpr EffectFrameDef kRevFlangeFrames[] = {
    EffectFrameOver(0, 3, "REVERB", EffectColour::Yellow),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 17, "FLANGE", EffectColour::Orange),
    EffectFrameOver(18, 18, "BALANCE", EffectColour::LightBlue),
};
// Serves types 16 and 17. FB.LEVEL, word 9, is extra against the reverb and chorus table, so WAVE,
// the mix and the filters each read one word later: WAVE is word 10 here and word 9 there. The
// flange frame reaches slot 17 for the same reason.
constexpr EffectSlotDef kRevFlangeSlots[] = {
    {0, 1, EffectKind::RevTime, "REV TIME"},
    {1, 2, EffectKind::IniDelay, "INI.DELAY"},
    {2, 3, EffectKind::HiRatio, "HI.RATIO"},
    {3, 4, EffectKind::Density, "DENSITY"},
    {10, 12, EffectKind::Hpf, "HPF"},
    {11, 13, EffectKind::Lpf, "LPF"},
    {12, 5, EffectKind::Freq40, "FREQ."},
    {13, 6, EffectKind::Note2to14, "NOTE"},
    {14, 7, EffectKind::Depth, "DEPTH"},
    {15, 8, EffectKind::ModDelay500, "MOD DELAY"},
    {16, 9, EffectKind::Level99, "FB.LEVEL"},
    {17, 10, EffectKind::Wave, "WAVE"},
    {18, 11, EffectKind::MixBalance, "FLG:REV"},
    kEffectWetSlot,
};
// LayoutRevSymphonic (type 18).
constexpr EffectFrameDef kRevSymphonicFrames[] = {
    EffectFrameOver(0, 3, "REVERB", EffectColour::Yellow),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 16, "SYMPHONIC", EffectColour::Orange),
    EffectFrameOver(18, 18, "BALANCE", EffectColour::LightBlue),
};
// Serves types 18 and 19. Slots, words and kinds equal those of the reverb and chorus table, and
// only the mix label differs. The two are separate copies, so a change to the words of one does
// not reach the other.
constexpr EffectSlotDef kRevSymphonicSlots[] = {
    {0, 1, EffectKind::RevTime, "REV TIME"},
    {1, 2, EffectKind::IniDelay, "INI.DELAY"},
    {2, 3, EffectKind::HiRatio, "HI.RATIO"},
    {3, 4, EffectKind::Density, "DENSITY"},
    {10, 11, EffectKind::Hpf, "HPF"},
    {11, 12, EffectKind::Lpf, "LPF"},
    {12, 5, EffectKind::Freq40, "FREQ."},
    {13, 6, EffectKind::Note2to14, "NOTE"},
    {14, 7, EffectKind::Depth, "DEPTH"},
    {15, 8, EffectKind::ModDelay500, "MOD DELAY"},
    {16, 9, EffectKind::Wave, "WAVE"},
    {18, 10, EffectKind::MixBalance, "SYM:REV"},
    kEffectWetSlot,
};
// LayoutRevPan (type 20).
constexpr EffectFrameDef kRevPanFrames[] = {
    EffectFrameOver(0, 3, "REVERB", EffectColour::Yellow),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 16, "PAN", EffectColour::Orange),
    EffectFrameOver(18, 18, "BALANCE", EffectColour::LightBlue),
};
// Serves type 20 alone. The words match the reverb and chorus table, but word 8 on slot 15 is
// DirectionPan in place of ModDelay500.
constexpr EffectSlotDef kRevPanSlots[] = {
    {0, 1, EffectKind::RevTime, "REV TIME"},
    {1, 2, EffectKind::IniDelay, "INI.DELAY"},
    {2, 3, EffectKind::HiRatio, "HI.RATIO"},
    {3, 4, EffectKind::Density, "DENSITY"},
    {10, 11, EffectKind::Hpf, "HPF"},
    {11, 12, EffectKind::Lpf, "LPF"},
    {12, 5, EffectKind::Freq40, "FREQ."},
    {13, 6, EffectKind::Note2to14, "NOTE"},
    {14, 7, EffectKind::Depth, "DEPTH"},
    {15, 8, EffectKind::DirectionPan, "DIRECTION"},
    {16, 9, EffectKind::Wave, "WAVE"},
    {18, 10, EffectKind::MixBalance, "PAN-REV"},
    kEffectWetSlot,
};
// LayoutDelayEr (type 21).
constexpr EffectFrameDef kDelayErFrames[] = {
    EffectFrameOver(0, 7, "DELAY", EffectColour::Yellow),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 16, "ER.", EffectColour::Orange),
    EffectFrameOver(18, 18, "BALANCE", EffectColour::LightBlue),
};
// Serves types 21 and 22, both with the ErType6 selector. Words 3 and 7, the feedback level and
// ratio, lie between the delay words but go to slots 6 and 7 at the end of the frame. Words 1, 5
// and 9, each after a Delay5460 word, have no slot, and neither has word 12. The ER. part starts
// at word 13, while the mix on slot 18 reads word 11.
constexpr EffectSlotDef kDelayErSlots[] = {
    {0, 0, EffectKind::Delay5460, "DELAY L"},
    {1, 2, EffectKind::Note14, "NOTE L"},
    {2, 4, EffectKind::Delay5460, "DELAY R"},
    {3, 6, EffectKind::Note14, "NOTE R"},
    {4, 8, EffectKind::Delay5460, "FB.DELAY"},
    {5, 10, EffectKind::Note14, "NOTE FB."},
    {6, 3, EffectKind::Level99, "FB.LEVEL"},
    {7, 7, EffectKind::HiRatio, "HI.RATIO"},
    {10, 18, EffectKind::Hpf, "HPF"},
    {11, 19, EffectKind::Lpf, "LPF"},
    {12, 13, EffectKind::RoomSize, "ROOM SIZE"},
    {13, 14, EffectKind::Liveness, "LIVENESS"},
    {14, 15, EffectKind::IniDelay, "INI.DELAY"},
    {15, 16, EffectKind::Density, "DENSITY"},
    {16, 17, EffectKind::ErNum, "ER. NUM."},
    {18, 11, EffectKind::MixBalance, "ER.:DELAY"},
    kEffectWetSlot,
};
// LayoutDelayRev (type 23).
constexpr EffectFrameDef kDelayRevFrames[] = {
    EffectFrameOver(0, 7, "DELAY", EffectColour::Yellow),
    EffectFrameOver(10, 11, "FILTER", EffectColour::White),
    EffectFrameOver(12, 15, "REVERB", EffectColour::Orange),
    EffectFrameOver(18, 18, "BALANCE", EffectColour::LightBlue),
};
// Serves types 23 and 24, with the ReverbType selector; the delay rows equal those of the delay
// and ER. table. HI.RATIO appears twice, for the delay (slot 7, word 7) and for the reverb (slot
// 14, word 15), so neither kind nor label identifies a row. The reverb has one word fewer than the
// ER. part, which puts the filters on words 17 and 18.
constexpr EffectSlotDef kDelayRevSlots[] = {
    {0, 0, EffectKind::Delay5460, "DELAY L"},
    {1, 2, EffectKind::Note14, "NOTE L"},
    {2, 4, EffectKind::Delay5460, "DELAY R"},
    {3, 6, EffectKind::Note14, "NOTE R"},
    {4, 8, EffectKind::Delay5460, "FB.DELAY"},
    {5, 10, EffectKind::Note14, "NOTE FB."},
    {6, 3, EffectKind::Level99, "FB.LEVEL"},
    {7, 7, EffectKind::HiRatio, "HI.RATIO"},
    {10, 17, EffectKind::Hpf, "HPF"},
    {11, 18, EffectKind::Lpf, "LPF"},
    {12, 13, EffectKind::RevTime, "REV TIME"},
    {13, 14, EffectKind::IniDelay, "INI.DELAY"},
    {14, 15, EffectKind::HiRatio, "HI.RATIO"},
    {15, 16, EffectKind::Density, "DENSITY"},
    {18, 11, EffectKind::MixBalance, "REV:DELAY"},
    kEffectWetSlot,
};
// LayoutAmpSimulate (type 25).
constexpr EffectFrameDef kAmpSimulateFrames[] = {
    EffectFrameOver(0, 5, "DISTORTION", EffectColour::Yellow),
    EffectFrameOver(12, 15, "AMP", EffectColour::Orange),
};
// Words 0 and 1 have no knob; type 25 has the DistortionAmp selector, the one with a second list.
// CAB is word 5, in the middle of the distortion words, yet stands on slot 12, so slots 3-5 read
// words 6-8. The EQ knobs reuse the kinds of the PEQ frames under other labels.
constexpr EffectSlotDef kAmpSimulateSlots[] = {
    {0, 2, EffectKind::NoiseGate, "NOISE GATE"},
    {1, 3, EffectKind::Drive, "DRIVE"},
    {2, 4, EffectKind::Master, "MASTER"},
    {3, 6, EffectKind::Bass, "BASS"},
    {4, 7, EffectKind::Middle, "MIDDLE"},
    {5, 8, EffectKind::Treble, "TREBLE"},
    {12, 5, EffectKind::Cab, "CAB"},
    {13, 9, EffectKind::Freq100to8k, "EQ F"},
    {14, 10, EffectKind::Gain, "EQ G"},
    {15, 11, EffectKind::Q, "EQ Q"},
    kEffectWetSlot,
};
// LayoutDynaFilter (type 26).
constexpr EffectFrameDef kDynaFilterFrames[] = {
    EffectFrameOver(0, 5, "MAIN", EffectColour::Yellow),
};
// Word 1 has no knob, and type 26 has the FilterType selector; from slot 1 on, the word is slot +
// 1. DECAY must stay on slot 5, which kEffectRateTextSlots lists for this type.
constexpr EffectSlotDef kDynaFilterSlots[] = {
    {0, 0, EffectKind::Sense, "SENSE"},
    {1, 2, EffectKind::Offset, "OFFSET"},
    {2, 3, EffectKind::Resonance, "RESONANCE"},
    {3, 4, EffectKind::Level0to100, "LEVEL"},
    {4, 5, EffectKind::DirectionUpDown, "DIRECTION"},
    {5, 6, EffectKind::Decay, "DECAY"},
    kEffectWetSlot,
};
// LayoutDynaFlange (type 27).
constexpr EffectFrameDef kDynaFlangeFrames[] = {
    EffectFrameOver(0, 5, "MAIN", EffectColour::Yellow),
    EffectFrameOver(12, 13, "LOW SHELVING", EffectColour::Green),
    EffectFrameOver(14, 16, "PEQ", EffectColour::Orange),
    EffectFrameOver(17, 18, "HIGH SHELVING", EffectColour::LightBlue),
};
// HI.RATIO is word 5 but sits on slot 2 beside the feedback level, which moves words 2-4 to slots
// 3-5. DECAY thus lands on slot 5, the slot kEffectRateTextSlots lists for type 27. The equaliser
// reads slot - 6.
constexpr EffectSlotDef kDynaFlangeSlots[] = {
    {0, 0, EffectKind::Sense, "SENSE"},
    {1, 1, EffectKind::Level99, "FB.LEVEL"},
    {2, 5, EffectKind::HiRatio, "HI.RATIO"},
    {3, 2, EffectKind::Offset, "OFFSET"},
    {4, 3, EffectKind::DirectionUpDown, "DIRECTION"},
    {5, 4, EffectKind::Decay, "DECAY"},
    {12, 6, EffectKind::FreqThru8k, "FREQ."},
    {13, 7, EffectKind::Gain, "GAIN"},
    {14, 8, EffectKind::Freq100to8k, "FREQ."},
    {15, 9, EffectKind::Gain, "GAIN"},
    {16, 10, EffectKind::Q, "Q"},
    {17, 11, EffectKind::Freq50Thru, "FREQ."},
    {18, 12, EffectKind::Gain, "GAIN"},
    kEffectWetSlot,
};
// LayoutDynaPhaser (type 28).
constexpr EffectFrameDef kDynaPhaserFrames[] = {
    EffectFrameOver(0, 6, "MAIN", EffectColour::Yellow),
    EffectFrameOver(12, 13, "LOW SHELVING", EffectColour::Green),
    EffectFrameOver(14, 16, "PEQ", EffectColour::Orange),
    EffectFrameOver(17, 18, "HIGH SHELVING", EffectColour::LightBlue),
};
// Like the dynamic flange table with STAGE added as word 4, so DECAY is word 5 on slot 6 and
// HI.RATIO word 6. kEffectRateTextSlots accordingly names slot 6 for type 28. The equaliser reads
// slot - 5.
constexpr EffectSlotDef kDynaPhaserSlots[] = {
    {0, 0, EffectKind::Sense, "SENSE"},
    {1, 1, EffectKind::Level99, "FB.LEVEL"},
    {2, 6, EffectKind::HiRatio, "HI.RATIO"},
    {3, 2, EffectKind::Offset, "OFFSET"},
    {4, 3, EffectKind::DirectionUpDown, "DIRECTION"},
    {5, 4, EffectKind::Stage, "STAGE"},
    {6, 5, EffectKind::Decay, "DECAY"},
    {12, 7, EffectKind::FreqThru8k, "FREQ."},
    {13, 8, EffectKind::Gain, "GAIN"},
    {14, 9, EffectKind::Freq100to8k, "FREQ."},
    {15, 10, EffectKind::Gain, "GAIN"},
    {16, 11, EffectKind::Q, "Q"},
    {17, 12, EffectKind::Freq50Thru, "FREQ."},
    {18, 13, EffectKind::Gain, "GAIN"},
    kEffectWetSlot,
};
// LayoutMultiBandDyna (type 29).
constexpr EffectFrameDef kMultiBandDynaFrames[] = {
    EffectFrameOver(0, 2, "GAIN", EffectColour::Yellow),
    EffectFrameOver(3, 8, "COMPRESSOR", EffectColour::Green),
    EffectFrameOver(9, 9, " LOOKUP", EffectColour::White),
    EffectFrameOver(10, 11, "X-OVER", EffectColour::White),
    EffectFrameOver(12, 12, "PRESENCE", EffectColour::Orange),
    EffectFrameOver(15, 19, "LIMITER", EffectColour::LightBlue),
    EffectFrameOver(20, 20, "CEILING", EffectColour::White),
};
// Two knobs differ from their frames, so the colours need a list of their own: slots 9 and 20
// stand in white frames but use RedOnWhitePair. The other ranges repeat the frame's colour.
constexpr EffectColourRange kMultiBandDynaColours[] = {
    {0, 2, EffectColour::Yellow}, {3, 8, EffectColour::Green}, {9, 9, EffectColour::RedOnWhitePair}, {10, 11, EffectColour::White}, {12, 12, EffectColour::Orange}, {15, 19, EffectColour::LightBlue}, {20, 20, EffectColour::RedOnWhitePair},
};
// Words 0-18 are all placed, but not in order. ATTACK stands before RELEASE while its word comes
// after: slots 5 and 6 read words 7 and 6, and slots 16 and 17 read 12 and 11. Word 3 on slot 12
// has an empty label under the frame caption PRESENCE. The RELEASE knobs use the Decay kind and
// must stay on slots 6 and 17, which kEffectRateTextSlots lists for type 29.
constexpr EffectSlotDef kMultiBandDynaSlots[] = {
    {0, 0, EffectKind::BandLevel, "LOW"},
    {1, 1, EffectKind::BandLevel, "MID"},
    {2, 2, EffectKind::BandLevel, "HIGH"},
    {3, 4, EffectKind::Threshold, "THRESHOLD"},
    {4, 5, EffectKind::Ratio, "RATIO"},
    {5, 7, EffectKind::Attack, "ATTACK"},
    {6, 6, EffectKind::Decay, "RELEASE"},
    {7, 8, EffectKind::Knee, "KNEE"},
    {8, 9, EffectKind::Bypass, "BYPASS"},
    {9, 15, EffectKind::Delay0to100, "DELAY"},
    {10, 16, EffectKind::Crossover, "LOW-MID"},
    {11, 17, EffectKind::Crossover, "MID-HIGH"},
    {12, 3, EffectKind::Unnamed10, ""},
    {15, 10, EffectKind::Threshold, "THRESHOLD"},
    {16, 12, EffectKind::Attack, "ATTACK"},
    {17, 11, EffectKind::Decay, "RELEASE"},
    {18, 13, EffectKind::Knee, "KNEE"},
    {19, 14, EffectKind::Bypass, "BYPASS"},
    {20, 18, EffectKind::Level6Off, "LEVEL"},
    kEffectWetSlot,
};
// LayoutFreeze (type 30).
constexpr EffectFrameDef kFreezeFrames[] = {
    EffectFrameOver(0, 4, "MAIN", EffectColour::Yellow),
    EffectFrameOver(12, 14, "TRIGGER", EffectColour::Orange),
    EffectFrameOver(15, 16, "PITCH", EffectColour::LightBlue),
};
// The two modes, words 0 and 3, stand after start, end and loop on words 1, 4 and 7. Words 2, 5, 6
// and 8 have no slot. From slot 12 on, the word is slot - 3.
constexpr EffectSlotDef kFreezeSlots[] = {
    {0, 1, EffectKind::Start, "START"},
    {1, 4, EffectKind::End, "END"},
    {2, 7, EffectKind::Loop, "LOOP"},
    {3, 0, EffectKind::RecMode, "REC MODE"},
    {4, 3, EffectKind::PlayMode, "PLAY MODE"},
    {12, 9, EffectKind::Level60to0, "LEVEL"},
    {13, 10, EffectKind::DelaySeconds, "DELAY"},
    {14, 11, EffectKind::Mask, "MASK"},
    {15, 12, EffectKind::Pitch12, "PITCH"},
    {16, 13, EffectKind::Fine, "FINE"},
    kEffectWetSlot,
};
// LayoutHaloZ (type 31).
constexpr EffectFrameDef kHaloZFrames[] = {
    EffectFrameOver(0, 7, "", EffectColour::Yellow),
    EffectFrameOver(10, 11, "", EffectColour::Yellow),
};
// Both frames are yellow but the filter knobs are white, so the knob colours are listed apart.
constexpr EffectColourRange kHaloZColours[] = {
    {0, 7, EffectColour::Yellow}, {10, 11, EffectColour::White},
};
// Serves types 31, 32 and 33; the type number still matters, as HaloZRevTimeText picks its base of
// 30, 19 or 15 from it. The time on slot 0 also depends on ROOMSIZE, word 7 on slot 6, so a new
// room size changes the text of slot 0 even when word 1 stays the same. Word 0 has no knob.
constexpr EffectSlotDef kHaloZSlots[] = {
    {0, 1, EffectKind::RevTimeHaloZ, "REV TIME"},
    {1, 2, EffectKind::IniDly, "INI.DLY"},
    {2, 3, EffectKind::HiRatio, "HI.RATIO"},
    {3, 4, EffectKind::LoRatio14, "LO.RATIO"},
    {4, 5, EffectKind::LoFreq, "LO.FREQ"},
    {5, 6, EffectKind::Diffusion, "DIFF."},
    {6, 7, EffectKind::RoomSizeHaloZ, "ROOMSIZE"},
    {7, 8, EffectKind::DecayHaloZ, "DECAY"},
    {10, 9, EffectKind::HpfHaloZ, "HPF"},
    {11, 10, EffectKind::LpfHaloZ, "LPF"},
    kEffectWetSlot,
};
// LayoutDynK7 (type 34).
constexpr EffectFrameDef kDynK7Frames[] = {
    EffectFrameOver(0, 6, "", EffectColour::Yellow),
    EffectFrameOver(12, 18, "", EffectColour::Yellow),
};
// One frame covers a whole channel, so the colours mark the groups inside it: levels, ratio, times
// and switches. The second channel repeats the first at slot + 12.
constexpr EffectColourRange kDynK7Colours[] = {
    {0, 1, EffectColour::Yellow}, {2, 2, EffectColour::Green}, {3, 4, EffectColour::Orange}, {5, 6, EffectColour::LightBlue}, {12, 13, EffectColour::Yellow}, {14, 14, EffectColour::Green}, {15, 16, EffectColour::Orange}, {17, 18, EffectColour::LightBlue},
};
// Slot and word are equal in every row, so the second channel starts at word 12 and words 7-11
// have no slot.
constexpr EffectSlotDef kDynK7Slots[] = {
    {0, 0, EffectKind::InOutDyn, "INPUT 1"},
    {1, 1, EffectKind::InOutDyn, "OUTPUT 1"},
    {2, 2, EffectKind::RatioDyn, "RATIO 1"},
    {3, 3, EffectKind::AttackDyn, "ATTACK 1"},
    {4, 4, EffectKind::ReleaseDyn, "RELEASE1"},
    {5, 5, EffectKind::SwitchDyn, "MAKE UP1"},
    {6, 6, EffectKind::SwitchDyn, "SIDEHPF1"},
    {12, 12, EffectKind::InOutDyn, "INPUT 2"},
    {13, 13, EffectKind::InOutDyn, "OUTPUT 2"},
    {14, 14, EffectKind::RatioDyn, "RATIO 2"},
    {15, 15, EffectKind::AttackDyn, "ATTACK 2"},
    {16, 16, EffectKind::ReleaseDyn, "RELEASE2"},
    {17, 17, EffectKind::SwitchDyn, "MAKE UP2"},
    {18, 18, EffectKind::SwitchDyn, "SIDEHPF2"},
    kEffectWetSlot,
};
// LayoutDynK7S (type 35).
constexpr EffectFrameDef kDynK7SFrames[] = {
    EffectFrameOver(0, 6, "", EffectColour::Yellow),
};
constexpr EffectColourRange kDynK7SColours[] = {
    {0, 1, EffectColour::Yellow}, {2, 2, EffectColour::Green}, {3, 4, EffectColour::Orange}, {5, 6, EffectColour::LightBlue},
};
// The first channel of the two-channel table with the same words and kinds, its labels without a
// number.
constexpr EffectSlotDef kDynK7SSlots[] = {
    {0, 0, EffectKind::InOutDyn, "INPUT"},
    {1, 1, EffectKind::InOutDyn, "OUTPUT"},
    {2, 2, EffectKind::RatioDyn, "RATIO"},
    {3, 3, EffectKind::AttackDyn, "ATTACK"},
    {4, 4, EffectKind::ReleaseDyn, "RELEASE"},
    {5, 5, EffectKind::SwitchDyn, "MAKE UP"},
    {6, 6, EffectKind::SwitchDyn, "SIDE HPF"},
    kEffectWetSlot,
};
// LayoutDynK5 (type 36).
constexpr EffectFrameDef kDynK5Frames[] = {
    EffectFrameOver(0, 5, "", EffectColour::Yellow),
    EffectFrameOver(12, 18, "", EffectColour::Yellow),
};
// RATIO on slots 4 and 16 returns to yellow between the green times and the orange output. Light
// blue is kept for ST LINK.
constexpr EffectColourRange kDynK5Colours[] = {
    {0, 1, EffectColour::Yellow}, {2, 3, EffectColour::Green}, {4, 4, EffectColour::Yellow}, {5, 5, EffectColour::Orange}, {12, 13, EffectColour::Yellow}, {14, 15, EffectColour::Green}, {16, 16, EffectColour::Yellow}, {17, 17, EffectColour::Orange}, {18, 18, EffectColour::LightBlue},
};
// Slot and word are equal, and words 6-11 have no slot. The rows name general kinds such as
// AttackDyn, since layouts never name the K5 variants; the rules choose those by type or slot. ST
// LINK exists once, at the end of the second channel's frame.
constexpr EffectSlotDef kDynK5Slots[] = {
    {0, 0, EffectKind::ThreDyn, "THRE. 1"},
    {1, 1, EffectKind::KneeDyn, "KNEE 1"},
    {2, 2, EffectKind::AttackDyn, "ATTACK 1"},
    {3, 3, EffectKind::ReleaseDyn, "RELEASE1"},
    {4, 4, EffectKind::RatioDyn, "RATIO 1"},
    {5, 5, EffectKind::InOutDyn, "OUTPUT 1"},
    {12, 12, EffectKind::ThreDyn, "THRE. 2"},
    {13, 13, EffectKind::KneeDyn, "KNEE 2"},
    {14, 14, EffectKind::AttackDyn, "ATTACK 2"},
    {15, 15, EffectKind::ReleaseDyn, "RELEASE2"},
    {16, 16, EffectKind::RatioDyn, "RATIO 2"},
    {17, 17, EffectKind::InOutDyn, "OUTPUT 2"},
    {18, 18, EffectKind::SwitchDyn, "ST LINK"},
    kEffectWetSlot,
};
// LayoutDynK5S (type 37).
constexpr EffectFrameDef kDynK5SFrames[] = {
    EffectFrameOver(0, 5, "", EffectColour::Yellow),
};
constexpr EffectColourRange kDynK5SColours[] = {
    {0, 1, EffectColour::Yellow}, {2, 3, EffectColour::Green}, {4, 4, EffectColour::Yellow}, {5, 5, EffectColour::Orange},
};
// The first channel's words and kinds again, with no ST LINK row because there is no second
// channel to link.
constexpr EffectSlotDef kDynK5SSlots[] = {
    {0, 0, EffectKind::ThreDyn, "THRE."},
    {1, 1, EffectKind::KneeDyn, "KNEE"},
    {2, 2, EffectKind::AttackDyn, "ATTACK"},
    {3, 3, EffectKind::ReleaseDyn, "RELEASE"},
    {4, 4, EffectKind::RatioDyn, "RATIO"},
    {5, 5, EffectKind::InOutDyn, "OUTPUT"},
    kEffectWetSlot,
};
// LayoutToneM3 (type 38).
constexpr EffectFrameDef kToneM3Frames[] = {
    EffectFrameOver(0, 2, "", EffectColour::Yellow),
    EffectFrameOver(3, 5, "", EffectColour::Yellow),
    EffectFrameOver(6, 8, "", EffectColour::Yellow),
    EffectFrameOver(10, 11, "", EffectColour::Yellow),
    EffectFrameOver(12, 14, "", EffectColour::Yellow),
    EffectFrameOver(15, 17, "", EffectColour::Yellow),
    EffectFrameOver(18, 20, "", EffectColour::Yellow),
};
// Every frame of this type is yellow, so these ranges alone tell the bands apart by colour, with
// white for INPUT and OUTPUT.
constexpr EffectColourRange kToneM3Colours[] = {
    {0, 2, EffectColour::Yellow}, {3, 5, EffectColour::Green}, {6, 8, EffectColour::Orange}, {10, 11, EffectColour::White}, {12, 14, EffectColour::LightBlue}, {15, 17, EffectColour::Red}, {18, 20, EffectColour::Purple},
};
// Slot 9 is empty, so the word equals the slot up to slot 8 and is slot - 1 from slot 10 on: slot
// 12 reads word 11 and slot 20 reads word 19. The outer bands start with a type, the four middle
// ones with Q. LoHiType stands at both ends, and INPUT and OUTPUT share BandG with the bands.
constexpr EffectSlotDef kToneM3Slots[] = {
    {0, 0, EffectKind::LoHiType, "LO  TYPE"},
    {1, 1, EffectKind::BandF, "LO   F"},
    {2, 2, EffectKind::BandG, "LO   G"},
    {3, 3, EffectKind::MidQ, "MID1 Q"},
    {4, 4, EffectKind::BandF, "MID1 F"},
    {5, 5, EffectKind::BandG, "MID1 G"},
    {6, 6, EffectKind::MidQ, "MID2 Q"},
    {7, 7, EffectKind::BandF, "MID2 F"},
    {8, 8, EffectKind::BandG, "MID2 G"},
    {10, 9, EffectKind::BandG, "INPUT"},
    {11, 10, EffectKind::BandG, "OUTPUT"},
    {12, 11, EffectKind::MidQ, "MID3 Q"},
    {13, 12, EffectKind::BandF, "MID3 F"},
    {14, 13, EffectKind::BandG, "MID3 G"},
    {15, 14, EffectKind::MidQ, "MID4 Q"},
    {16, 15, EffectKind::BandF, "MID4 F"},
    {17, 16, EffectKind::BandG, "MID4 G"},
    {18, 17, EffectKind::LoHiType, "HI  TYPE"},
    {19, 18, EffectKind::BandF, "HI   F"},
    {20, 19, EffectKind::BandG, "HI   G"},
    kEffectWetSlot,
};
// LayoutTapeW2 (type 39).
constexpr EffectFrameDef kTapeW2Frames[] = {
    EffectFrameOver(0, 1, "", EffectColour::Yellow, 2),
    EffectFrameOver(2, 3, "", EffectColour::Yellow, 2),
    EffectFrameOver(4, 4, "", EffectColour::Yellow),
    EffectFrameOver(16, 17, "", EffectColour::Yellow),
};
// The tall frames cover slots 0-1 with 12-13 and 2-3 with 14-15. A colour range counts slots in a
// line, so each tall group needs two ranges, one per row.
constexpr EffectColourRange kTapeW2Colours[] = {
    {0, 1, EffectColour::Yellow}, {2, 3, EffectColour::Green}, {4, 4, EffectColour::Red}, {12, 13, EffectColour::Yellow}, {14, 15, EffectColour::Green}, {16, 17, EffectColour::LightBlue},
};
// Words 0-3 belong to the REC knobs and 4-7 to the REPR knobs, the first two of each on the upper
// row and the other two straight below. REC LVL and REPR LVL are words 1 and 5, the pair whose sum
// EffectTapeSum keeps, and MAKE UP is word 8, which takes part in the level coupling. TapeSetting
// stands on three slots with different labels, so the kind alone does not say which setting a knob
// shows.
constexpr EffectSlotDef kTapeW2Slots[] = {
    {0, 0, EffectKind::RecReprDec, "REC DEC"},
    {1, 1, EffectKind::RecReprLvl, "REC LVL"},
    {2, 4, EffectKind::RecReprDec, "REPR DEC"},
    {3, 5, EffectKind::RecReprLvl, "REPR LVL"},
    {4, 8, EffectKind::TapeSetting, "MAKE UP"},
    {12, 2, EffectKind::RecReprHiLo, "REC HI"},
    {13, 3, EffectKind::RecBias, "REC BIAS"},
    {14, 6, EffectKind::RecReprHiLo, "REPR HI"},
    {15, 7, EffectKind::RecReprHiLo, "REPR LO"},
    {16, 9, EffectKind::TapeSetting, "TP SPEED"},
    {17, 10, EffectKind::TapeSetting, "TP KIND"},
    kEffectWetSlot,
};

// The 31 layouts: member, frames, knob colours, slots, panels.
constexpr EffectTypeLayout kEffectLayouts[] = {
    {"LayoutReverb", kReverbFrames, {}, kReverbSlots, 0},
    {"LayoutEarlyRef", kEarlyRefFrames, {}, kEarlyRefSlots, 0},
    {"LayoutDelayLcr", kDelayLcrFrames, {}, kDelayLcrSlots, EFFECT_PANEL_TEMPO},
    {"LayoutEcho", kEchoFrames, {}, kEchoSlots, EFFECT_PANEL_TEMPO},
    {"LayoutChorus", kChorusFrames, {}, kChorusSlots, EFFECT_PANEL_TEMPO},
    {"LayoutFlange", kFlangeFrames, {}, kFlangeSlots, EFFECT_PANEL_TEMPO},
    {"LayoutSymphonic", kSymphonicFrames, {}, kSymphonicSlots, EFFECT_PANEL_TEMPO},
    {"LayoutPhaser", kPhaserFrames, {}, kPhaserSlots, EFFECT_PANEL_TEMPO},
    {"LayoutAutoPan", kAutoPanFrames, {}, kAutoPanSlots, EFFECT_PANEL_TEMPO},
    {"LayoutTremolo", kTremoloFrames, {}, kTremoloSlots, EFFECT_PANEL_TEMPO},
    {"LayoutHqPitch", kHqPitchFrames, {}, kHqPitchSlots, EFFECT_PANEL_TEMPO},
    {"LayoutDualPitch", kDualPitchFrames, {}, kDualPitchSlots, EFFECT_PANEL_TEMPO},
    {"LayoutRevChorus", kRevChorusFrames, {}, kRevChorusSlots, EFFECT_PANEL_TEMPO},
    {"LayoutRevFlange", kRevFlangeFrames, {}, kRevFlangeSlots, EFFECT_PANEL_TEMPO},
    {"LayoutRevSymphonic", kRevSymphonicFrames, {}, kRevSymphonicSlots, EFFECT_PANEL_TEMPO},
    {"LayoutRevPan", kRevPanFrames, {}, kRevPanSlots, EFFECT_PANEL_TEMPO},
    {"LayoutDelayEr", kDelayErFrames, {}, kDelayErSlots, EFFECT_PANEL_TEMPO},
    {"LayoutDelayRev", kDelayRevFrames, {}, kDelayRevSlots, EFFECT_PANEL_TEMPO},
    {"LayoutAmpSimulate", kAmpSimulateFrames, {}, kAmpSimulateSlots, 0},
    {"LayoutDynaFilter", kDynaFilterFrames, {}, kDynaFilterSlots, 0},
    {"LayoutDynaFlange", kDynaFlangeFrames, {}, kDynaFlangeSlots, 0},
    {"LayoutDynaPhaser", kDynaPhaserFrames, {}, kDynaPhaserSlots, 0},
    {"LayoutMultiBandDyna", kMultiBandDynaFrames, kMultiBandDynaColours, kMultiBandDynaSlots, EFFECT_PANEL_MULTI_BAND},
    {"LayoutFreeze", kFreezeFrames, {}, kFreezeSlots, EFFECT_PANEL_FREEZE},
    {"LayoutHaloZ", kHaloZFrames, kHaloZColours, kHaloZSlots, 0},
    {"LayoutDynK7", kDynK7Frames, kDynK7Colours, kDynK7Slots, EFFECT_PANEL_COMP_GR},
    {"LayoutDynK7S", kDynK7SFrames, kDynK7SColours, kDynK7SSlots, EFFECT_PANEL_COMP_GR},
    {"LayoutDynK5", kDynK5Frames, kDynK5Colours, kDynK5Slots, EFFECT_PANEL_COMP_GR},
    {"LayoutDynK5S", kDynK5SFrames, kDynK5SColours, kDynK5SSlots, EFFECT_PANEL_COMP_GR},
    {"LayoutToneM3", kToneM3Frames, kToneM3Colours, kToneM3Slots, EFFECT_PANEL_TONE_M3},
    {"LayoutTapeW2", kTapeW2Frames, kTapeW2Colours, kTapeW2Slots, 0},
};

// The layout of each type 0-39, as an index into kEffectLayouts.
constexpr uint8_t kEffectLayoutOfType[EFFECT_TYPE_COUNT] = {0, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 13, 13, 14, 14, 15, 16, 16, 17, 17, 18, 19, 20, 21, 22, 23, 24, 24, 24, 25, 26, 27, 28, 29, 30};

// Rows: the type's selector, types 0-39.
constexpr EffectSelector kEffectSelectorOfType[EFFECT_TYPE_COUNT] = {
    EffectSelector::ReverbType, EffectSelector::ErType6, EffectSelector::ErType2, EffectSelector::ErType2, EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None,
    EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::ReverbType, EffectSelector::ReverbType,
    EffectSelector::ReverbType, EffectSelector::ReverbType, EffectSelector::ReverbType, EffectSelector::ReverbType, EffectSelector::ReverbType, EffectSelector::ErType6, EffectSelector::ErType6, EffectSelector::ReverbType,
    EffectSelector::ReverbType, EffectSelector::DistortionAmp, EffectSelector::FilterType, EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None,
    EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None, EffectSelector::None,
};

// Knob pointer colour (0xBBGGRR) and pair of each EffectColour.
constexpr EffectColourFace kEffectColourFaces[] = {
    {0x00FFFF, 14}, {0x42FF52, 12}, {0x0080FF, 13}, {0xFFFF80, 11}, {0xFFFFFF, 9}, {0x0000FF, 16}, {0x800080, 17}, {0x0000FF, 9},
};

// The knob grid.
constexpr int kEffectGridLeft = 5;
// Top of the upper row; the lower one starts at 203 + 116 = 319.
constexpr int kEffectGridTop = 203;
constexpr int kEffectGridPitchX = 65;
// The cell height plus 4, which leaves 4 between the frames of the two rows.
constexpr int kEffectGridPitchY = 116;
// Taken off a frame's right edge only, which keeps neighbours 5 apart; a frame over one slot is 60
// wide.
constexpr int kEffectGridGap = 5;
constexpr int kEffectGridCellHeight = 112;

}  // namespace

// The enum value is the row number, so the face table must keep the enum's order. A value past the
// last row gets the white face.
EffectColourFace EffectColourFaceOf(EffectColour c) {
  const size_t i = static_cast<size_t>(c);
  return i < std::size(kEffectColourFaces) ? kEffectColourFaces[i] : kEffectColourFaces[static_cast<size_t>(EffectColour::White)];
}

// Returns nullptr for a type outside 0-39, so callers must test the result. Rows are shared: types
// 31, 32 and 33 get the same pointer, and a layout therefore does not identify its type. If
// EFFECT_TYPE_COUNT grew without a new entry in kEffectLayoutOfType, the missing entry would be 0
// and mean LayoutReverb.
const EffectTypeLayout* EffectLayoutOf(int type) {
  if (type < 0 || type >= EFFECT_TYPE_COUNT) return nullptr;
  return &kEffectLayouts[kEffectLayoutOfType[type]];
}

// None stands both for a type without a selector and for one out of range; ApplyEffectSelector
// answers it with 0 and touches no control.
EffectSelector EffectSelectorOf(int type) {
  return type >= 0 && type < EFFECT_TYPE_COUNT ? kEffectSelectorOfType[type] : EffectSelector::None;
}

// Slots 0-5 give column 2, width 6 and row 0: left 5 + 130 = 135, top 203, right 135 + 390 - 5 =
// 520, bottom 315. A frame from slot 6 then starts at 525, just after the gap.
EffectFrameRect EffectFrameRectOf(const EffectFrameDef& f) {
  const int left = kEffectGridLeft + kEffectGridPitchX * f.column;
  const int top = kEffectGridTop + kEffectGridPitchY * f.row;
  // Rows before the last add a full pitch and the last one only the cell height. The two-row frame
  // over slots 0-1 ends at 203 + 116 + 112 = 431, level with a frame on the lower row alone (319 +
  // 112).
  return {left, top, left + kEffectGridPitchX * f.width - kEffectGridGap,
          top + kEffectGridPitchY * (f.rows - 1) + kEffectGridCellHeight};
}
