/*
 * Brings up an engine for a benchmark, silent on stderr, with a temporary data directory named by
 * process id so that parallel runs stay apart, and deletes that directory afterwards.
 */
#include "bench/support/BenchEngine.h"

#include <unistd.h>

#include <system_error>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace ravelmoor {

BenchEngine::BenchEngine(const std::string& name)
    : dataDir_(std::filesystem::temp_directory_path() / ("ravelmoor-" + name + "-" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(dataDir_);
  EngineConfig config;
  config.contentDir = RAVELMOOR_CONTENT_DIR;
  config.dataDir = dataDir_;
  engine_ = std::make_unique<Engine>(config);
  engine_->GetLog().SetStderrEnabled(false);
}

BenchEngine::~BenchEngine() {
  // The engine goes first, while its data directory still exists.
  engine_.reset();
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

}  // namespace ravelmoor
