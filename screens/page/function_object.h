#pragma once
// Function objects: each display function 0-23 builds its pages, adds them to the page tab
// strip under its captions and selects the remembered page; its destructor takes them away.
#include <initializer_list>
#include <memory>
#include <span>

#include "platform/ui/window.h"

class CCPageTab;

class CFGroup {
 public:
  virtual ~CFGroup() = default;
};

// Adds the captions of function f (by the pair mode) with `page` under each, then selects the
// function's remembered page.
void AddFunctionPages(CCPageTab& strip, int function, ui::Window* page);
// The same with one page per caption, in caption order.
void AddFunctionPages(CCPageTab& strip, int function, std::span<ui::Window* const> pages);
void AddFunctionPages(CCPageTab& strip, int function, std::initializer_list<ui::Window*> pages);
