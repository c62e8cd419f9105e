// The game in a real window, as a player's battery sees it: CPU seconds per wall second on the
// main menu and in a run, split into the game's main thread, the GL driver's threads and the
// rest. Needs a display: run it under Xvfb, pinned to a few cores on a shared machine, e.g.
//
//   taskset -c 4-7 xvfb-run -a -s '-screen 0 1640x740x24' build/release/bench/WindowCpuBench [SECONDS [GAME [ARGS]]]
//
// The game's own pacing (sleep or vsync) decides the frame rate; the figures say what it costs.
// The paused run shows what waiting costs when nothing is drawn.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ThreadTimes {
  std::string name;
  double cpuSeconds = 0;
};

// utime + stime of every thread of the process, by thread id.
std::map<int, ThreadTimes> SampleThreads(pid_t pid) {
  std::map<int, ThreadTimes> threads;
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream file(task.path() / "stat");
    std::string line;
    if (!std::getline(file, line)) continue;
    // The name sits in parentheses and may hold blanks; the fields after it are plain.
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    std::vector<std::string> fields;
    while (rest >> field) fields.push_back(field);
    if (fields.size() < 13) continue;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    const double cpu = (std::stod(fields[11]) + std::stod(fields[12])) / ticks;
    threads[std::stoi(task.path().filename().string())] = {line.substr(open + 1, close - open - 1), cpu};
  }
  return threads;
}

bool IsGlDriverThread(const std::string& name) {
  for (const char* prefix : {"llvmpipe", "lp:", "gallium", "glthread", "gdrv", "radeonsi", "iris", "mesa", "disk$"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

struct Figures {
  double mainThread = 0, glDriver = 0, other = 0;
  double framesDrawnPerSecond = 0;
};

// The report's "framesDrawn", read without a JSON library.
long FramesDrawn(const std::filesystem::path& report) {
  std::ifstream file(report);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t at = text.find("\"framesDrawn\":");
  return at == std::string::npos ? -1 : std::atol(text.c_str() + at + 14);
}

Figures Measure(const std::string& game, const std::string& arguments, double warmSeconds, double seconds) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("window-cpu-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  // A still screen: the run paused on its pause screen, which has nothing to draw.
  std::ofstream(data / "pause.txt") << "1 press PauseButton\n";
  std::string launch = arguments;
  if (const std::size_t at = launch.find("pause.txt"); at != std::string::npos) {
    launch.replace(at, 9, "'" + (data / "pause.txt").string() + "'");
  }
  // The game ends by itself a second after the measured span and reports what it drew.
  const double lasts = warmSeconds + seconds + 1;
  const std::string command = "exec '" + game + "' --silent --data-dir '" + data.string() + "' --seconds " +
                              std::to_string(lasts) + " --report '" + (data / "report.json").string() + "' " + launch;
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(warmSeconds));
  const std::map<int, ThreadTimes> before = SampleThreads(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const std::map<int, ThreadTimes> after = SampleThreads(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int status = 0;
  waitpid(pid, &status, 0);
  Figures figures;
  figures.framesDrawnPerSecond = static_cast<double>(FramesDrawn(data / "report.json")) / lasts;
  std::filesystem::remove_all(data);

  for (const auto& [tid, thread] : after) {
    const auto earlier = before.find(tid);
    const double used = (thread.cpuSeconds - (earlier == before.end() ? 0 : earlier->second.cpuSeconds)) / wall;
    if (tid == pid) {
      figures.mainThread += used;
    } else if (IsGlDriverThread(thread.name)) {
      figures.glDriver += used;
    } else {
      figures.other += used;
    }
  }
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const std::string game = argc > 2 ? argv[2] : RAVELMOOR_GAME_BINARY;
  // Anything after the binary goes to every launch (another build's --content, say).
  std::string extra;
  for (int i = 3; i < argc; ++i) extra += std::string(" '") + argv[i] + "'";
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "WindowCpuBench needs a display: run it under xvfb-run\n");
    return 2;
  }
  struct Case {
    const char* name;
    const char* arguments;
  };
  // The menu is measured after its splash has gone; the run with the bot driving.
  const Case cases[] = {{"main menu", "--scene MainMenu"},
                        {"run", "--scene GameScene --autopilot"},
                        {"paused", "--scene GameScene --input pause.txt"}};
  std::printf("CPU seconds per second over %.0f s (1.00 = one core)\n", seconds);
  std::printf("%-10s %12s %10s %8s %8s %14s\n", "screen", "main thread", "GL driver", "other", "total",
              "frames drawn/s");
  for (const Case& c : cases) {
    const Figures f = Measure(game, c.arguments + extra, 4.0, seconds);
    std::printf("%-10s %12.3f %10.3f %8.3f %8.3f %14.1f\n", c.name, f.mainThread, f.glDriver, f.other,
                f.mainThread + f.glDriver + f.other, f.framesDrawnPerSecond);
  }
  return 0;
}
