/*
 * Turns a display function number into a newly built object that shows it on the page strip, and
 * passes ownership of it to the caller. The numbers are tested one after another, and one without
 * a test of its own falls through to the factory of the processing groups.
 */
#include "app/view/function_objects.h"

#include "data/maps/setup_addresses.h"
#include "screens/channel/channel_view_groups.h"
#include "screens/effect/effect/effect_group.h"
#include "screens/effect/geq/geq_group.h"
#include "screens/monitor/meter/meter_function_group.h"
#include "screens/monitor/midi_gpi/midi_gpi_group.h"
#include "screens/monitor/monitor/monitor_group.h"
#include "screens/page/function_captions.h"
#include "screens/processing/processing_groups.h"
#include "screens/routing/patch/patch_group.h"
#include "screens/routing/routing/routing_group.h"
#include "screens/routing/system/system_group.h"
#include "screens/scene/scene_group.h"
#include "screens/setup/utility/utility_group.h"

std::unique_ptr<CFGroup> CreateFunctionObject(int function, CCPageTab& strip) {
  // Keeps the fall-through at the end to numbers from 0 to FUNCTION_COUNT - 1; the caller has to
  // expect null for the rest.
  if (function < 0 || function >= FUNCTION_COUNT) return nullptr;
  if (function == FUNCTION_EFFECT) return std::make_unique<CFGroupEffect>(strip);
  if (function == FUNCTION_INPUT_CH_VIEW) return std::make_unique<CFGroupInChView>(strip);
  if (function == FUNCTION_OUTPUT_CH_VIEW) return std::make_unique<CFGroupOutChView>(strip);
  if (function == FUNCTION_SYSTEM) return std::make_unique<CFGroupSystem>(strip);
  // Input and output patch share one class, so the number goes along to tell it which of the two
  // to show.
  if (function == FUNCTION_OUTPUT_PATCH || function == FUNCTION_INPUT_PATCH)
    return std::make_unique<CFGroupPatch>(strip, function);
  if (function == FUNCTION_ROUTING) return std::make_unique<CFGroupRouting>(strip);
  if (function == FUNCTION_SCENE) return std::make_unique<CFGroupScene>(strip);
  if (function == FUNCTION_GEQ) return std::make_unique<CFGroupGeq>(strip);
  if (function == FUNCTION_UTILITY) return std::make_unique<CFGroupUtility>(strip);
  if (function == FUNCTION_METER) return std::make_unique<CFGroupMeter>(strip);
  if (function == FUNCTION_MIDI_GPI) return std::make_unique<CFGroupMidiGpi>(strip);
  if (function == FUNCTION_MONITOR) return std::make_unique<CFGroupMonitor>(strip);
  return CreateProcessingGroup(function, strip);
}
