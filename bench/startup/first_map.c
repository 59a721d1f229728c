/* Starts a program and prints the seconds from its start to the mapping of
 * its first top-level window, then ends it. The X server tells the moment
 * itself (MapNotify on the root window), so the figure carries no polling
 * step; a window that maps and goes at once (a program quitting on its
 * first exposure) is still seen. Run it alone on its X server: any client's
 * window counts. Exit 2 when no window maps within the time limit or the
 * program ends first.
 *
 * With FIRST_MAP_LIBS=FILE set, the shared objects the program has mapped
 * at that moment are written to FILE, one path a line.
 *
 *   first_map TIMEOUT_S PROGRAM [ARGS...] */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}


static void write_libraries(pid_t pid) {
  const char *out = getenv("FIRST_MAP_LIBS");
  if (!out || !*out)
    return;
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
  FILE *maps = fopen(path, "r");
  FILE *list = fopen(out, "w");
  if (maps && list) {
    char line[4096];
    while (fgets(line, sizeof line, maps)) {
      const char *file = strchr(line, '/');
      if (file && strstr(file, ".so"))
        fputs(file, list);
    }
  }
  if (maps)
    fclose(maps);
  if (list)
    fclose(list);
}

static int ignore_error(Display *d, XErrorEvent *e) {
  (void)d;
  (void)e;
  return 0;
}

/* The time, then the window's name when it still has one. */
static int report(Display *d, Window w, pid_t child, double start) {
  const double seconds = now() - start;
  write_libraries(child);
  XTextProperty prop;
  if (XGetWMName(d, w, &prop) && prop.value) {
    printf("%.4f %s\n", seconds, (const char *)prop.value);
    XFree(prop.value);
  } else {
    printf("%.4f\n", seconds);
  }
  return 0;
}

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: first_map TIMEOUT_S PROGRAM [ARGS...]\n");
    return 64;
  }
  const double limit = atof(argv[1]);
  Display *d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "first_map: no X display\n");
    return 2;
  }
  XSetErrorHandler(ignore_error);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const double start = now();
  const pid_t child = fork();
  if (child == 0) {
    close(ConnectionNumber(d));
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 2;
  struct pollfd pfd = {ConnectionNumber(d), POLLIN, 0};
  while (now() - start < limit) {
    if (!XPending(d)) {
      if (waitpid(child, NULL, WNOHANG) == child) {
        /* Its last events may have come after the check above. */
        XEvent e;
        while (XCheckTypedEvent(d, MapNotify, &e))
          if (!e.xmap.override_redirect)
            return report(d, e.xmap.window, child, start);
        fprintf(stderr, "first_map: the program ended before its window showed\n");
        return 2;
      }
      poll(&pfd, 1, 20);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && !e.xmap.override_redirect) {
      status = report(d, e.xmap.window, child, start);
      break;
    }
  }
  if (status)
    fprintf(stderr, "first_map: no window within %.0f s\n", limit);
  /* Ended as the desktop ends it; killed if it lingers. */
  kill(child, SIGTERM);
  for (int i = 0; i < 500 && waitpid(child, NULL, WNOHANG) == 0; ++i)
    usleep(10000);
  if (waitpid(child, NULL, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
  }
  return status;
}
