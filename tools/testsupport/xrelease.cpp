// Lets go of every key and mouse button still held on the display, through the
// XTEST extension. A test of real windows that ends between a press and its
// release (a window closed by the key combination that is still held, a
// program ended mid-drag) would otherwise leave the keys down and the window
// manager holding the keyboard, and the next test's typing would go nowhere.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "qxxrelease: cannot open the display\n");
    return 1;
  }
  char keys[32];
  XQueryKeymap(d, keys);
  for (int code = 8; code < 256; ++code)
    if (keys[code / 8] & (1 << (code % 8))) XTestFakeKeyEvent(d, static_cast<unsigned>(code), False, CurrentTime);
  Window root, child;
  int rx, ry, wx, wy;
  unsigned mask = 0;
  XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask);
  const unsigned buttons[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
  for (unsigned b = 0; b < 5; ++b)
    if (mask & buttons[b]) XTestFakeButtonEvent(d, b + 1, False, CurrentTime);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
