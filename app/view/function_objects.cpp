#include "app/view/function_objects.h"

#include "screens/channel/channel_view_groups.h"
#include "screens/page/function_captions.h"

namespace {

constexpr int kOutputChView = 15;
constexpr int kInputChView = 23;

}  // namespace

std::unique_ptr<CFGroup> CreateFunctionObject(int function, CCPageTab& strip) {
  if (function < 0 || function >= FUNCTION_COUNT) return nullptr;
  if (function == kInputChView) return std::make_unique<CFGroupInChView>(strip);
  if (function == kOutputChView) return std::make_unique<CFGroupOutChView>(strip);
  // The other functions stand on the not-available page until their own pages are built.
  return std::make_unique<CFGroupNotAvailable>(strip, function);
}
