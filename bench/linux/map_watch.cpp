// Starts a program and reports, on one line, the milliseconds from its exec
// to the first map of a top-level window on the X display, its resident
// memory (VmRSS, kB) once the window has been up for a moment, and the
// processor time (user + system, ms) it used until then; then ends it. The
// processor time does not count waiting for a core, which other programs
// on a busy machine make the wall time do.
// Usage: map_watch SETTLE_MS PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long VmRssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: map_watch SETTLE_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const int settleMs = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "map_watch: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double mapped = -1;
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  while (mapped < 0 && NowMs() - start < 20000) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
        mapped = NowMs();
        break;
      }
    }
    if (mapped < 0) poll(&fd, 1, 100);
  }
  usleep(static_cast<useconds_t>(settleMs) * 1000U);
  const long rss = VmRssKb(pid);
  // Killed outright: its processor time is what it used until now.
  kill(pid, SIGKILL);
  rusage usage{};
  wait4(pid, nullptr, 0, &usage);
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  const double cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  XCloseDisplay(display);
  if (mapped < 0) {
    std::fprintf(stderr, "map_watch: no window was mapped\n");
    return 1;
  }
  std::printf("%.2f %ld %.1f\n", mapped - start, rss, cpuMs);
  return 0;
}
