// The yardstick of the idle and start-up benchmarks: a plain Qt window of the program's size
// with nothing in it, so that what the toolkit itself costs on this machine is measured in the
// same run as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("plain window");
  window.resize(800, 600);
  window.show();
  return application.exec();
}
