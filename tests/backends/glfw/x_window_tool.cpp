// What a window manager and a screen reader do for the window playthrough on a bare virtual
// display (there is no window manager under Xvfb):
//   x_window_tool close WINDOW        asks the window to close, as its close button does
//   x_window_tool iconify WINDOW      marks it minimised (WM_STATE Iconic), as a manager does
//   x_window_tool restore WINDOW      marks it shown again (WM_STATE Normal)
//   x_window_tool pixel WINDOW X Y    prints the colour at a point of it: "R G B"
// WINDOW is an X window id (decimal or 0x hex, as xdotool prints it). Exit code 1 on a bad
// window or point, 2 on bad usage.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: x_window_tool close|iconify|restore WINDOW | pixel WINDOW X Y\n");
  return 2;
}

bool badWindow = false;

int OnXError(Display* /*display*/, XErrorEvent* /*event*/) {
  badWindow = true;
  return 0;
}

void SendDelete(Display* d, Window w) {
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
}

// The property a window manager keeps on every managed window; clients watch it to learn
// they were minimised.
void SetWmState(Display* d, Window w, long state) {
  const Atom wmState = XInternAtom(d, "WM_STATE", False);
  const long data[2] = {state, static_cast<long>(None)};
  XChangeProperty(d, w, wmState, wmState, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data), 2);
}

bool Pixel(Display* d, Window w, int x, int y) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, w, &attributes) || x < 0 || y < 0 || x >= attributes.width ||
      y >= attributes.height)
    return false;
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long p = XGetPixel(image, 0, 0);
  auto channel = [p](unsigned long mask) {
    if (!mask) return 0ul;
    unsigned long v = p & mask;
    while (!(mask & 1)) mask >>= 1, v >>= 1;
    return v * 255 / mask;
  };
  std::printf("%lu %lu %lu\n", channel(image->red_mask), channel(image->green_mask),
              channel(image->blue_mask));
  XDestroyImage(image);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string op = argv[1];
  char* end = nullptr;
  const Window w = std::strtoul(argv[2], &end, 0);
  if (!end || *end != '\0' || w == 0) return Usage();
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x_window_tool: no display\n");
    return 1;
  }
  XSetErrorHandler(OnXError);
  bool ok = true;
  if (op == "close" && argc == 3) {
    SendDelete(d, w);
  } else if (op == "iconify" && argc == 3) {
    SetWmState(d, w, IconicState);
  } else if (op == "restore" && argc == 3) {
    SetWmState(d, w, NormalState);
  } else if (op == "pixel" && argc == 5) {
    ok = Pixel(d, w, std::atoi(argv[3]), std::atoi(argv[4]));
  } else {
    XCloseDisplay(d);
    return Usage();
  }
  XSync(d, False);
  XCloseDisplay(d);
  if (badWindow || !ok) {
    std::fprintf(stderr, "x_window_tool: no such window or point\n");
    return 1;
  }
  return 0;
}
