/*
 * Writes messages to stderr, an optional file and any added sinks, after shortening long ones and
 * making unprintable ones printable. Write does that preparation and WritePrintable the delivery,
 * so all outputs get the same text. The once-only calls remember a cause and then go the same way.
 */
#include "platform/Log.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/QuotedText.h"
#include "platform/host/DataFile.h"

namespace ravelmoor {

namespace {

std::string_view PrefixFor(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Info:
      break;
  }
  return {};
}

// An empty string_view may hold a null pointer, which fwrite must never get.
void WriteText(std::FILE* stream, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

void WriteLine(std::FILE* stream, std::string_view prefix, std::string_view message) {
  WriteText(stream, prefix);
  WriteText(stream, message);
  std::fputc('\n', stream);
}

}  // namespace

Log::Log() = default;

Log::~Log() {
  if (file_ != nullptr) std::fclose(file_);
}

void Log::Write(LogLevel level, std::string_view message) {
  std::string shortened;
  if (message.size() > kMaxMessageBytes) {
    // The cut moves back while it would land inside a UTF-8 character: if the limit falls on the
    // second byte of a two-byte character, it moves back one and the character is dropped whole.
    // The note giving the full size comes on top of the limit.
    std::size_t cut = kMaxMessageBytes;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xc0) == 0x80) --cut;
    shortened = std::string(message.substr(0, cut)) + "... (" + std::to_string(message.size()) + " bytes)";
    message = shortened;
  }
  // Messages quote names and values from files and flags: none of their bytes may work the
  // terminal or start a line of its own.
  if (!IsPrintableText(message)) {
    WritePrintable(level, PrintableText(message));
    return;
  }
  WritePrintable(level, message);
}

void Log::WritePrintable(LogLevel level, std::string_view message) {
  // Counted before the stderr level is tested, so messages hidden there count too. Sinks get the
  // level and the text without its prefix.
  ++counts_[static_cast<int>(level)];
  const std::string_view prefix = PrefixFor(level);
  if (stderrEnabled_ && level >= stderrLevel_) WriteLine(stderr, prefix, message);
  if (file_ != nullptr) {
    WriteLine(file_, prefix, message);
    // A crash right after this line must not lose it.
    std::fflush(file_);
  }
  for (const std::pair<int, Sink>& entry : sinks_) entry.second(level, message);
}

bool Log::WarningOnce(std::string_view cause, std::string_view message) {
  // The cause is the key, not the message, and ErrorOnce shares the same set: a cause reported by
  // either silences both.
  if (causesReported_.find(cause) != causesReported_.end()) return false;
  causesReported_.emplace(cause);
  Warning(message);
  return true;
}

bool Log::ErrorOnce(std::string_view cause, std::string_view message) {
  if (causesReported_.find(cause) != causesReported_.end()) return false;
  causesReported_.emplace(cause);
  Error(message);
  return true;
}

bool Log::OpenFile(const std::string& path) { return Open(path, false); }

bool Log::OpenFreshFile(const std::string& path) { return Open(path, true); }

bool Log::Open(const std::string& path, bool fresh) {
  std::string error;
  const int descriptor =
      fresh ? DataFile::OpenEmptied(path, error) : DataFile::OpenForAppend(path, kMaxAppendedFileBytes, error);
  // Append mode serves both cases, since a fresh file has already been emptied. On success the
  // stream owns the descriptor, and fclose closes both.
  std::FILE* opened = descriptor < 0 ? nullptr : ::fdopen(descriptor, "a");
  if (opened == nullptr) {
    if (descriptor >= 0) {
      // Read before close, which may change errno.
      error = std::strerror(errno);
      ::close(descriptor);
    }
    Error("cannot open the log file '" + path + "': " + error);
    return false;
  }
  // The old file is closed only once the new one is open, so after a failure logging goes on in
  // the old one, the error above included.
  if (file_ != nullptr) std::fclose(file_);
  file_ = opened;
  return true;
}

int Log::AddSink(Sink sink) {
  // Numbers are not reused after a removal, so an old id cannot remove a newer sink.
  const int id = nextSinkId_++;
  sinks_.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const std::pair<int, Sink>& entry) { return entry.first == id; });
}

}  // namespace ravelmoor
