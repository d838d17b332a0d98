// korvel-start-bench: launch to first window, and the idle screens' share of a core.
//
//   korvel-start-bench [--runs N] [--idle SECONDS] [--shots PREFIX] PROGRAM [REFERENCE]
//
// Starts an X server of its own (Xvfb, on a free display), then for PROGRAM and, when given, REFERENCE:
// one launch to warm the caches, then N launches (5 unless told), each timed from just before the process
// starts to the moment its first top-level window is mapped; prints every time and the median. For PROGRAM it
// then measures the processor time the title screen takes over SECONDS (10 unless told), clicks the window
// to reach the menu screen and measures that the same way, as a share of one core. With --shots it also
// writes the two screens as PREFIX-title.ppm and PREFIX-menu.ppm, to see that the click reached the menu.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int runs = 5;
    int idleSeconds = 10;
    std::string program;
    std::string reference;
    std::string shots;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--shots" && i + 1 < argc) {
            o.shots = argv[++i];
        } else if ((a == "--runs" || a == "--idle") && i + 1 < argc) {
            const int value = std::atoi(argv[++i]);
            if (value < 1) return std::nullopt;
            (a == "--runs" ? o.runs : o.idleSeconds) = value;
        } else if (!a.empty() && a[0] == '-') {
            return std::nullopt;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty() || positional.size() > 2) return std::nullopt;
    o.program = positional[0];
    if (positional.size() == 2) o.reference = positional[1];
    return o;
}

// An X server of our own, so that nothing else on the display takes a share of the measurement.
class XServer {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        m_pid = fork();
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        m_display = ":" + number;
        return true;
    }
    ~XServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Splits a command line at blanks (no quoting: the programs measured take no arguments with blanks).
std::vector<std::string> Words(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

pid_t Launch(const std::string& command, const std::string& display) {
    const std::vector<std::string> words = Words(command);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
    }
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Waits for the first top-level window to be mapped; its id, or nothing after `timeout`.
std::optional<xcb_window_t> WaitForMap(xcb_connection_t* x, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    pollfd p{xcb_get_file_descriptor(x), POLLIN, 0};
    while (Clock::now() < end) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
            std::free(e);
            if (mapped) return window;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        poll(&p, 1, static_cast<int>(std::max<long long>(left, 1)));
    }
    return std::nullopt;
}

void DropEvents(xcb_connection_t* x) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(x)) std::free(e);
}

struct Launched {
    pid_t pid = -1;
    double ms = 0;
    xcb_window_t window = 0;
};

std::optional<Launched> TimeLaunch(xcb_connection_t* x, const std::string& command, const std::string& display) {
    DropEvents(x);
    Launched l;
    const auto start = Clock::now();
    l.pid = Launch(command, display);
    if (l.pid < 0) return std::nullopt;
    const auto window = WaitForMap(x, std::chrono::seconds(30));
    l.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!window) {
        Stop(l.pid);
        return std::nullopt;
    }
    l.window = *window;
    return l;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median launch time of `command`, printing each run; nothing when a run shows no window.
std::optional<double> MeasureLaunches(xcb_connection_t* x, const std::string& command, const std::string& display,
                                      int runs) {
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        const auto l = TimeLaunch(x, command, display);
        if (!l) {
            std::printf("%s: no window within 30 s\n", command.c_str());
            return std::nullopt;
        }
        // Let it settle before it is stopped, as a player would see it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Stop(l->pid);
        if (i == 0) continue;  // the first launch only warms the caches
        times.push_back(l->ms);
    }
    std::printf("%s: launch to first window mapped, ms:", command.c_str());
    for (double t : times) std::printf(" %.0f", t);
    const double median = Median(times);
    std::printf("; median %.0f\n", median);
    return median;
}

// User plus system processor time of a process, in seconds.
std::optional<double> ProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    // Fields after the name: state (3) ... utime (14) and stime (15).
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<double> CoreShare(pid_t pid, int seconds) {
    const auto before = ProcessorSeconds(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const auto after = ProcessorSeconds(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (!before || !after) return std::nullopt;
    return 100.0 * (*after - *before) / wall;
}

// The window's picture as a PPM file (24-bit TrueColor visual, as Xvfb's default screen has).
void Shot(xcb_connection_t* x, xcb_window_t window, const std::string& path) {
    const auto geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    if (!geometry) return;
    const uint16_t w = geometry->width;
    const uint16_t h = geometry->height;
    std::free(geometry);
    const auto image =
        xcb_get_image_reply(x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, w, h, ~0U), nullptr);
    if (!image) return;
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << ' ' << h << "\n255\n";
    for (int i = 0; i + 3 < length && i / 4 < w * h; i += 4) out << data[i + 2] << data[i + 1] << data[i];
    std::free(image);
}

// A left click in the middle of the window, as the X server would deliver it.
void Click(xcb_connection_t* x, xcb_window_t window) {
    const auto geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    const int16_t cx = geometry ? static_cast<int16_t>(geometry->width / 2) : 100;
    const int16_t cy = geometry ? static_cast<int16_t>(geometry->height / 2) : 100;
    std::free(geometry);
    xcb_warp_pointer(x, XCB_NONE, window, 0, 0, 0, 0, cx, cy);
    for (const uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
        xcb_button_press_event_t e{};
        e.response_type = type;
        e.detail = 1;
        e.time = XCB_CURRENT_TIME;
        e.root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        e.event = window;
        e.child = XCB_NONE;
        e.root_x = cx;
        e.root_y = cy;
        e.event_x = cx;
        e.event_y = cy;
        e.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
        e.same_screen = 1;
        xcb_send_event(x, 0, window,
                       type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(x);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: korvel-start-bench [--runs N] [--idle SECONDS] [--shots PREFIX] PROGRAM [REFERENCE]\n");
        return 2;
    }
    XServer server;
    if (!server.Start()) {
        std::fprintf(stderr, "korvel-start-bench: cannot start Xvfb (Debian package xvfb)\n");
        return 1;
    }
    xcb_connection_t* x = xcb_connect(server.display().c_str(), nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "korvel-start-bench: cannot reach the X server %s\n", server.display().c_str());
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
    std::printf("X server %s, %d runs after one to warm the caches\n", server.display().c_str(), options->runs);

    const auto own = MeasureLaunches(x, options->program, server.display(), options->runs);
    std::optional<double> other;
    if (!options->reference.empty()) other = MeasureLaunches(x, options->reference, server.display(), options->runs);
    if (own && other) std::printf("difference: %+.0f ms\n", *own - *other);

    const auto l = TimeLaunch(x, options->program, server.display());
    if (!l) return 1;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (!options->shots.empty()) Shot(x, l->window, options->shots + "-title.ppm");
    if (const auto title = CoreShare(l->pid, options->idleSeconds))
        std::printf("%s: title screen, %.2f %% of a core over %d s\n", options->program.c_str(), *title,
                    options->idleSeconds);
    Click(x, l->window);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (!options->shots.empty()) Shot(x, l->window, options->shots + "-menu.ppm");
    if (const auto menu = CoreShare(l->pid, options->idleSeconds))
        std::printf("%s: menu screen, %.2f %% of a core over %d s\n", options->program.c_str(), *menu,
                    options->idleSeconds);
    Stop(l->pid);
    xcb_disconnect(x);
    return 0;
}
