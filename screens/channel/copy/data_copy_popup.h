#pragma once
// CPDataCopy: the confirmation of a data copy or move. It names what is copied, the source
// and the destination (one or two names on each side) and asks "Are you sure ?"; it does
// nothing itself: the owner gets 1 for OK and 0 for CANCEL and does the work.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"

enum DataCopyKind : int {
  DATA_COPY_GATE = 0,
  DATA_COPY_COMP = 1,
  DATA_COPY_EQ = 2,
  DATA_COPY_GEQ = 3,
  DATA_COPY_CHANNEL = 4,
  DATA_COPY_EFFECT = 5,
  DATA_COPY_CHANNELS = 6,   // several destinations: their lines end "..."
  DATA_MOVE_CHANNEL = 7,
};

constexpr ui::UINT DATA_COPY_CANCEL_ID = 1361;
constexpr ui::UINT DATA_COPY_OK_ID = 1362;
constexpr int DATA_COPY_LINE_CHARS = 20;
constexpr int DATA_COPY_ARROW_BITMAP = 697;

class CPDataCopy : public CPBase {
 public:
  // The names are copied; a null partner means one name on that side. The popup is created
  // hidden; the owner runs it.
  CPDataCopy(ui::Window* owner, int kind, const char* source, const char* sourcePartner, const char* destination,
             const char* destinationPartner);
  ~CPDataCopy() override;

  int Kind() const { return m_nKind; }
  const char* Line(int n) const { return m_aszLine[static_cast<size_t>(n)].data(); }
  const CCLabel& SourceLabel(int n) const { return m_aSource[static_cast<size_t>(n)]; }
  const CCLabel& DestinationLabel(int n) const { return m_aDestination[static_cast<size_t>(n)]; }
  const CCLabel& ActionLabel() const { return m_Action; }
  CCButton& CancelButton() { return m_Cancel; }
  CCButton& OkButton() { return m_Ok; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();
  void OnKey(ui::WPARAM key);
  void CreateSide(std::array<CCLabel, 2>& labels, int left, int firstLine, bool partner);

  CCLabel m_Action;
  CCLabel m_Question;
  CCLabel m_Arrow;
  CCButton m_Cancel;
  CCButton m_Ok;
  ui::Bitmap m_Icon;
  int32_t m_nKind = DATA_COPY_CHANNEL;
  // Source, source partner, destination, destination partner.
  std::array<std::array<char, DATA_COPY_LINE_CHARS + 1>, 4> m_aszLine{};
  std::array<CCLabel, 2> m_aSource;
  std::array<CCLabel, 2> m_aDestination;
  bool m_bSourcePartner = false;
  bool m_bDestinationPartner = false;
};
