// The output CH VIEW page's TO MATRIX panels: six sends per shown side, scrolled through the
// 24 MATRIX buses; a paired matrix's first knob is the pan into the pair.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "controls/text/text_source.h"
#include "controls/text/value_texts.h"
#include "data/accessors/routing_accessors.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/channel/out_ch_view.h"

namespace {
constexpr int kMatrixScrollPage = 3;  // matrix pairs a page of the TO MATRIX scroll bar moves
}  // namespace

namespace {

constexpr ui::Point kScrollPaired{608, 85};
constexpr ui::Point kScrollSingle{432, 85};
constexpr const char* kMinusInfinity = "-\x10\x11";
constexpr int kPanScale = 2;
constexpr int kLevelScale = 5;
constexpr int kSendPanFlag = 0x80;
constexpr int kSendValueMask = 0x7F;
constexpr int kSendSignBit = 0x40;
constexpr uint16_t kOutputShortName = TEXTSRC_OUT_SHORT;

// A pan byte's bits 0-6 are a signed value -63..+63 shown as value + 63; a -64 from outside
// shows as the leftmost pan.
int SendPanValue(int byte) {
  int pan = byte & kSendValueMask;
  if (pan & kSendSignBit) pan -= kSendPanFlag;
  return std::clamp(pan + PAN_CENTRE, 0, PAN_MAX);
}

}  // namespace

// Set every time: the page may still be hidden, where no control reads as visible.
void CFOutChView::ShowMatrixPanel(int side, bool shown) { m_aPanel[static_cast<size_t>(side)].panel.Show(shown); }

void CFOutChView::LayoutMatrixSends() {
  ShowMatrixPanel(1, m_bPaired);
  const CSystemData* sd = CSystemData::Instance();
  if (m_bPaired) {
    char name[16] = {};
    char text[24];
    for (int side = 0; side < 2; ++side) {
      if (sd) sd->GetOutputChannelName(m_nChannel + side, name, 0);
      // The STEREO names carry their side already.
      std::snprintf(text, sizeof text, "%s%s", name, IsMix() ? (side ? " [R]" : " [L]") : "");
      m_aPanel[static_cast<size_t>(side)].channelName.SetText(text);
    }
  } else {
    m_aPanel[0].channelName.SetText("");
  }
  m_Scroll.MoveTo(m_bPaired ? kScrollPaired : kScrollSingle, true);
  for (int side = 0; side < SideCount(); ++side) {
    MatrixSendPanel& p = m_aPanel[static_cast<size_t>(side)];
    for (int r = 0; r < MATRIX_SEND_ROWS; ++r) {
      const size_t i = static_cast<size_t>(2 * r);
      const bool pan = IsOutputChannelPaired(OUTPUT_MATRIX_FIRST + m_nFirstMatrix + 2 * r);
      p.role[i].SetText(pan ? "PAN" : "LEVEL");
      p.knob[i].SetMax(pan ? PAN_MAX : FADER_LEVEL_MAX, true);
      p.knob[i].SetCaptions(pan ? "L63" : kMinusInfinity, pan ? "R63" : "+10");
      p.dbLabel[i].Show(!pan);
    }
  }
}

void CFOutChView::RefreshMatrixSends() {
  LayoutMatrixSends();
  for (int side = 0; side < SideCount(); ++side) {
    MatrixSendPanel& p = m_aPanel[static_cast<size_t>(side)];
    for (int r = 0; r < MATRIX_SEND_ROWS; ++r) {
      const int m = OUTPUT_MATRIX_FIRST + m_nFirstMatrix + 2 * r;
      p.pair[static_cast<size_t>(r)].SetChannel(PAIR_OUTPUT, m);
      for (int c = 0; c < 2; ++c) {
        const size_t i = static_cast<size_t>(2 * r + c);
        char text[24];
        std::snprintf(text, sizeof text, "%2d      ", m + c - OUTPUT_MATRIX_FIRST + 1);
        p.number[i].SetText(text);
        p.shortName[i].SetTextSource(kOutputShortName, static_cast<uint8_t>(m + c));
      }
      ShowMatrixSend(m_nChannel + side, m - OUTPUT_MATRIX_FIRST);
      ShowMatrixSend(m_nChannel + side, m - OUTPUT_MATRIX_FIRST + 1);
    }
  }
}

void CFOutChView::ShowMatrixSend(int channel, int matrix) {
  if (!Shows(channel) || !MatrixVisible(matrix)) return;
  const int rel = matrix - m_nFirstMatrix;
  CCKnob& knob = m_aPanel[static_cast<size_t>(channel - m_nChannel)].knob[static_cast<size_t>(2 * (rel / 2) + (matrix & 1))];
  const int b = GetOutputMatrixSendLevel(channel, matrix);
  if (b & kSendPanFlag) {
    const int value = SendPanValue(b);
    knob.SetValue(value);
    knob.SetName(PanText(value));
    knob.SetScale(kPanScale);
  } else {
    const int level = std::clamp(b, 0, FADER_LEVEL_MAX);
    knob.SetValue(level);
    knob.SetName(LevelTextTable[static_cast<size_t>(level)]);
    knob.SetScale(kLevelScale);
  }
}

void CFOutChView::ShowMatrixSendPoint() {
  const int p = std::clamp(IsMix() ? GetMixMatrixSendPoint(m_nChannel) : GetStereoMatrixSendPoint(m_nChannel), 0, 2);
  // Both panels show the first side's point.
  for (int side = 0; side < SideCount(); ++side) m_aPanel[static_cast<size_t>(side)].sendPoint[static_cast<size_t>(p)].SetState(1, false);
}

// TO MATRIX ON is one switch for the pair.
void CFOutChView::ShowToMatrixOn() {
  const int s = GetOutputToMatrixOn(m_nChannel);
  for (int side = 0; side < SideCount(); ++side) {
    CCButton& b = m_aPanel[static_cast<size_t>(side)].toMatrixOn;
    b.SetState(s ? 1 : 0, false);
    b.SetText(OnOffText(s));
  }
}

void CFOutChView::OnVScroll(int code, int position) {
  int min = 0;
  int max = MATRIX_SCROLL_MAX;
  m_Scroll.GetRange(min, max);
  const int current = m_Scroll.GetPos();
  const bool thumb = code == static_cast<int>(ui::SB_THUMBPOSITION) || code == static_cast<int>(ui::SB_THUMBTRACK);
  const std::optional<int> requested =
      ScrollRequestPosition(static_cast<ui::WPARAM>(code), position, current, kMatrixScrollPage, min, max);
  if (!requested) return;
  const int next = *requested;
  SharedState& shared = Shared();
  if (next == current && (!thumb || shared.lastThumbPos == position)) return;
  shared.lastThumbPos = position;
  m_Scroll.SetPos(next, true);
  shared.matrixScrollPos = next;
  m_nFirstMatrix = 2 * next;
  RefreshMatrixSends();
}

// A pair button asks the view for the pairing popup of its row's matrix pair.
void CFOutChView::OnPairButton(int id) {
  const int n = id - static_cast<int>(OUTV_MATRIX_PAIR);
  if (n < 0 || n >= 2 * MATRIX_SEND_ROWS) return;
  if (ui::Window* view = GetParent())
    view->SendMessage(WMU_OPEN_PAIR_POPUP, PAIR_OUTPUT,
                      static_cast<ui::LPARAM>(OUTPUT_MATRIX_FIRST + m_nFirstMatrix + 2 * (n % MATRIX_SEND_ROWS)));
}
