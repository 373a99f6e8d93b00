# Sourced by ./test and scripts/stress-tests.sh: the tests that ride on a private JACK server
# (the USB-MIDI library's and the remote link's) and how many of them run at once. Each of them
# starts its own server and JACK runs at most eight on a machine: four at a time.
jack_tests='^(Quillon|MidiPortManagerTest|RemoteLinkTest|RemoteLinkReceiveTest|RemoteSetupProgramTest)'
jack_jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
