/*
 * Builds popups for callers that know them only as CPBase and hands over ownership in a
 * unique_ptr. Each opener constructs its popup and then asks IsCreated, since a constructor has no
 * return value to report failure with; the caller sees null and the half-made object is already
 * gone. OpenNameEditor also maps the request's two names onto the popup's two text fields
 * according to the mode, and ReadEditedNames has to undo the same mapping when the text is
 * fetched.
 */
#include "screens/channel/channel_select_opener.h"

#include "data/maps/name_layout.h"
#include "screens/channel/channel_select.h"
#include "screens/channel/send_operation_popup.h"
#include "screens/library/store_popup.h"

std::unique_ptr<CPBase> ChannelSelectPopups::OpenChannelSelect(ui::Window* owner, int mode, int argA, int argB) {
  // The sign is tested before the cast because a negative mode would become a huge unsigned
  // number: -1 turns into 4294967295.
  if (mode < 0 || !IsSelectPopupMode(static_cast<uint32_t>(mode))) return nullptr;
  auto popup = std::make_unique<CPChannelSelect>(owner, static_cast<uint32_t>(mode), static_cast<uint32_t>(argA),
                                                 static_cast<uint32_t>(argB));
  if (!popup->IsCreated()) return nullptr;
  return popup;
}

std::unique_ptr<CPBase> ChannelSelectPopups::OpenSendOperation(ui::Window* owner, int kind, int channel, int mix) {
  auto popup = std::make_unique<CPSendOperation>(owner, kind, channel, mix);
  if (!popup->IsCreated()) return nullptr;
  return popup;
}

std::unique_ptr<CPBase> ChannelSelectPopups::OpenNameEditor(ui::Window* owner, const NameEditRequest& request) {
  const char* first = request.shortName;
  const char* second = request.longName;
  int firstLength = request.shortLength;
  int secondLength = request.longLength;
  switch (request.mode) {
    case STORE_MODE_NAMES_INPUT:
    case STORE_MODE_NAMES: break;
    // The long name is edited in the popup's first field here, so its text and length move there
    // and the second field starts empty.
    case STORE_MODE_LONG_NAME:
      first = request.longName, firstLength = request.longLength;
      second = "", secondLength = 0;
      break;
    case STORE_MODE_SHORT_NAME: second = "", secondLength = 0; break;
    case STORE_MODE_SECOND_LONG_NAME: first = "", firstLength = 0; break;
    default: return nullptr;
  }
  auto popup = std::make_unique<CPStore>(owner, request.mode, request.channel, request.kind, first, second, firstLength,
                                         secondLength);
  if (!popup->IsCreated()) return nullptr;
  popup->Run();
  return popup;
}

void ChannelSelectPopups::ReadEditedNames(CPBase& editor, char* shortName, char* longName) {
  // The cast is unchecked, so the editor passed in must be a CPStore, such as the one
  // OpenNameEditor returns.
  auto& popup = static_cast<CPStore&>(editor);
  popup.GetTitle(shortName, NAME_SHORT_SIZE);
  // The terminator goes to index NAME_SHORT_SIZE, so the caller's buffer needs NAME_SHORT_SIZE + 1
  // characters; longName needs NAME_LONG_SIZE + 1 in the same way.
  shortName[NAME_SHORT_SIZE] = '\0';
  // Mirrors the field swap in OpenNameEditor: in this mode the long name sits in the first field,
  // which GetTitle reads.
  if (popup.Mode() == STORE_MODE_LONG_NAME)
    popup.GetTitle(longName, NAME_LONG_SIZE);
  else
    popup.GetComment(longName, NAME_LONG_SIZE);
  longName[NAME_LONG_SIZE] = '\0';
}
