// VX4E Manager: the program's start and end, in order.
#include <memory>

#include "app/link_message_boxes.h"
#include "app/marovin_app.h"
#include "app/store_skin_host.h"
#include "controls/geq_meter.h"
#include "controls/level_meter_thread.h"
#include "data/link/interface_link.h"
#include "data/store/system_data.h"
#include "files/backups/system_data_files.h"
#include "platform/ui/application.h"
#include "sim/program_simulation.h"

namespace {

constexpr uint32_t kMeterThreadStopMs = 500;

}  // namespace

int main(int argc, char** argv) {
  ui::Application toolkit(argc, argv);
  ui::Application::SetTitle("VX4E Manager");

  // 1. The single-instance probe, before anything else of the program starts.
  CMarovinApp app;

  // 2. The data store's start-up: settings, data folders, the interface library and the
  //    receive thread. It stays inert when another copy runs. Its images come from the
  //    backup files (or default contents), so the data files are plugged in first; the
  //    offline simulation answers in the console's place from then on.
  InstallDataFiles();
  InstallInterfaceLink();
  InstallLinkMessageBoxes();
  auto systemData = std::make_unique<CSystemData>();
  InstallProgramSimulation(*systemData);
  InstallStoreSkinHost();

  // 3. The shell: windows, then the event loop until the main window has closed.
  int exitCode = 1;
  if (app.InitInstance(ui::Application::ScreenSize())) exitCode = toolkit.Run();
  exitCode = app.ExitInstance() == 0 ? exitCode : 1;

  // 4. The meter drawing threads end with the windows they drew (the main view's shut-down
  //    stops them first); then the data store's shut-down: backups and settings saved, the
  //    library unloaded.
  StopLevelMeterThread(kMeterThreadStopMs);
  StopGeqMeterThread(kMeterThreadStopMs);
  RemoveProgramSimulation();
  systemData.reset();
  return exitCode;
}
