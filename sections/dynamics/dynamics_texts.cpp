/*
 * Turns stored compressor and gate values into display text. Ratios and gains are clamped and
 * looked up in fixed tables. Release and hold times have one table per sampling rate: a Get call
 * reads the rate bytes from the store, lets ChooseDynaClock settle the rate and returns the
 * matching table. Two file-level variables remember the last rate for release and hold separately,
 * because an unrecognised rate byte keeps the previous choice. The returned tables and strings
 * have static lifetime, so callers may hold on to the pointers.
 */
#include "sections/dynamics/dynamics_texts.h"

#include <algorithm>
#include <cstdio>

#include "data/accessors/param_access.h"
#include "data/store/system_data.h"

// Indexed by the stored ratio. In the last entry the colon ends the second hex escape; a digit or
// a letter from a to f in its place would be read as part of the escape.
const std::array<const char*, COMP_RATIO_TEXTS> CompRatioTexts = {
    " 1:1 ", "1.1:1", "1.3:1", "1.5:1", "1.7:1", " 2:1 ", "2.5:1", " 3:1 ",
    "3.5:1", " 4:1 ", " 5:1 ", " 6:1 ", " 8:1 ", " 10:1", " 20:1", " \x10\x11:1",
};

namespace {

// Indexed by the stored release or decay value. An m marks milliseconds and a bare number is
// seconds: entry 71 is 986m, entry 72 is 1.02. Entry 0 must keep its two leading spaces, because
// the gate section skips two characters to get the caption 5m. Too few entries would compile and
// leave null pointers at the end.
constexpr std::array<const char*, 160> kRelease48 = {
    "  5m", " 11m", " 16m", " 21m", " 27m", " 32m", " 37m", " 43m", " 48m", " 53m", " 59m", " 64m", " 69m", " 75m",
    " 80m", " 85m", " 91m", " 96m", "101m", "107m", "112m", "117m", "123m", "128m", "133m", "139m", "144m", "149m",
    "155m", "160m", "165m", "171m", "176m", "187m", "197m", "208m", "219m", "229m", "240m", "251m", "261m", "272m",
    "283m", "293m", "304m", "315m", "325m", "336m", "347m", "368m", "389m", "411m", "432m", "453m", "475m", "496m",
    "517m", "539m", "560m", "581m", "603m", "624m", "645m", "667m", "688m", "730m", "773m", "816m", "858m", "901m",
    "944m", "986m", "1.02", "1.07", "1.11", "1.15", "1.20", "1.24", "1.28", "1.32", "1.37", "1.45", "1.54", "1.62",
    "1.71", "1.79", "1.88", "1.96", "2.05", "2.13", "2.22", "2.30", "2.39", "2.47", "2.56", "2.65", "2.73", "2.90",
    "3.07", "3.24", "3.41", "3.58", "3.75", "3.93", "4.10", "4.27", "4.44", "4.61", "4.78", "4.95", "5.12", "5.29",
    "5.46", "5.80", "6.14", "6.48", "6.83", "7.17", "7.51", "7.85", "8.19", "8.53", "8.87", "9.21", "9.56", "9.90",
    "10.2", "10.5", "10.9", "11.6", "12.2", "12.9", "13.6", "14.3", "15.0", "15.7", "16.3", "17.0", "17.7", "18.4",
    "19.1", "19.7", "20.4", "21.1", "21.8", "23.2", "24.5", "25.9", "27.3", "28.6", "30.0", "31.4", "32.7", "34.1",
    "35.4", "36.8", "38.2", "39.5", "40.9", "42.3",
};

constexpr std::array<const char*, 160> kRelease44 = {
    "  6m", " 12m", " 17m", " 23m", " 29m", " 35m", " 41m", " 46m", " 52m", " 58m", " 64m", " 70m", " 75m", " 81m",
    " 87m", " 93m", " 99m", "104m", "110m", "116m", "122m", "128m", "133m", "139m", "145m", "151m", "157m", "163m",
    "168m", "174m", "180m", "186m", "192m", "203m", "215m", "226m", "238m", "250m", "261m", "273m", "284m", "296m",
    "308m", "319m", "331m", "342m", "354m", "366m", "377m", "400m", "424m", "447m", "470m", "493m", "517m", "540m",
    "563m", "586m", "609m", "633m", "656m", "679m", "702m", "725m", "749m", "795m", "842m", "888m", "934m", "981m",
    "1.02", "1.07", "1.12", "1.16", "1.21", "1.25", "1.30", "1.35", "1.39", "1.44", "1.49", "1.58", "1.67", "1.77",
    "1.86", "1.95", "2.04", "2.14", "2.23", "2.32", "2.42", "2.51", "2.60", "2.69", "2.79", "2.88", "2.97", "3.16",
    "3.34", "3.53", "3.72", "3.90", "4.09", "4.27", "4.46", "4.64", "4.83", "5.02", "5.20", "5.39", "5.57", "5.76",
    "5.94", "6.32", "6.69", "7.06", "7.43", "7.80", "8.17", "8.54", "8.92", "9.29", "9.66", "10.0", "10.4", "10.7",
    "11.1", "11.5", "11.8", "12.6", "13.3", "14.1", "14.8", "15.6", "16.3", "17.0", "17.8", "18.5", "19.3", "20.0",
    "20.8", "21.5", "22.2", "23.0", "23.7", "25.2", "26.7", "28.2", "29.7", "31.2", "32.6", "34.1", "35.6", "37.1",
    "38.6", "40.1", "41.6", "43.0", "44.5", "46.0",
};

// One character wider than the release texts, because the shortest times need two decimals and the
// unit: entry 0 is 0.02m. Seconds start at entry 200.
constexpr std::array<const char*, 216> kHold48 = {
    "0.02m", "0.04m", "0.06m", "0.08m", "0.10m", "0.13m", "0.15m", "0.17m", "0.19m", "0.21m", "0.23m", "0.25m",
    "0.27m", "0.29m", "0.31m", "0.33m", "0.35m", "0.38m", "0.40m", "0.42m", "0.44m", "0.46m", "0.48m", "0.50m",
    "0.52m", "0.54m", "0.56m", "0.58m", "0.60m", "0.63m", "0.65m", "0.67m", "0.69m", "0.73m", "0.77m", "0.81m",
    "0.85m", "0.90m", "0.94m", "0.98m", "1.02m", "1.06m", "1.10m", "1.15m", "1.19m", "1.23m", "1.27m", "1.31m",
    "1.35m", "1.44m", "1.52m", "1.60m", "1.69m", "1.77m", "1.85m", "1.94m", "2.02m", "2.10m", "2.17m", "2.25m",
    "2.33m", "2.44m", "2.52m", "2.60m", "2.69m", "2.85m", "3.02m", "3.19m", "3.35m", "3.52m", "3.69m", "3.85m",
    "4.02m", "4.19m", "4.35m", "4.52m", "4.69m", "4.85m", "5.02m", "5.19m", "5.35m", "5.69m", "6.02m", "6.35m",
    "6.69m", "7.02m", "7.35m", "7.69m", "8.02m", "8.35m", "8.69m", "9.02m", "9.35m", "9.69m", "10.0m", "10.3m",
    "10.6m", "11.3m", "12.0m", "12.6m", "13.3m", "14.0m", "14.6m", "15.3m", "16.0m", "16.6m", "17.3m", "18.0m",
    "18.6m", "19.3m", "20.0m", "20.6m", "21.3m", "22.6m", "24.0m", "25.3m", "26.6m", "28.0m", "29.3m", "30.6m",
    "32.0m", "33.3m", "34.6m", "36.0m", "37.3m", "38.6m", "40.0m", "41.3m", "42.6m", "45.3m", "48.0m", "50.6m",
    "53.3m", "56.0m", "58.6m", "61.3m", "64.0m", "66.6m", "69.3m", "72.0m", "74.6m", "77.3m", "80.0m", "82.6m",
    "85.3m", "90.6m", "96.0m", " 101m", " 106m", " 112m", " 117m", " 122m", " 128m", " 133m", " 138m", " 144m",
    " 149m", " 154m", " 160m", " 165m", " 170m", " 181m", " 192m", " 202m", " 213m", " 224m", " 234m", " 245m",
    " 256m", " 266m", " 277m", " 288m", " 298m", " 309m", " 320m", " 330m", " 341m", " 362m", " 384m", " 405m",
    " 426m", " 448m", " 469m", " 490m", " 512m", " 533m", " 554m", " 576m", " 597m", " 618m", " 640m", " 661m",
    " 682m", " 725m", " 768m", " 810m", " 853m", " 896m", " 938m", " 981m", " 1.02", " 1.06", " 1.10", " 1.15",
    " 1.19", " 1.23", " 1.28", " 1.32", " 1.36", " 1.45", " 1.53", " 1.62", " 1.70", " 1.79", " 1.87", " 1.96",
};

// Entry 215, 1.96 seconds at 48 kHz, is 2.13 here. Seconds already start at entry 198, so the unit
// cannot be told from the index alone.
constexpr std::array<const char*, 216> kHold44 = {
    "0.02m", "0.05m", "0.07m", "0.09m", "0.11m", "0.14m", "0.16m", "0.18m", "0.20m", "0.23m", "0.25m", "0.27m",
    "0.29m", "0.32m", "0.34m", "0.36m", "0.39m", "0.41m", "0.43m", "0.45m", "0.48m", "0.50m", "0.52m", "0.54m",
    "0.57m", "0.59m", "0.61m", "0.63m", "0.66m", "0.68m", "0.70m", "0.73m", "0.75m", "0.79m", "0.84m", "0.88m",
    "0.93m", "0.98m", "1.02m", "1.07m", "1.11m", "1.16m", "1.20m", "1.25m", "1.29m", "1.34m", "1.38m", "1.43m",
    "1.47m", "1.56m", "1.66m", "1.75m", "1.84m", "1.93m", "2.02m", "2.11m", "2.20m", "2.29m", "2.38m", "2.47m",
    "2.56m", "2.65m", "2.74m", "2.83m", "2.93m", "3.11m", "3.29m", "3.47m", "3.65m", "3.83m", "4.01m", "4.20m",
    "4.38m", "4.56m", "4.74m", "4.92m", "5.10m", "5.28m", "5.46m", "5.65m", "5.83m", "6.19m", "6.55m", "6.92m",
    "7.28m", "7.64m", "8.00m", "8.37m", "8.73m", "9.09m", "9.46m", "9.82m", "10.1m", "10.5m", "10.9m", "11.2m",
    "11.6m", "12.3m", "13.0m", "13.8m", "14.5m", "15.2m", "15.9m", "16.7m", "17.4m", "18.1m", "18.8m", "19.6m",
    "20.3m", "21.0m", "21.7m", "22.5m", "23.2m", "24.6m", "26.1m", "27.6m", "29.0m", "30.5m", "31.9m", "33.4m",
    "34.8m", "36.3m", "37.7m", "39.2m", "40.6m", "42.1m", "43.5m", "45.0m", "46.4m", "49.3m", "52.2m", "55.1m",
    "58.0m", "60.9m", "63.8m", "66.7m", "69.6m", "72.5m", "75.4m", "78.3m", "81.2m", "84.2m", "87.1m", "90.0m",
    "92.9m", "98.7m", " 104m", " 110m", " 116m", " 121m", " 127m", " 133m", " 139m", " 145m", " 150m", " 156m",
    " 162m", " 168m", " 174m", " 179m", " 185m", " 197m", " 209m", " 220m", " 232m", " 243m", " 255m", " 267m",
    " 278m", " 290m", " 301m", " 313m", " 325m", " 336m", " 348m", " 359m", " 371m", " 394m", " 417m", " 441m",
    " 464m", " 487m", " 510m", " 534m", " 557m", " 580m", " 603m", " 626m", " 650m", " 673m", " 696m", " 719m",
    " 743m", " 789m", " 835m", " 882m", " 928m", " 975m", " 1.02", " 1.06", " 1.11", " 1.16", " 1.20", " 1.25",
    " 1.30", " 1.34", " 1.39", " 1.43", " 1.48", " 1.57", " 1.67", " 1.76", " 1.85", " 1.95", " 2.04", " 2.13",
};

// Both end points count: 36 steps make 37 texts.
constexpr int kGainTexts = COMP_GAIN_STEPS + 1;
using GainTexts = std::array<std::array<char, 8>, kGainTexts>;

// Half-decibel steps with one decimal: from 0 dB up (4 characters) or from -18 dB (5).
GainTexts MakeGainTexts(bool cut) {
  GainTexts texts{};
  for (int i = 0; i < kGainTexts; ++i) {
    // The cut table shifts the index down by 36: i = 0 gives -36 * 0.5 = -18.0 and i = 36 gives a
    // positive zero, printed without a minus sign.
    const double db = (cut ? i - COMP_GAIN_STEPS : i) * 0.5;
    // The longest text, -18.0, takes 6 of the 8 characters with its terminator.
    std::snprintf(texts[static_cast<size_t>(i)].data(), texts[0].size(), cut ? "%5.1f" : "%4.1f", db);
  }
  return texts;
}

// Kept apart so that a page which picks its own hold rate through ChooseHoldTexts leaves the
// release table alone.
DynaClock gReleaseClock = DynaClock::Fs48k;
DynaClock gHoldClock = DynaClock::Fs48k;

}  // namespace

const char* CompRatioText(int ratio) {
  // A negative ratio reads as the first entry; without the lower bound the cast would turn it into
  // a huge index.
  return CompRatioTexts[static_cast<size_t>(std::clamp(ratio, 0, COMP_RATIO_TEXTS - 1))];
}

const char* CompGainText(int type, int gain) {
  // Built on the first call and kept until the program ends, so the returned pointer stays valid.
  static const GainTexts boost = MakeGainTexts(false);
  static const GainTexts cut = MakeGainTexts(true);
  // Adding 36 after the clamp turns the negative range into an index: gain -12 becomes 24, which
  // holds -6.0. A positive gain ends as 0.0.
  if (type >= 2) return cut[static_cast<size_t>(std::clamp(gain, -COMP_GAIN_STEPS, 0) + COMP_GAIN_STEPS)].data();
  return boost[static_cast<size_t>(std::clamp(gain, 0, COMP_GAIN_STEPS))].data();
}

// Works on its arguments alone: the caller stores the result and passes it back as current next
// time. Offline and online bytes code the rate differently, 0 and 1 against 2 and 3, so they need
// separate switches.
DynaClock ChooseDynaClock(DynaClock current, const DynaClockInputs& inputs) {
  if (inputs.offline) {
    // An index past the four rates gives 48 kHz, not current as an unknown rate byte does. The
    // test must come before the array read.
    if (inputs.offlineIndex >= inputs.offlineRates.size()) return DynaClock::Fs48k;
    switch (inputs.offlineRates[inputs.offlineIndex]) {
      case 0: return DynaClock::Fs48k;
      case 1: return DynaClock::Fs44k1;
      default: return current;
    }
  }
  switch (inputs.onlineRate) {
    case 2: return DynaClock::Fs44k1;
    case 3: return DynaClock::Fs48k;
    // A byte that names neither rate keeps the earlier choice, so the shown times do not jump.
    default: return current;
  }
}

DynaClockInputs StoreDynaClockInputs() {
  DynaClockInputs inputs;
  const CSystemData* store = param::Store();
  // The defaults lead ChooseDynaClock to 48 kHz even if 44.1 kHz was current, since rate byte 0 is
  // a known value offline.
  if (!store) return inputs;
  inputs.offline = store->m_bOffline != 0;
  inputs.onlineRate = static_cast<uint8_t>(store->GetCommonSetupByte(CM_SAMPLING_MODE));
  // ChooseDynaClock checks the range, so an index above 3 may pass through here unchanged.
  inputs.offlineIndex = static_cast<uint8_t>(store->GetCommonSetupByte(DYNA_OFFLINE_INDEX_BYTE));
  for (size_t i = 0; i < inputs.offlineRates.size(); ++i)
    inputs.offlineRates[i] = static_cast<uint8_t>(store->GetCommonSetupByte(DYNA_OFFLINE_RATE_BYTE + static_cast<int>(i)));
  return inputs;
}

// Picks a table without touching the remembered choice, unlike GetReleaseTexts.
const std::array<const char*, RELEASE_TEXTS>& ReleaseTexts(DynaClock clock) {
  return clock == DynaClock::Fs44k1 ? kRelease44 : kRelease48;
}

const std::array<const char*, HOLD_TEXTS>& HoldTexts(DynaClock clock) {
  return clock == DynaClock::Fs44k1 ? kHold44 : kHold48;
}

const std::array<const char*, RELEASE_TEXTS>& GetReleaseTexts() {
  // The old choice goes in and the new one is stored before the table is picked, so the next
  // lookup falls back on this result.
  gReleaseClock = ChooseDynaClock(gReleaseClock, StoreDynaClockInputs());
  return ReleaseTexts(gReleaseClock);
}

// Goes through ChooseHoldTexts, the one place besides the reset that writes the hold choice.
const std::array<const char*, HOLD_TEXTS>& GetHoldTexts() { return ChooseHoldTexts(ChooseDynaClock(gHoldClock, StoreDynaClockInputs())); }

const std::array<const char*, HOLD_TEXTS>& ChooseHoldTexts(DynaClock clock) {
  // The recorded clock lasts until a GetHoldTexts lookup settles on another rate; an unknown rate
  // byte leaves it in force.
  gHoldClock = clock;
  return HoldTexts(gHoldClock);
}

// Without this, a lookup that meets an unknown rate byte would still depend on the lookups before
// it.
void ResetDynaClockChoices() {
  gReleaseClock = DynaClock::Fs48k;
  gHoldClock = DynaClock::Fs48k;
}
