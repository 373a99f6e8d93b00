// VX4E Manager: the program's start and end, in order.
#include <memory>

#include "app/frame/marovin_app.h"
#include "app/wiring/program_composition.h"
#include "controls/meters/geq_meter.h"
#include "controls/meters/level_meter_thread.h"
#include "data/store/system_data.h"
#include "platform/sys/runtime_folder.h"
#include "platform/ui/application.h"

namespace {

constexpr uint32_t kMeterThreadStopMs = 500;
// The end when the exit could not save every backup file (a full disk).
constexpr int kExitCodeUnsaved = 2;

}  // namespace

int main(int argc, char** argv) {
  // 0. A start outside a desktop session has no runtime folder: a private one of the user's,
  //    before the toolkit asks for it (and warns of its own fallback) and the probe's lock.
  plat::EnsureRuntimeFolder();
  ui::Application toolkit(argc, argv);
  ui::Application::SetTitle("VX4E Manager");

  // 1. The single-instance probe, before anything else of the program starts. From here on
  //    SIGTERM, SIGINT and SIGHUP end the program as its Exit command does, backups saved.
  CMarovinApp app;
  ui::Application::OnTerminationSignal([&app](int) { app.OnTerminationSignal(); });

  // 2. Every seam filled with its owner, then the data store's start-up: settings, data
  //    folders, the interface library and the receive thread. It stays inert when another
  //    copy runs. The offline simulation answers in the console's place once it has the
  //    store's images.
  ProgramComposition composition;
  auto systemData = std::make_unique<CSystemData>();
  composition.AttachStore(*systemData);

  // 4. (after the windows) The meter drawing threads end with the windows they drew (the main
  //    view's shut-down stops them first); then the data store's shut-down: backups and
  //    settings saved (when the view did not save them already), the library unloaded.
  //    Answers whether everything was saved.
  const auto endStore = [&] {
    StopLevelMeterThread(kMeterThreadStopMs);
    StopGeqMeterThread(kMeterThreadStopMs);
    composition.DetachStore();
    const bool saved = systemData->SaveForExit();
    systemData.reset();
    return saved;
  };
  // A display that goes away ends the program as a termination signal does, without the
  // windows, which went with it.
  ui::Application::OnDisplayLost([&] {
    app.OnDisplayLost();
    return endStore() ? 0 : kExitCodeUnsaved;
  });

  // 3. The shell: windows, then the event loop until the main window has closed. A signal
  //    during the start-up ends it here, as the Exit command would have.
  int exitCode = 1;
  if (app.InitInstance(ui::Application::ScreenSize())) {
    exitCode = toolkit.Run();
  } else if (app.TerminationRequested()) {
    exitCode = 0;
  }
  ui::Application::OnDisplayLost({});
  exitCode = app.ExitInstance() == 0 ? exitCode : 1;

  if (!endStore()) exitCode = kExitCodeUnsaved;
  composition.ProgramEnded();
  return exitCode;
}
