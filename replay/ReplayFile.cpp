#include "replay/ReplayFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>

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

void WriteClock(ByteWriter& out, const GameClock::State& clock) {
  out.F64(clock.time);
  out.F64(clock.unscaledTime);
  out.F64(clock.physicsAccumulator);
  out.F32(clock.timeScale);
  out.U32(static_cast<std::uint32_t>(clock.targetFrameRate));
  out.U64(clock.frameCount);
  out.U64(clock.physicsStepCount);
}

GameClock::State ReadClock(ByteReader& in) {
  GameClock::State clock;
  clock.time = in.F64();
  clock.unscaledTime = in.F64();
  clock.physicsAccumulator = in.F64();
  clock.timeScale = in.F32();
  clock.targetFrameRate = static_cast<int>(in.U32());
  clock.frameCount = in.U64();
  clock.physicsStepCount = in.U64();
  return clock;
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
  ReplayFigures figures;
  figures.score = in.F32();
  figures.cash = static_cast<std::int32_t>(in.VarInt());
  figures.heat = in.F32();
  figures.policeInPlay = static_cast<std::int32_t>(in.VarInt());
  figures.policeSpawned = static_cast<std::int32_t>(in.VarInt());
  figures.policeWrecked = static_cast<std::int32_t>(in.VarInt());
  const std::uint8_t dead = in.U8();
  if (dead > 1) in.Fail("the final 'dead' flag is " + std::to_string(dead) + ", not 0 or 1");
  figures.dead = dead == 1;
  return figures;
}

}  // namespace

std::vector<std::uint8_t> ReplayFile::Encode(const Replay& replay) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(replay.frames.size() + replay.checkpoints.size() * 12 + replay.start.saveRecord.size() + 256);
  ByteWriter out(bytes);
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
    out.VarUint(checkpoint.frame - previousFrame);
    out.U64(checkpoint.hash);
    previousFrame = checkpoint.frame;
  }
  WriteFigures(out, replay.final);
  out.U64(StateHash::Of(bytes));
  return bytes;
}

ReplayFile::DecodeResult ReplayFile::Decode(std::span<const std::uint8_t> bytes) {
  DecodeResult result;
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
  if (version != kFormatVersion) {
    return fail(kMagic.size(), "replay format " + std::to_string(version) + " is not the one this game reads (" +
                                   std::to_string(kFormatVersion) + ")");
  }
  if (bytes.size() < kMagic.size() + 4 + kChecksumBytes) return fail(bytes.size(), "the file is cut short");
  const std::size_t bodyEnd = bytes.size() - kChecksumBytes;
  ByteReader checksumReader(bytes.subspan(bodyEnd), bodyEnd);
  if (checksumReader.U64() != StateHash::Of(bytes.first(bodyEnd))) {
    return fail(bodyEnd, "the checksum does not match the contents: the file is damaged or cut short");
  }

  ByteReader in(bytes.subspan(kMagic.size() + 4, bodyEnd - kMagic.size() - 4), kMagic.size() + 4);
  Replay replay;
  replay.gameVersion = in.String("game version", kMaxTextLength);
  replay.scene = in.String("scene name", kMaxTextLength);
  replay.seed = in.U64();
  replay.contentHash = in.U64();
  replay.recordedAt = in.VarInt();
  replay.start.clock = ReadClock(in);
  replay.start.random.state = in.U64();
  replay.start.random.increment = in.U64();
  replay.start.saveRecord = in.Bytes("save record", kMaxSaveRecordBytes);
  const std::uint8_t paused = in.U8();
  if (in.Ok() && paused > 1) in.Fail("the starting 'paused' flag is " + std::to_string(paused) + ", not 0 or 1");
  replay.start.paused = paused == 1;
  replay.start.gameDifficulty = static_cast<std::int32_t>(in.VarInt());
  replay.start.selectedCar = static_cast<std::int32_t>(in.VarInt());
  replay.start.selectedEnv = static_cast<std::int32_t>(in.VarInt());
  // Every frame takes at least its flags byte.
  const std::size_t frameCount = in.Count("frame", UINT32_MAX, 0);
  const std::size_t framesAt = in.Offset();
  const std::size_t frameBytes = in.Count("frame byte", kMaxFileBytes, 1);
  if (in.Ok() && frameCount > frameBytes) {
    in.Fail("frame count " + std::to_string(frameCount) + " is more than its " + std::to_string(frameBytes) +
            " bytes can hold");
  }
  const std::span<const std::uint8_t> frames = in.Span(frameBytes, "the recorded frames");
  replay.frameCount = static_cast<std::uint32_t>(frameCount);
  const std::size_t checkpointCount = in.Count("checkpoint", UINT32_MAX, 9);
  std::uint64_t frame = 0;
  for (std::size_t i = 0; i < checkpointCount && in.Ok(); ++i) {
    const std::size_t at = in.Offset();
    frame += in.VarUint();
    if (in.Ok() && frame >= replay.frameCount) {
      in.Fail("checkpoint " + std::to_string(i + 1) + " is after the last frame");
      return fail(at, in.Error());
    }
    replay.checkpoints.push_back({static_cast<std::uint32_t>(frame), in.U64()});
  }
  replay.final = ReadFigures(in);
  if (in.Ok() && !in.AtEnd()) in.Fail(std::to_string(in.Remaining()) + " bytes after the final figures");
  if (!in.Ok()) return fail(in.ErrorOffset(), in.Error());

  // The frames are checked whole now, so a playback never stops half way on a damaged frame.
  const InputFrameDecoder::Problem problem = InputFrameDecoder::Check(frames, replay.frameCount, framesAt);
  if (!problem.what.empty()) return fail(problem.offset, problem.what);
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
  return DataFile::Replace(path, Encode(replay), ".writing", "replay");
}

}  // namespace ravelmoor
