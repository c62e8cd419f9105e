/*
 * Turns a Replay into one checksummed block of bytes and back, and moves that block to and from
 * disk. Encode and Decode are mirror images: fields carry no tags, so the order and width of each
 * write must match its read. Decode goes from general checks to detailed ones (signature, version,
 * checksum, fields, then the frames) and hands out a replay once the last has passed. Read and
 * Write wrap these two around DataFile.
 */
#include "replay/ReplayFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "persistence/SaveDataCodec.h"
#include "platform/QuotedText.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/host/DataFile.h"
#include "replay/InputFrameDecoder.h"
#include "replay/StateHash.h"

namespace ravelmoor {
namespace {

constexpr std::string_view kMagic = "RVMREPLY";
constexpr std::size_t kChecksumBytes = 8;
constexpr std::size_t kMaxTextLength = 256;
constexpr std::size_t kMaxSaveRecordBytes = std::size_t{1} << 20;
constexpr std::int64_t kMaxChoice = 1 << 16;  // far more cars and places than a catalogue holds

// A name that reaches messages and lookups: printable, so none can act on a terminal.
std::string ReadName(ByteReader& in, const char* what) {
  // The offset is taken before the read, so a refusal points at the start of the name and not past
  // it.
  const std::size_t at = in.Offset();
  std::string name = in.String(what, kMaxTextLength);
  if (in.Ok() && !IsPrintableText(name)) in.FailAt(at, std::string("the ") + what + " has bytes that are not text");
  return name;
}

void WriteClock(ByteWriter& out, const GameClock::State& clock) {
  // Forty-eight bytes in fixed order. ReadClock's error offsets 16, 24, 28 and 32 count from here,
  // so a moved field moves them too.
  out.F64(clock.time);
  out.F64(clock.unscaledTime);
  out.F64(clock.physicsAccumulator);
  out.F32(clock.timeScale);
  out.U32(static_cast<std::uint32_t>(clock.targetFrameRate));
  out.U64(clock.frameCount);
  out.U64(clock.physicsStepCount);
}

// NaN fails both comparisons, so a NaN read from a file is refused as out of range.
bool Within(double value, double low, double high) { return value >= low && value <= high; }

// Only what a running game's clock can hold: anything else would have the first frame step
// physics without end or count past its integers.
GameClock::State ReadClock(ByteReader& in) {
  GameClock::State clock;
  const std::size_t at = in.Offset();
  clock.time = in.F64();
  clock.unscaledTime = in.F64();
  clock.physicsAccumulator = in.F64();
  clock.timeScale = in.F32();
  const std::uint32_t frameRate = in.U32();
  clock.frameCount = in.U64();
  clock.physicsStepCount = in.U64();
  // A failed read has left its own error, so the ranges aren't tested on top of it.
  if (!in.Ok()) return clock;
  if (!Within(clock.time, 0, ReplayFile::kMaxClockSeconds) ||
      !Within(clock.unscaledTime, 0, ReplayFile::kMaxClockSeconds)) {
    in.FailAt(at, "the clock's starting time is not a number of seconds a game runs");
  } else if (!Within(clock.physicsAccumulator, 0, GameClock::kFixedDeltaTime)) {
    in.FailAt(at + 16, "the clock's physics time owed is not within one physics step");
  } else if (!Within(clock.timeScale, 0, ReplayFile::kMaxTimeScale)) {
    in.FailAt(at + 24, "the clock's time scale is not between 0 and 1");
  } else if (frameRate < 1 || frameRate > ReplayFile::kMaxFrameRate) {
    in.FailAt(at + 28, "the clock's frame rate " + std::to_string(frameRate) + " is not one a display has");
  } else if (clock.frameCount > ReplayFile::kMaxClockFrames || clock.physicsStepCount > ReplayFile::kMaxClockFrames) {
    in.FailAt(at + 32, "the clock has counted more frames than a game runs");
  }
  clock.targetFrameRate = static_cast<int>(frameRate);
  return clock;
}

// A recorded whole number that must fit in `low`..`high`, or the reader fails there.
std::int32_t ReadWhole(ByteReader& in, const char* what, std::int64_t low, std::int64_t high) {
  const std::size_t at = in.Offset();
  const std::int64_t value = in.VarInt();
  if (in.Ok() && (value < low || value > high)) {
    in.FailAt(at, std::string(what) + " " + std::to_string(value) + " is not between " + std::to_string(low) + " and " +
                      std::to_string(high));
    return 0;
  }
  // Every caller's bounds lie inside 32 bits, so the cast loses nothing once the range check has
  // passed. If the reader had failed earlier, the value means nothing and Decode drops it.
  return static_cast<std::int32_t>(value);
}

float ReadAmount(ByteReader& in, const char* what, double high) {
  const std::size_t at = in.Offset();
  const float value = in.F32();
  if (in.Ok() && !Within(value, 0, high)) {
    in.FailAt(at, std::string(what) + " is not a number between 0 and " + std::to_string(static_cast<long long>(high)));
    return 0;
  }
  return value;
}

void WriteFigures(ByteWriter& out, const ReplayFigures& figures) {
  out.F32(figures.score);
  out.VarInt(figures.cash);
  out.F32(figures.heat);
  out.VarInt(figures.policeInPlay);
  out.VarInt(figures.policeSpawned);
  out.VarInt(figures.policeWrecked);
  out.U8(figures.dead ? 1 : 0);
}

ReplayFigures ReadFigures(ByteReader& in) {
  constexpr std::int64_t kMost = INT32_MAX;
  ReplayFigures figures;
  figures.score = ReadAmount(in, "the final score", ReplayFile::kMaxRunSeconds);
  figures.cash = ReadWhole(in, "the final cash", 0, kMost);
  figures.heat = ReadAmount(in, "the final heat", 1e9);
  figures.policeInPlay = ReadWhole(in, "the final police in play", 0, kMost);
  figures.policeSpawned = ReadWhole(in, "the final police spawned", 0, kMost);
  figures.policeWrecked = ReadWhole(in, "the final police wrecked", 0, kMost);
  const std::uint8_t dead = in.U8();
  if (dead > 1) in.Fail("the final 'dead' flag is " + std::to_string(dead) + ", not 0 or 1");
  figures.dead = dead == 1;
  return figures;
}

}  // namespace

std::vector<std::uint8_t> ReplayFile::Encode(const Replay& replay) {
  std::vector<std::uint8_t> bytes;
  // An estimate to save regrowing, not a limit: eight bytes of hash and about four of step for
  // each checkpoint, with 256 for the remaining fields.
  bytes.reserve(replay.frames.size() + replay.checkpoints.size() * 12 + replay.start.saveRecord.size() + 256);
  ByteWriter out(bytes);
  // Written bare, without a length, since Decode compares the first eight bytes directly.
  for (char c : kMagic) out.U8(static_cast<std::uint8_t>(c));
  out.U32(kFormatVersion);
  out.String(replay.gameVersion);
  out.String(replay.scene);
  out.U64(replay.seed);
  out.U64(replay.contentHash);
  out.VarInt(replay.recordedAt);
  WriteClock(out, replay.start.clock);
  out.U64(replay.start.random.state);
  out.U64(replay.start.random.increment);
  out.Bytes(replay.start.saveRecord);
  out.U8(replay.start.paused ? 1 : 0);
  out.VarInt(replay.start.gameDifficulty);
  out.VarInt(replay.start.selectedCar);
  out.VarInt(replay.start.selectedEnv);
  out.VarUint(replay.frameCount);
  out.Bytes(replay.frames);
  out.VarUint(replay.checkpoints.size());
  std::uint32_t previousFrame = 0;
  for (const ReplayCheckpoint& checkpoint : replay.checkpoints) {
    // Checkpoints are stored as steps from the one before: frames 60, 120 and 185 become 60, 60
    // and 65. They must be in rising order, or the unsigned step wraps to a huge one that Decode
    // refuses.
    out.VarUint(checkpoint.frame - previousFrame);
    out.U64(checkpoint.hash);
    previousFrame = checkpoint.frame;
  }
  WriteFigures(out, replay.final);
  // Must stay last: the hash covers all bytes written so far, signature and version included.
  out.U64(StateHash::Of(bytes));
  return bytes;
}

ReplayFile::DecodeResult ReplayFile::Decode(std::span<const std::uint8_t> bytes) {
  DecodeResult result;
  // Failures leave through here with result.replay still empty, which is how Read tells them from
  // success.
  auto fail = [&result](std::size_t offset, std::string what) {
    result.errorOffset = offset;
    result.error = std::move(what);
    return result;
  };
  if (bytes.empty()) return fail(0, "the file is empty");
  if (bytes.size() < kMagic.size() ||
      std::string_view(reinterpret_cast<const char*>(bytes.data()), kMagic.size()) != kMagic) {
    return fail(0, "not a Ravelmoor replay (it does not start with \"RVMREPLY\")");
  }
  ByteReader versionReader(bytes.subspan(kMagic.size()), kMagic.size());
  const std::uint32_t version = versionReader.U32();
  if (!versionReader.Ok()) return fail(versionReader.ErrorOffset(), versionReader.Error());
  // The version is judged before the checksum, so a file in another format is named as such and
  // not called damaged.
  if (version != kFormatVersion) {
    return fail(kMagic.size(), "replay format " + std::to_string(version) + " is not the one this game reads (" +
                                   std::to_string(kFormatVersion) + ")");
  }
  // Twenty bytes at least: 8 of signature, 4 of version, 8 of checksum. Without this the
  // subtractions for bodyEnd and the body's length could wrap.
  if (bytes.size() < kMagic.size() + 4 + kChecksumBytes) return fail(bytes.size(), "the file is cut short");
  const std::size_t bodyEnd = bytes.size() - kChecksumBytes;
  ByteReader checksumReader(bytes.subspan(bodyEnd), bodyEnd);
  if (checksumReader.U64() != StateHash::Of(bytes.first(bodyEnd))) {
    return fail(bodyEnd, "the checksum does not match the contents: the file is damaged or cut short");
  }

  // The body leaves out both ends: in a 1000 byte file bodyEnd is 992 and the reader gets 980
  // bytes, from 12 to 991.
  ByteReader in(bytes.subspan(kMagic.size() + 4, bodyEnd - kMagic.size() - 4), kMagic.size() + 4);
  Replay replay;
  replay.gameVersion = ReadName(in, "game version");
  replay.scene = ReadName(in, "scene name");
  replay.seed = in.U64();
  replay.contentHash = in.U64();
  replay.recordedAt = in.VarInt();
  replay.start.clock = ReadClock(in);
  replay.start.random.state = in.U64();
  replay.start.random.increment = in.U64();
  const std::size_t saveRecordAt = in.Offset();
  replay.start.saveRecord = in.Bytes("save record", kMaxSaveRecordBytes);
  if (in.Ok() && !replay.start.saveRecord.empty()) {
    // Refused here rather than when the scene asks for its progress, half way into loading.
    const SaveDecodeResult progress = SaveDataCodec::Decode(replay.start.saveRecord);
    if (!progress.data) {
      in.FailAt(saveRecordAt, "the recorded progress cannot be read (byte " + std::to_string(progress.errorOffset) +
                                  " of it: " + progress.error + ")");
    }
  }
  const std::uint8_t paused = in.U8();
  if (in.Ok() && paused > 1) in.Fail("the starting 'paused' flag is " + std::to_string(paused) + ", not 0 or 1");
  replay.start.paused = paused == 1;
  replay.start.gameDifficulty = ReadWhole(in, "the game difficulty", 0, 3);
  replay.start.selectedCar = ReadWhole(in, "the selected car", 0, kMaxChoice);
  replay.start.selectedEnv = ReadWhole(in, "the selected place", 0, kMaxChoice);
  // Every frame takes at least its flags byte.
  const std::size_t frameCount = in.Count("frame", ReplayFile::kMaxFrames, 0);
  const std::size_t framesAt = in.Offset();
  const std::size_t frameBytes = in.Count("frame byte", kMaxFileBytes, 1);
  // A count of 500 frames with 300 bytes behind it is refused here, before the checkpoints are
  // measured against it.
  if (in.Ok() && frameCount > frameBytes) {
    in.Fail("frame count " + std::to_string(frameCount) + " is more than its " + std::to_string(frameBytes) +
            " bytes can hold");
  }
  const std::span<const std::uint8_t> frames = in.Span(frameBytes, "the recorded frames");
  replay.frameCount = static_cast<std::uint32_t>(frameCount);
  // Nine is the least a checkpoint takes: one byte of step and eight of hash.
  const std::size_t checkpointCount = in.Count("checkpoint", UINT32_MAX, 9);
  std::uint64_t frame = 0;
  for (std::size_t i = 0; i < checkpointCount && in.Ok(); ++i) {
    const std::size_t at = in.Offset();
    const std::uint64_t step = in.VarUint();
    // `frame` doesn't exceed frameCount, so the subtraction can't wrap, and testing the step
    // rather than a sum keeps a huge step from overflowing. With 200 frames and `frame` at 120, a
    // step of 79 lands on the last frame, 199, and 80 is refused. The first checkpoint may be at
    // frame 0; later ones must move on. With no frames, any checkpoint is refused.
    if (in.Ok() && (step >= replay.frameCount - frame || (i > 0 && step == 0))) {
      in.Fail("checkpoint " + std::to_string(i + 1) +
              (step == 0 ? " is at the frame of the one before" : " is after the last frame"));
      return fail(at, in.Error());
    }
    frame += step;
    replay.checkpoints.push_back({static_cast<std::uint32_t>(frame), in.U64()});
  }
  replay.final = ReadFigures(in);
  if (in.Ok() && !in.AtEnd()) in.Fail(std::to_string(in.Remaining()) + " bytes after the final figures");
  // The field reads above rely on this test, so their values count for nothing until it passes.
  if (!in.Ok()) return fail(in.ErrorOffset(), in.Error());

  // The frames are checked whole now, so a playback never stops half way on a damaged frame.
  const InputFrameDecoder::Problem problem =
      InputFrameDecoder::Check(frames, replay.frameCount, framesAt, kMaxRunSeconds);
  if (!problem.what.empty()) return fail(problem.offset, problem.what);
  // Copied, because `frames` is a view into the caller's bytes and the replay may outlive them.
  replay.frames.assign(frames.begin(), frames.end());
  result.replay = std::move(replay);
  return result;
}

ReplayFile::ReadResult ReplayFile::Read(const std::filesystem::path& path) {
  ReadResult result;
  DataFile::ReadResult file = DataFile::Read(path, kMaxFileBytes);
  if (!file.ok) {
    result.error = file.missing ? "cannot open " + path.string() + ": " + std::strerror(ENOENT) : file.error;
    return result;
  }
  const std::vector<std::uint8_t>& bytes = file.bytes;
  DecodeResult decoded = Decode(bytes);
  if (!decoded.replay) {
    result.error = path.string() + ": byte " + std::to_string(decoded.errorOffset) + ": " + decoded.error;
    return result;
  }
  result.replay = std::move(decoded.replay);
  return result;
}

std::string ReplayFile::Write(const std::filesystem::path& path, const Replay& replay) {
  // The whole replay is encoded in memory before the file is touched. Keeping within the header's
  // limits is up to the caller: Encode tests none of them, and Decode refuses what exceeds them.
  return DataFile::Replace(path, Encode(replay), ".writing", "replay");
}

}  // namespace ravelmoor
