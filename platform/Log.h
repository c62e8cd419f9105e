#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ravelmoor {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine's log, for the main thread only (other threads post to the MainThreadQueue).
// Messages are written as given, but for control bytes and what is not UTF-8, which are written
// as \xNN; the level picks the prefix ("warning: ", "error: ", none for info), the counter, and
// whether stderr shows the line at all (see SetStderrLevel).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  // A longer message is cut there, at a character's start, and ends with its whole length.
  static constexpr std::size_t kMaxMessageBytes = 4096;
  // A log file kept across launches (OpenFile) that has grown to this is not added to: a day of
  // verbose play writes a few megabytes.
  static constexpr std::size_t kMaxAppendedFileBytes = std::size_t{256} << 20;

  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Info(std::string_view message) { Write(LogLevel::Info, message); }
  void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  void Error(std::string_view message) { Write(LogLevel::Error, message); }
  void Write(LogLevel level, std::string_view message);

  // Logs a warning only the first time `cause` is given, so that a misuse met every frame is
  // reported once. Returns whether it logged.
  bool WarningOnce(std::string_view cause, std::string_view message);
  // The same at error level: a file the game cannot write, met at every save of it.
  bool ErrorOnce(std::string_view cause, std::string_view message);

  // Also writes every line to this file (appending). Returns false, with an error on stderr, if
  // the file cannot be opened; only a regular file is opened, never through a link.
  bool OpenFile(const std::string& path);
  // Opens FILE afresh (emptied) rather than appending: a log of this launch only.
  bool OpenFreshFile(const std::string& path);
  void SetStderrEnabled(bool enabled) { stderrEnabled_ = enabled; }
  // Lines below this level skip stderr; the file, the sinks and the counts still get them. A
  // player who starts the game from a terminal sees only warnings and errors.
  void SetStderrLevel(LogLevel lowest) { stderrLevel_ = lowest; }

  // Extra receivers, e.g. a test capturing lines. Returns an id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);

  int Count(LogLevel level) const { return counts_[static_cast<int>(level)]; }

 private:
  // Lets WarningOnce look a cause up by string_view, so a repeated warning costs no allocation.
  struct CauseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view cause) const { return std::hash<std::string_view>{}(cause); }
  };

  void WritePrintable(LogLevel level, std::string_view message);

  std::array<int, 3> counts_{};
  bool stderrEnabled_ = true;
  LogLevel stderrLevel_ = LogLevel::Info;
  std::FILE* file_ = nullptr;
  std::vector<std::pair<int, Sink>> sinks_;
  int nextSinkId_ = 1;
  bool Open(const std::string& path, bool fresh);
  std::unordered_set<std::string, CauseHash, std::equal_to<>> causesReported_;
};

}  // namespace ravelmoor
