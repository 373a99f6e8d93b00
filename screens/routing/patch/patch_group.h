#pragma once
// The function object of the two PATCH functions (8 the output side, 16 the input side): it
// builds the patch pages, the insert point and insert view places and the NAME page, adds
// them under the function's captions, selects the remembered page and takes them down again
// in the same order when the function closes.
#include <array>
#include <functional>
#include <memory>

#include "screens/page/function_object.h"
#include "platform/ui/window.h"

class CCPageTab;

constexpr int FUNCTION_OUTPUT_PATCH = 8;
constexpr int FUNCTION_INPUT_PATCH = 16;

// The pages of the group in the order they are built and deleted.
enum PatchPageKind : int {
  PATCH_PAGE_INPUT = 0,    // function 16 only
  PATCH_PAGE_OUTPUT = 1,   // OUTPUT PATCH / DIRECT OUT PATCH
  PATCH_PAGE_INSERT = 2,
  PATCH_PAGE_INSERT_POINT = 3,
  PATCH_PAGE_INSERT_VIEW = 4,
  PATCH_PAGE_NAME = 5,
  PATCH_PAGE_KINDS = 6,
};

using PatchPageFactory = std::function<std::unique_ptr<ui::Window>(PatchPageKind kind, int function)>;
// The program's pages of each kind.
std::unique_ptr<ui::Window> MakePatchPage(PatchPageKind kind, int function);

class CFGroupPatch : public CFGroup {
 public:
  CFGroupPatch(CCPageTab& strip, int function, const PatchPageFactory& make = MakePatchPage);
  ~CFGroupPatch() override;

  // The tab the NAME page stands under: the last one of each side.
  static int NamePageIndex(int function);
  ui::Window* Page(PatchPageKind kind) const { return m_apPages[static_cast<size_t>(kind)].get(); }

 private:
  CCPageTab& m_Strip;
  std::array<std::unique_ptr<ui::Window>, PATCH_PAGE_KINDS> m_apPages;
};
