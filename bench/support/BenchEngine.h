#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ravelmoor {

class Engine;

// An engine on the shipped content with its own throw-away data folder, quiet on stderr.
class BenchEngine {
 public:
  // `name` tells the folder apart from other benchmarks': "audio-bench" makes ravelmoor-audio-bench-PID.
  explicit BenchEngine(const std::string& name);
  ~BenchEngine();
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;

  Engine& Get() { return *engine_; }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ravelmoor
