// Starts a program and watches the X server, from outside the program, for its
// top-level window with a given title: the time from the start to the window's
// map and to the first damage (drawing) on it after the map. Optionally it then
// samples the process from /proc: its memory at that first paint, a while after
// it and after the idle time, and the CPU time it uses while left idle. The
// program itself carries no probe.
//
//   paintwatch --title TITLE [--settle S] [--idle S] [--timeout S] -- COMMAND [ARG...]
//
// Prints one line of key=value figures; exits non-zero when the window does not
// appear or the program dies first.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

double now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void sleepUntil(double when)
{
    for (double left = when - now(); left > 0; left = when - now()) {
        timespec t {time_t(left), long((left - double(time_t(left))) * 1e9)};
        nanosleep(&t, nullptr);
    }
}

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "paintwatch: %s\n", message.c_str());
    std::exit(2);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    if (!reply)
        fail(std::string("no atom ") + name);
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
}

std::string property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    xcb_get_property_reply_t *reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr);
    if (!reply)
        return {};
    std::string value(
        static_cast<const char *>(xcb_get_property_value(reply)), size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

// The figure after "Key:" in /proc/PID/smaps_rollup, in KiB.
long rollup(pid_t pid, const std::string &key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return -1;
}

// User plus system time in clock ticks, from /proc/PID/stat.
long long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks; the fields after it are plain.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

// Time on the CPU in nanoseconds, from /proc/PID/task/*/schedstat: finer than
// ticks, and summed over the threads (Qt reads the X connection in one of its own).
long long runNanoseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long total = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        in >> ns;
        total += ns;
    }
    closedir(dir);
    return total;
}

} // namespace

int main(int argc, char *argv[])
{
    std::string title;
    double settle = 0, idle = 0, timeout = 30;
    int commandStart = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--" && i + 1 < argc) {
            commandStart = i + 1;
            break;
        }
        if (i + 1 >= argc)
            fail("missing value after " + arg);
        if (arg == "--title")
            title = argv[++i];
        else if (arg == "--settle")
            settle = std::atof(argv[++i]);
        else if (arg == "--idle")
            idle = std::atof(argv[++i]);
        else if (arg == "--timeout")
            timeout = std::atof(argv[++i]);
        else
            fail("unknown option " + arg);
    }
    if (title.empty() || commandStart < 0)
        fail("usage: paintwatch --title TITLE [--settle S] [--idle S] [--timeout S] -- COMMAND [ARG...]");

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        fail("cannot connect to the X server");
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present)
        fail("the X server has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");

    // Every window created on the root is reported, so its drawing can be
    // tracked from its creation, before the program can paint it.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    pid_t pid = 0;
    const double start = now();
    if (const int error = posix_spawnp(&pid, argv[commandStart], nullptr, nullptr, argv + commandStart, environ))
        fail(std::string("cannot start ") + argv[commandStart] + ": " + std::strerror(error));

    std::map<xcb_window_t, xcb_damage_damage_t> damages;
    xcb_window_t target = XCB_NONE;
    double mapped = -1, painted = -1;
    pollfd fd {xcb_get_file_descriptor(c), POLLIN, 0};
    while (painted < 0) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const double received = now();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (create->parent == root) {
                    const xcb_damage_damage_t id = xcb_generate_id(c);
                    xcb_damage_create(c, id, create->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    damages[create->window] = id;
                    xcb_flush(c);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (target == XCB_NONE && map->event == root) {
                    std::string name = property(c, map->window, netWmName, utf8);
                    if (name.empty())
                        name = property(c, map->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
                    if (name == title) {
                        target = map->window;
                        mapped = received;
                    }
                }
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                if (target != XCB_NONE && notify->drawable == target)
                    painted = received;
            }
            // Errors (a window gone before its damage was made) are expected and ignored.
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            fail("lost the X server");
        int status = 0;
        if (painted < 0 && waitpid(pid, &status, WNOHANG) == pid)
            fail("the program ended before its window was painted");
        if (painted < 0 && now() - start > timeout)
            fail("no window titled \"" + title + "\" was painted in time");
        if (painted < 0)
            poll(&fd, 1, 20);
    }

    std::printf("map_ms=%.2f paint_ms=%.2f rss_paint_kib=%ld", (mapped - start) * 1e3, (painted - start) * 1e3,
        rollup(pid, "Rss"));
    if (settle > 0) {
        sleepUntil(painted + settle);
        std::printf(" rss_kib=%ld pss_kib=%ld", rollup(pid, "Rss"), rollup(pid, "Pss"));
    }
    if (idle > 0) {
        const long long ticks = cpuTicks(pid), ns = runNanoseconds(pid);
        const double from = now();
        sleepUntil(from + idle);
        const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
        std::printf(" idle_s=%.1f cpu_ms=%.0f run_ms=%.3f rss_end_kib=%ld", now() - from,
            double(cpuTicks(pid) - ticks) * 1e3 / ticksPerSecond, double(runNanoseconds(pid) - ns) * 1e-6,
            rollup(pid, "Rss"));
    }
    std::printf("\n");
    std::fflush(stdout);

    kill(pid, SIGTERM);
    for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    for (const auto &[window, id] : damages)
        xcb_damage_destroy(c, id);
    xcb_disconnect(c);
    return 0;
}
