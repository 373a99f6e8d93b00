// Linked into every test executable: the tests start with the MIDI device lists off, so that
// no test opens a JACK client it does not need; a private JACK server (jack_server.h) turns
// them on while it runs.
#include "platform/sys/midi_port.h"

namespace {

const bool gUnlisted = [] {
  plat::SetMidiDevicesListed(false);
  return true;
}();

}  // namespace
