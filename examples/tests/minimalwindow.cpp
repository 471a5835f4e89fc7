// minimalwindow: the least a Qt Widgets program does to show one window ("Minimal Window"),
// the yardstick the journey measures QX20's start against on the same display.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  QWidget Window;
  Window.setWindowTitle("Minimal Window");
  Window.resize(320, 200);
  Window.show();
  return App.exec();
}
