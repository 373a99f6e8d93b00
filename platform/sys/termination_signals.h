#pragma once
// SIGTERM, SIGINT and SIGHUP as a request to end the program: the handler only writes the
// signal's number to a pipe; the thread that watches the pipe's read end decides what to do
// (the UI thread ends the program as its own exit command does).
namespace plat {

// Installs the handlers once per process; returns the pipe's read end (non-blocking), or -1
// when no pipe could be made (the signals then keep their default action).
int InstallTerminationSignals();
// Reads every pending request; the number of the last signal, 0 when none was pending.
int TakeTerminationSignal();

}  // namespace plat
