#pragma once
// Function objects: each display function 0-23 builds its pages, adds them to the page tab
// strip under its captions and selects the remembered page; its destructor takes them away.
// A function whose pages are not built yet stands the not-available page under every caption.
#include <initializer_list>
#include <memory>
#include <span>

#include "screens/page/not_available_pane.h"

class CCPageTab;

class CFGroup {
 public:
  virtual ~CFGroup() = default;
};

class CFGroupNotAvailable : public CFGroup {
 public:
  CFGroupNotAvailable(CCPageTab& strip, int function);
  ~CFGroupNotAvailable() override;

 private:
  CCPageTab& m_Strip;
  CNotAvailablePane m_Pane;
};

// Adds the captions of function f (by the pair mode) with `page` under each, then selects the
// function's remembered page.
void AddFunctionPages(CCPageTab& strip, int function, ui::Window* page);
// The same with one page per caption, in caption order.
void AddFunctionPages(CCPageTab& strip, int function, std::span<ui::Window* const> pages);
void AddFunctionPages(CCPageTab& strip, int function, std::initializer_list<ui::Window*> pages);
