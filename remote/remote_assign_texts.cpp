/*
 * Supplies the display texts for the assignment settings. The pair and scene window texts are
 * composed once, on the first call that needs them, into tables that stay until the program ends,
 * so the returned references remain valid; the AUX and MIX texts are literals. A pair, block or
 * window out of range gives an empty text.
 */
#include "remote/remote_assign_texts.h"

#include <array>
#include <cstdio>

#include "remote/remote_assign.h"
#include "remote/remote_models.h"

namespace {

constexpr int kRemoteStereoInPairs = 8;
constexpr int kRemoteMonoPairs = REMOTE_LOCAL_PAIRS - kRemoteStereoInPairs;

std::string ChannelPairText(int a, int b) { return "CH " + std::to_string(a) + "/" + std::to_string(b); }

struct RemoteAssignTextTables {
  std::array<std::array<std::string, REMOTE_LOCAL_PAIRS>, 2> localPairs;
  std::array<std::array<std::array<std::string, REMOTE_PAIRS>, 2>, REMOTE_MODEL_COUNT> remotePairs;
  std::array<std::string, REMOTE_SCENE_WINDOWS> sceneWindows;

  RemoteAssignTextTables() {
    for (int p = 0; p < REMOTE_LOCAL_PAIRS; ++p) {
      if (p < kRemoteMonoPairs) {
        localPairs[0][p] = ChannelPairText(2 * p + 1, 2 * p + 2);
        // Vertical pairs couple channels 48 apart: p = 0 gives CH 1/49 and p = 47 gives CH 48/96.
        localPairs[1][p] = ChannelPairText(p + 1, p + 49);
      } else {
        // Pairs 48-55 read ST IN 1 to ST IN 8 in both modes.
        localPairs[0][p] = localPairs[1][p] = "ST IN " + std::to_string(p - kRemoteMonoPairs + 1);
      }
    }
    for (int m = 0; m < REMOTE_MODEL_COUNT; ++m) {
      for (int k = 0; k < REMOTE_PAIRS; ++k) {
        const std::string horizontal = ChannelPairText(2 * k + 1, 2 * k + 2);
        remotePairs[m][0][k] = horizontal;
        // Machine 0 keeps the horizontal text in vertical mode, as do the pairs that the
        // conditions below leave out.
        std::string vertical = horizontal;
        if (m == 1 && k < 16) vertical = ChannelPairText(k + 1, k + 17);
        if ((m == 2 || m == 3) && k < 24) vertical = ChannelPairText(k + 1, k + 25);
        // The second half of machine 2: k = 24 gives CH 49/73 and k = 47 gives CH 72/96.
        if (m == 2 && k >= 24) vertical = ChannelPairText(k + 25, k + 49);
        remotePairs[m][1][k] = vertical;
      }
    }
    // Written out because the formula below would start this window at 00.1.
    sceneWindows[0] = "00.0-09.9";
    for (int n = 1; n < REMOTE_SCENE_WINDOWS; ++n) {
      // Windows advance by 50 but span 99 scenes, so neighbours overlap: n = 1 gives 05.1-14.9 and
      // n = 2 gives 10.1-19.9.
      const int first = REMOTE_SCENES_PER_WINDOW * n + 1;
      const int last = REMOTE_SCENES_PER_WINDOW * n + 99;
      char text[16];
      std::snprintf(text, sizeof text, "%02d.%d-%02d.%d", first / 10, first % 10, last / 10, last % 10);
      sceneWindows[n] = text;
    }
  }
};

const RemoteAssignTextTables& RemoteTexts() {
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static const RemoteAssignTextTables tables;
  return tables;
}

// MIX blocks: the 8-bus names, then the 12-bus ones (four blocks; the last two are empty).
constexpr const char* kRemoteMixBlockTexts[2][REMOTE_MIX_BLOCKS] = {
    {"MIX 1-8", "MIX 9-16", "MIX 17-24", "MIX 25-32", "MIX 33-40", "MIX 41-48"},
    {"MIX 1-12", "MIX 13-24", "MIX 25-36", "MIX 37-48", "", ""}};

// Gives the out-of-range cases an object that the returned reference can refer to.
const std::string kNoRemoteText;

}  // namespace

const std::string& LocalPairChoiceTexts(int pairMode, int pair) {
  if (pairMode < 0 || pairMode > 1 || pair < 0 || pair >= REMOTE_LOCAL_PAIRS) return kNoRemoteText;
  return RemoteTexts().localPairs[pairMode][pair];
}

const std::string& RemotePairLabelTexts(int machine, int pairMode, int pair) {
  if (machine < 0 || machine >= REMOTE_MODEL_COUNT || pairMode < 0 || pairMode > 1 || pair < 0 ||
      pair >= REMOTE_PAIRS) {
    return kNoRemoteText;
  }
  return RemoteTexts().remotePairs[machine][pairMode][pair];
}

const char* RemoteAuxLabelTexts(int machine) { return machine == 2 ? "AUX 1-12" : "AUX 1-8"; }

const char* MixBlockTexts(int block, bool twelveBus) {
  if (block < 0 || block >= REMOTE_MIX_BLOCKS) return "";
  return kRemoteMixBlockTexts[twelveBus ? 1 : 0][block];
}

const std::string& SceneWindowTexts(int window) {
  if (window < 0 || window >= REMOTE_SCENE_WINDOWS) return kNoRemoteText;
  return RemoteTexts().sceneWindows[window];
}
