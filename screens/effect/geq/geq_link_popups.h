#pragma once
// The two questions a GEQ pair's LINK button asks. "GEQ LINK" chooses which GEQ of the pair the
// other takes its settings from (or resets both); "GEQ LINK RELEASING" confirms the release.
// Neither writes console data: each sends the GEQ link event and ends with 0; the LINK bits and
// the GEQ data come back as data changes. Both run as soon as they are constructed.
#include <array>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"

constexpr ui::UINT GEQ_LINK_POPUP_ID = 1360;
constexpr ui::UINT GEQ_LINK_CANCEL_ID = 1361;
constexpr ui::UINT GEQ_LINK_EVEN_TO_ODD_ID = 1362;   // the pair's first GEQ into its second
constexpr ui::UINT GEQ_LINK_ODD_TO_EVEN_ID = 1363;
constexpr ui::UINT GEQ_LINK_RESET_ID = 1364;
constexpr ui::UINT GEQ_LINK_LABEL_ID = 1365;
constexpr ui::UINT GEQ_RELEASE_OK_ID = 1362;
constexpr ui::UINT GEQ_RELEASE_LABEL_ID = 1363;

enum GeqLinkAction : int {
  GEQ_LINK_EVEN_TO_ODD = 0,
  GEQ_LINK_ODD_TO_EVEN = 1,
  GEQ_LINK_RESET_BOTH = 2,
  GEQ_LINK_RELEASE = 3,
};
// The GEQ link event's word for the pair of GEQ g (0-23): high byte first, bit 7 marking a GEQ
// whose settings are replaced. -1 for a GEQ outside 0-23 or an unknown action.
int GeqLinkWord(int g, int action);

// What the two popups share: the GEQ of the pair they ask about, the question icon, and the
// messages they answer (the data wheel is taken and ignored).
class CPGeqPairPopup : public CPBase {
 public:
  ~CPGeqPairPopup() override;
  int Geq() const { return m_nGeq; }
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  explicit CPGeqPairPopup(int g) : m_nGeq(g) {}
  // The popup's controls; the base part of creation has run and the icon is loaded.
  virtual void CreateControls() = 0;
  // After the frame and the title.
  virtual void PaintBody(ui::DC& dc) = 0;
  virtual void OnClicked(ui::UINT id) = 0;
  virtual void OnKey(int key) = 0;

  int m_nGeq = 0;
  ui::Bitmap m_Icon;
};

class CPGeqLink : public CPGeqPairPopup {
 public:
  CPGeqLink(ui::Window* owner, int g);
  ~CPGeqLink() override;

  CCButton& CancelButton() { return m_btnCancel; }
  CCButton& ModeButton(int n) { return m_btnMode[static_cast<size_t>(n)]; }
  const CCLabel& Message() const { return m_lblMessage; }

 private:
  void CreateControls() override;
  void PaintBody(ui::DC& dc) override;
  void OnClicked(ui::UINT id) override;
  void OnKey(int key) override;
  CCButton* ButtonOf(ui::UINT id);

  CCButton m_btnCancel;
  std::array<CCButton, 3> m_btnMode;
  CCLabel m_lblMessage;
};

class CPGeqLinkRelease : public CPGeqPairPopup {
 public:
  CPGeqLinkRelease(ui::Window* owner, int g);
  ~CPGeqLinkRelease() override;

  CCButton& CancelButton() { return m_btnCancel; }
  CCButton& OkButton() { return m_btnOk; }
  const CCLabel& Message() const { return m_lblMessage; }

 private:
  void CreateControls() override;
  void PaintBody(ui::DC& dc) override;
  void OnClicked(ui::UINT id) override;
  void OnKey(int key) override;

  CCButton m_btnCancel;
  CCButton m_btnOk;
  CCLabel m_lblMessage;
};
