/*
 * Tests the replay file format and the folder of kept runs. A small hand-built replay is the
 * common start: the file tests write it and read it back, or spoil one part and expect a refusal
 * that says where and what. The library tests store copies of it under different scores and check
 * which runs are kept, how they are numbered and which one is the best. Tests that touch the disk
 * start from a fresh folder and remove it at their end, and each library test sets up its own
 * library there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "persistence/SaveDataCodec.h"
#include "platform/core/ByteWriter.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLibrary.h"
#include "replay/StateHash.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A small replay of three frames: the first gives the whole input, the others only the time.
Replay SmallReplay(float score) {
  Replay replay;
  // The byte offsets expected further down depend on this length. The version starts at byte 12,
  // and its length byte and five characters put the scene name at byte 18. A longer text here
  // would also move the clock's time away from byte 49.
  replay.gameVersion = "0.1.0";
  replay.scene = "GameScene";
  replay.seed = 7;
  replay.contentHash = 0x1234;
  replay.recordedAt = 1800000000;
  replay.start.clock.unscaledTime = 2.5;
  replay.start.random = {11, 13};
  // A real encoded record is needed, since decoding refuses a replay whose progress cannot be
  // read. It is also the byte pattern that the damaged-length case searches for.
  replay.start.saveRecord = SaveDataCodec::Encode(SaveData{});
  ByteWriter out(replay.frames);
  // Frame one is written by hand: this flag byte, then the values it announces. The offsets
  // matter, because a later case overwrites byte 13 of the frames: flags at 0, the time at 1 to 8,
  // the next byte at 9, two unsigned varints at 10 and 11, and the signed ones from 12 on.
  out.U8(1 | 2 | 16 | 32);
  out.F64(1.0 / 59);
  out.U8(63);
  for (int i = 0; i < 2; ++i) out.VarUint(0);
  for (int i = 0; i < 6; ++i) out.VarInt(0);
  out.F32(0);
  out.F32(0);
  out.VarUint(1640);
  out.VarUint(740);
  // Frame two is this zero byte alone and carries no values of its own. Frame three has only bit 1
  // set, which announces the eight-byte frame time.
  out.U8(0);
  out.U8(1);
  out.F64(1.0 / 60);
  // Must equal the number of frames written above. The checkpoints have to rise strictly and stay
  // below it, so 1 and 2 are valid while 3 would not be.
  replay.frameCount = 3;
  replay.checkpoints = {{1, 99}, {2, 100}};
  replay.final.score = score;
  replay.final.cash = 1357;
  replay.final.policeWrecked = 2;
  return replay;
}

// Gives altered bytes a matching checksum again, so that a test reaches the checks behind it. The
// last 8 bytes are the old checksum: they are cut off, the rest is hashed, and the new value is
// appended. The input needs at least 8 bytes, or the unsigned subtraction wraps.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes) {
  bytes.resize(bytes.size() - 8);
  const std::uint64_t checksum = StateHash::Of(bytes);
  ByteWriter(bytes).U64(checksum);
  return bytes;
}

TEST(ReplayFileTest, AWrittenReplayReadsBackTheSame) {
  const std::filesystem::path folder = FreshTestFolder("replay-file");
  const Replay replay = SmallReplay(61.5f);
  ASSERT_EQ(ReplayFile::Write(folder / "a.replay", replay), "");
  // The name used while writing must be gone once the write has succeeded.
  EXPECT_FALSE(std::filesystem::exists(folder / "a.replay.writing"));
  const ReplayFile::ReadResult read = ReplayFile::Read(folder / "a.replay");
  ASSERT_TRUE(read.replay) << read.error;
  // Comparing the encoded bytes covers every field the format stores. A field that the encoder
  // left out would be missing on both sides and go unnoticed, so a few are compared directly
  // below.
  EXPECT_EQ(ReplayFile::Encode(*read.replay), ReplayFile::Encode(replay));
  EXPECT_EQ(read.replay->start.clock.unscaledTime, 2.5);
  EXPECT_EQ(read.replay->checkpoints.back().frame, 2u);
  EXPECT_EQ(read.replay->final, replay.final);
  std::filesystem::remove_all(folder);
}

// Each case damages a good file in one way and names the part of the message that must come back.
// The start and the format number are judged before the checksum: those two cases are not
// resealed, yet they expect their own message and not a checksum mismatch.
TEST(ReplayFileTest, ADamagedOrForeignFileIsRefusedWithWhatIsWrong) {
  const std::vector<std::uint8_t> good = ReplayFile::Encode(SmallReplay(10));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string expected;
  };
  std::vector<std::uint8_t> flipped = good;
  // Flips a single bit in the middle, well away from the start, the format number and the checksum
  // at the end.
  flipped[good.size() / 2] ^= 0x10;
  std::vector<std::uint8_t> magic = good;
  magic[0] = 'X';
  std::vector<std::uint8_t> version = good;
  version[8] = 9;
  // A length far beyond the file, the checksum made right so that the length itself is read.
  std::vector<std::uint8_t> hugeCount = good;
  const std::vector<std::uint8_t> saveRecord = SmallReplay(10).start.saveRecord;
  // A varint carries 7 bits a byte, so lengths from 128 to 16383 take exactly the two bytes just
  // before the record, which are the ones overwritten below.
  ASSERT_GE(saveRecord.size(), 128u);  // its length takes two bytes
  ASSERT_LT(saveRecord.size(), 1u << 14);
  const auto at = std::search(hugeCount.begin(), hugeCount.end(), saveRecord.begin(), saveRecord.end());
  ASSERT_NE(at, hugeCount.end());
  *(at - 2) = 0xff;
  *(at - 1) = 0xff;
  // The length is now ff ff ff 0f: three times 7 set bits and then 4 more, 25 in all, which reads
  // as 2^25 - 1 = 33554431, the number the case expects.
  hugeCount.insert(at, {0xff, 0x0f});
  hugeCount = Resealed(hugeCount);
  const Case cases[] = {
      {"empty", {}, "byte 0: the file is empty"},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 40), "the checksum does not match"},
      {"a flipped byte", flipped, "the checksum does not match the contents: the file is damaged"},
      {"another file's start", magic, "byte 0: not a Ravelmoor replay"},
      {"a later format", version, "byte 8: replay format 9 is not the one this game reads (1)"},
      {"a length beyond the file", hugeCount, "save record count 33554431 is more than the file can hold"},
  };
  const std::filesystem::path folder = FreshTestFolder("replay-file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = folder / "bad.replay";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read. Truncating keeps the tail of a longer earlier case out of a shorter one.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    const ReplayFile::ReadResult read = ReplayFile::Read(file);
    EXPECT_FALSE(read.replay);
    EXPECT_THAT(read.error, StartsWith(file.string() + ": byte "));
    EXPECT_THAT(read.error, HasSubstr(c.expected));
    // Only looked at: the file is as it was and nothing was added beside it.
    EXPECT_EQ(ReadWholeFile(file), std::string(c.bytes.begin(), c.bytes.end()));
    // Every case reuses the same file name, so exactly one entry may stand in the folder whichever
    // case has run.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  }
  std::filesystem::remove_all(folder);
}

// A replay is input from anyone: every value of its header, its frames and its end is one a game
// could have recorded, or the file is refused with where and what, before anything plays.
TEST(ReplayFileTest, AValueNoGameRecordsIsRefusedWithWhereAndWhat) {
  // Being constexpr, these two can be read inside the lambdas below without a capture. A lambda
  // that captured something would not convert to the plain function pointer in Case.
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    void (*craft)(Replay&);
    std::string expected;
  };
  const Case cases[] = {
      {"a clock at 1e30 s", [](Replay& r) { r.start.clock.time = 1e30; }, "byte 49: the clock's starting time"},
      {"an infinite clock", [](Replay& r) { r.start.clock.unscaledTime = kInfinity; }, "the clock's starting time"},
      {"a clock that is not a number", [](Replay& r) { r.start.clock.time = kNan; }, "the clock's starting time"},
      {"a clock before its start", [](Replay& r) { r.start.clock.unscaledTime = -1; }, "the clock's starting time"},
      {"1e30 s of physics owed", [](Replay& r) { r.start.clock.physicsAccumulator = 1e30; }, "physics time owed"},
      {"1e6 s of physics owed", [](Replay& r) { r.start.clock.physicsAccumulator = 1e6; }, "physics time owed"},
      {"physics owed that is not a number", [](Replay& r) { r.start.clock.physicsAccumulator = kNan; },
       "physics time owed"},
      {"a time scale of 1e30", [](Replay& r) { r.start.clock.timeScale = 1e30f; }, "the clock's time scale"},
      {"a time scale of 1e6", [](Replay& r) { r.start.clock.timeScale = 1e6f; }, "the clock's time scale"},
      {"an infinite time scale", [](Replay& r) { r.start.clock.timeScale = static_cast<float>(kInfinity); },
       "the clock's time scale"},
      {"a time scale that is not a number", [](Replay& r) { r.start.clock.timeScale = static_cast<float>(kNan); },
       "the clock's time scale"},
      {"no frame rate", [](Replay& r) { r.start.clock.targetFrameRate = 0; }, "frame rate 0 is not one"},
      {"a frame rate past 31 bits", [](Replay& r) { r.start.clock.targetFrameRate = INT32_MIN; },
       "frame rate 2147483648"},
      {"a frame count past a lifetime", [](Replay& r) { r.start.clock.frameCount = UINT64_MAX; },
       "counted more frames"},
      {"an unknown difficulty", [](Replay& r) { r.start.gameDifficulty = 9; }, "the game difficulty 9 is not between"},
      {"a car before the first", [](Replay& r) { r.start.selectedCar = -1; }, "the selected car -1 is not between"},
      {"a progress record that is not one",
       [](Replay& r) {
         // Three bytes that are no progress record. The replay around them is well formed, so the
         // refusal has to come from decoding the record itself.
         r.start.saveRecord = {1, 2, 3};
       },
       "the recorded progress cannot be read"},
      {"an escape in the scene name", [](Replay& r) { r.scene = "GameScene\x1b[2J"; },
       "byte 18: the scene name has bytes that are not text"},
      {"a line break in the version", [](Replay& r) { r.gameVersion = "0.1\nerror: forged"; },
       "byte 12: the game version has bytes"},
      {"checkpoints out of order",
       [](Replay& r) {
         // Frame 1 is below the frame count of 3, yet the second entry is reported as after the
         // last frame, because it steps back from frame 2.
         r.checkpoints = {{2, 1}, {1, 2}};
       },
       "checkpoint 2 is after the last frame"},
      {"two checkpoints of one frame",
       [](Replay& r) {
         // Equal frames have a message of their own: the order must be strict, not merely rising.
         r.checkpoints = {{1, 1}, {1, 2}};
       },
       "checkpoint 2 is at the frame of the one before"},
      {"a score that is not a number", [](Replay& r) { r.final.score = static_cast<float>(kNan); }, "the final score"},
      {"a score beyond the longest run", [](Replay& r) { r.final.score = 1e30f; }, "the final score"},
      {"a negative cash", [](Replay& r) { r.final.cash = -5; }, "the final cash -5 is not between"},
      {"an infinite heat", [](Replay& r) { r.final.heat = static_cast<float>(kInfinity); }, "the final heat"},
      {"a pointer that is not a number",
       [](Replay& r) {
         // The first frame's pointer position moves by the bits of a NaN.
         r.frames[13] = 0xfe;
         // Together with the 0xfe at offset 13, these bytes turn a one-byte zero into the
         // five-byte varint 0xfffffffe. They are inserted, not written over what follows, so the
         // rest of the frame still lines up.
         r.frames.insert(r.frames.begin() + 14, {0xff, 0xff, 0xff, 0x0f});
       },
       "a pointer position that is not a point on a screen"},
      {"frames of a million seconds for longer than a replay lasts",
       [](Replay& r) {
         // The writer appends, so these frames follow the three already there. The limit of 14400
         // seconds spread over 43300 frames is about 0.333 s each: the case holds as long as a
         // frame counts for at least that much.
         ByteWriter out(r.frames);
         for (int i = 0; i < 43300; ++i) {
           out.U8(1);
           out.F64(1e6);
         }
         // Has to grow with the appended frames, so that the count and the frame bytes still agree
         // and only the length of the run is wrong.
         r.frameCount += 43300;
       },
       "runs past 14400 seconds, longer than a replay may last"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Replay replay = SmallReplay(10);
    c.craft(replay);
    // Encoding writes the spoilt value as it is and seals it with a matching checksum, so it is
    // the decoder's check of the value that gets tested. No file is needed.
    const ReplayFile::DecodeResult decoded = ReplayFile::Decode(ReplayFile::Encode(replay));
    EXPECT_FALSE(decoded.replay);
    // Decode gives the offset apart from the text, so the "byte N: " form that Read reports is put
    // together here.
    EXPECT_THAT("byte " + std::to_string(decoded.errorOffset) + ": " + decoded.error, HasSubstr(c.expected));
  }
}

// Stores twelve runs, so the two oldest have to go. The second of them is the best, which shows
// that the best run is kept apart from the newest ten.
TEST(ReplayLibraryTest, KeepsTheNewestTenAndTheBestRun) {
  const std::filesystem::path folder = FreshTestFolder("replay-library");
  const ReplayLibrary library(ReplayLibrary::FolderIn(folder));
  std::ofstream(folder / "notes.txt") << "mine";
  const float scores[] = {30, 50, 20, 45, 10, 10, 10, 10, 10, 10, 10, 12};
  float highest = 0;
  for (float score : scores) {
    // As the game-over screen judges it.
    const bool newBest = score > highest;
    highest = std::max(highest, score);
    const ReplayLibrary::StoreResult stored = library.Store(SmallReplay(score), newBest);
    EXPECT_EQ(stored.error, "");
    EXPECT_TRUE(stored.warnings.empty());
    // Only 30 and then 50 raise the highest score. From 20 on nothing passes 50, so no later run
    // may be taken as the best.
    EXPECT_EQ(stored.best, score == 30 || score == 50);
  }
  const std::vector<std::filesystem::path> runs = library.NewestRuns();
  ASSERT_EQ(runs.size(), 10u);
  EXPECT_EQ(runs.front().filename(), "run-000012.replay");
  // Numbers start at 1, so after twelve runs the ten left are 12 down to 3.
  EXPECT_EQ(runs.back().filename(), "run-000003.replay");
  // Run 2 had this score and is no longer among the numbered runs. Its replay survives only as the
  // best one.
  EXPECT_EQ(ReplayFile::Read(library.BestPath()).replay->final.score, 50);
  // Ten numbered runs and the best.
  EXPECT_EQ(library.AllReplays().size(), 11u);
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));

  // A best run that cannot be read is kept aside, not thrown away, and the next run is the best.
  std::ofstream(library.BestPath(), std::ios::trunc) << "garbage";
  // The score of 1 is far below the lost best, but the caller says it is the new best and that
  // decides. The unreadable file costs a warning, not an error.
  const ReplayLibrary::StoreResult stored = library.Store(SmallReplay(1), true);
  EXPECT_TRUE(stored.best);
  ASSERT_EQ(stored.warnings.size(), 1u);
  EXPECT_THAT(stored.warnings[0], HasSubstr("best.replay: byte 0: not a Ravelmoor replay"));
  EXPECT_EQ(ReadWholeFile(library.BestPath().string() + ".unreadable"), "garbage");
  std::filesystem::remove_all(folder);
}

// The disk takes no more (a file-size limit stands in for a full disk): the new run is not
// written, and the ten kept runs are all still there.
TEST(ReplayLibraryTest, ARunThatCannotBeWrittenCostsNoKeptRun) {
  const std::filesystem::path folder = FreshTestFolder("replay-library");
  const ReplayLibrary library(ReplayLibrary::FolderIn(folder));
  for (int run = 0; run < 10; ++run) ASSERT_EQ(library.Store(SmallReplay(10), false).error, "");
  const std::vector<std::filesystem::path> kept = library.NewestRuns();
  ASSERT_EQ(kept.size(), 10u);

  // The soft limit alone is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again without special rights.
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit before = limit;
  limit.rlim_cur = 16;
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write fails with an error instead, as it would on a full disk.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // Nothing but this call runs under the limit. The checks wait until it is lifted, since the
  // test's own output may go to a file too.
  const ReplayLibrary::StoreResult stored = library.Store(SmallReplay(20), false);
  ::setrlimit(RLIMIT_FSIZE, &before);
  // Restored after the limit, so that no write can meet the low limit with the signal's default
  // action back in place.
  std::signal(SIGXFSZ, previous);

  EXPECT_NE(stored.error, "");
  // An equal list means the oldest run was not removed to make room for one that never arrived.
  EXPECT_EQ(library.NewestRuns(), kept);
  std::filesystem::remove_all(folder);
}

// Whatever names already stand in the folder, each run gets a name of its own that the library
// lists as the newest, and no later run writes over it.
TEST(ReplayLibraryTest, NumbersEveryRunWhateverNamesStandInTheFolder) {
  struct Case {
    const char* what;
    void (*prepare)(const std::filesystem::path& replays);
  };
  const Case cases[] = {
      {"a run at the largest number there is",
       [](const std::filesystem::path& replays) {
         // This is 2^64 - 1, so a 64-bit "highest number plus one" would wrap to 0. The new run
         // still has to be listed as the newest.
         std::ofstream(replays / "run-18446744073709551615.replay") << "foreign";
       }},
      {"a folder at the next name",
       [](const std::filesystem::path& replays) {
         std::ofstream(replays / "run-000001.replay") << "first";
         // The name is taken by something that is not a file, so it can be neither written nor
         // counted as a run.
         std::filesystem::create_directory(replays / "run-000002.replay");
       }},
      {"a link at the next name",
       [](const std::filesystem::path& replays) {
         std::ofstream(replays / "run-000001.replay") << "first";
         // The link's target does not exist. A check that follows links would call the name free,
         // so the link itself has to be noticed.
         std::filesystem::create_symlink("elsewhere", replays / "run-000002.replay");
       }},
      {"a run at the last six-digit number",
       [](const std::filesystem::path& replays) {
         std::ofstream(replays / "run-000007.replay") << "seventh";
         // The next number has seven digits. Compared as text, run-1000000 would sort before
         // run-999999, so the order has to come from the numbers.
         std::ofstream(replays / "run-999999.replay") << "last";
       }},
      {"another spelling of a run's number",
       [](const std::filesystem::path& replays) {
         std::ofstream(replays / "run-000001.replay") << "first";
         // Number 2 is in use here although the name run-000002.replay is free.
         std::ofstream(replays / "run-2.replay") << "spelt short";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path folder = FreshTestFolder("replay-library");
    const ReplayLibrary library(ReplayLibrary::FolderIn(folder));
    // The library has stored nothing yet, so its folder is made here for the names to be planted
    // before the first run.
    std::filesystem::create_directories(library.Folder());
    c.prepare(library.Folder());
    std::vector<std::filesystem::path> stored;
    for (float score : {11.0f, 22.0f, 33.0f}) {
      const ReplayLibrary::StoreResult result = library.Store(SmallReplay(score), false);
      ASSERT_EQ(result.error, "");
      EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
      // Checked after every store, not only at the end: the run just written must lead the list
      // each time.
      ASSERT_EQ(library.NewestRuns().front(), result.file);
      stored.push_back(result.file);
    }
    const std::vector<std::filesystem::path> newest = library.NewestRuns();
    ASSERT_GE(newest.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const ReplayFile::ReadResult read = ReplayFile::Read(newest[i]);
      ASSERT_TRUE(read.replay) << read.error;
      // The newest comes first, so the scores read 33, 22, 11: for i = 0 it is 11 * 3. A run
      // written over by a later one would break this row.
      EXPECT_EQ(read.replay->final.score, 11.0f * static_cast<float>(3 - i));
    }
    std::filesystem::remove_all(folder);
  }
}

// best.replay is the run the game took as its best: a file's own claim to a score decides
// nothing, and a damaged one is set aside under a free name and replaced.
TEST(ReplayLibraryTest, TheBestIsTheGamesBestWhateverTheFileClaims) {
  const std::filesystem::path folder = FreshTestFolder("replay-library");
  const ReplayLibrary library(ReplayLibrary::FolderIn(folder));
  std::filesystem::create_directories(library.Folder());
  // The planted file is a well-formed replay claiming far more than any run stored below. The run
  // of 30 must still replace it, because the caller marks that one as the new best.
  ASSERT_EQ(ReplayFile::Write(library.BestPath(), SmallReplay(14000)), "");
  ReplayLibrary::StoreResult stored = library.Store(SmallReplay(30), true);
  EXPECT_TRUE(stored.best);
  EXPECT_EQ(ReplayFile::Read(library.BestPath()).replay->final.score, 30);

  // The opposite case: 90 beats the 30 on disk, but without the caller's word it is stored as an
  // ordinary run and the best stays.
  stored = library.Store(SmallReplay(90), false);
  EXPECT_FALSE(stored.best);
  EXPECT_EQ(ReplayFile::Read(library.BestPath()).replay->final.score, 30);

  const std::string aside = library.BestPath().string() + ".unreadable";
  // Occupies the first name for a damaged file, so the next one has to move on to the name ending
  // in "-2" and leave this one untouched.
  std::ofstream(aside) << "an earlier damaged one";
  std::ofstream(library.BestPath(), std::ios::trunc) << "garbage";
  stored = library.Store(SmallReplay(40), true);
  EXPECT_TRUE(stored.best);
  ASSERT_EQ(stored.warnings.size(), 1u);
  EXPECT_THAT(stored.warnings[0], HasSubstr("it was moved to " + aside + "-2"));
  EXPECT_EQ(ReplayFile::Read(library.BestPath()).replay->final.score, 40);
  EXPECT_EQ(ReadWholeFile(aside), "an earlier damaged one");
  EXPECT_EQ(ReadWholeFile(aside + "-2"), "garbage");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ravelmoor::testing
