/*
 * Times turning a full save into bytes and back in memory, then writing and reading it through a
 * file in a temporary folder. Each benchmark does its setup first, reads the allocation count just
 * before its loop and hands that count to a shared helper afterwards. Setup therefore stays out of
 * both the timing and the allocation figure.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "persistence/SaveDataCodec.h"
#include "persistence/SaveFile.h"

namespace ravelmoor {
namespace {

// A save of a full garage: 24 vehicles, 6 environments, 40 achievements.
SaveData FullGarage() {
  SaveData data;
  data.currency = 1234567;
  data.highestScore = 312.75f;
  data.adTimer = 300;
  data.purchased = std::vector<bool>(24, true);
  data.selected = std::vector<bool>(24, false);
  data.carPrimaryColor = std::vector<std::int32_t>(24, 3);
  data.carSecondaryColor = std::vector<std::int32_t>(24, 5);
  data.envPurchased = std::vector<bool>(6, true);
  data.selectedEnv = std::vector<bool>(6, false);
  data.achieved = std::vector<bool>(40, true);
  return data;
}

// Call this after the loop: kAvgIterations divides the difference by the iterations run, so 500
// allocations over 100 iterations show as 5. The byte count is reported undivided.
void CountPerOperation(benchmark::State& state, std::uint64_t allocationsBefore, std::size_t bytes) {
  state.counters["allocsPerOp"] = benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore),
                                                     benchmark::Counter::kAvgIterations);
  state.counters["fileBytes"] = static_cast<double>(bytes);
}

void BM_Encode(benchmark::State& state) {
  const SaveData data = FullGarage();
  std::vector<std::uint8_t> out;
  // Any growth of `out` on first use happens here, before the count is read.
  SaveDataCodec::Encode(data, out);
  const std::uint64_t before = AllocationsSoFar();
  for (auto _ : state) {
    SaveDataCodec::Encode(data, out);
    benchmark::DoNotOptimize(out.data());
  }
  CountPerOperation(state, before, out.size());
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = SaveDataCodec::Encode(FullGarage());
  const std::uint64_t before = AllocationsSoFar();
  for (auto _ : state) benchmark::DoNotOptimize(SaveDataCodec::Decode(bytes));
  CountPerOperation(state, before, bytes.size());
}
BENCHMARK(BM_Decode);

// Write and Read on the real file system, fsync included: the cost of one save and one load.
class SaveFolder {
 public:
  // The process id in the name keeps two runs at the same time out of each other's folder.
  SaveFolder()
      : folder_(std::filesystem::temp_directory_path() / ("ravelmoor-save-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
  }
  ~SaveFolder() { std::filesystem::remove_all(folder_); }
  std::filesystem::path File() const { return folder_ / "Ravelmoor.dat"; }

 private:
  std::filesystem::path folder_;
};

void BM_SaveFileWrite(benchmark::State& state) {
  // Declared before `file`, so it is destroyed after it. The size is read below while the folder
  // still exists.
  const SaveFolder folder;
  const SaveFile file(folder.File());
  const SaveData data = FullGarage();
  const std::uint64_t before = AllocationsSoFar();
  for (auto _ : state) benchmark::DoNotOptimize(file.Write(data));
  CountPerOperation(state, before, std::filesystem::file_size(folder.File()));
}
BENCHMARK(BM_SaveFileWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveFileRead(benchmark::State& state) {
  const SaveFolder folder;
  const SaveFile file(folder.File());
  // Read needs a file to load, and writing it before the count keeps its allocations out of the
  // figure.
  file.Write(FullGarage());
  const std::uint64_t before = AllocationsSoFar();
  for (auto _ : state) benchmark::DoNotOptimize(file.Read());
  CountPerOperation(state, before, std::filesystem::file_size(folder.File()));
}
BENCHMARK(BM_SaveFileRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ravelmoor

BENCHMARK_MAIN();
