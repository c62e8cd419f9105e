#include "replay/ReplayViewer.h"

#include <utility>

#include "game/GameTypes.h"
#include "platform/ContentStore.h"
#include "platform/Log.h"

namespace ravelmoor {

std::unique_ptr<ReplayViewer> ReplayViewer::Open(const EngineConfig& like, std::shared_ptr<const Replay> replay,
                                                 std::string name, std::string& error) {
  EngineConfig config = like;
  config.seed = replay->seed;
  config.silentAudio = true;
  auto engine = std::make_unique<Engine>(config);
  engine->GetLog().SetStderrEnabled(false);
  RegisterGameTypes(engine->GetTypes());
  AddGameStateFigures(*engine);
  if (!engine->GetContent().LoadProject()) {
    error = name + ": the content's project cannot be loaded";
    return nullptr;
  }
  std::unique_ptr<ReplayViewer> viewer(new ReplayViewer(std::move(engine), std::move(replay), std::move(name)));
  error = viewer->player_.Begin(*viewer->engine_);
  if (!error.empty()) return nullptr;
  return viewer;
}

ReplayViewer::ReplayViewer(std::unique_ptr<Engine> engine, std::shared_ptr<const Replay> replay, std::string name)
    : engine_(std::move(engine)), player_(std::move(replay), std::move(name)) {}

float ReplayViewer::Factor(ReplaySpeed speed) {
  switch (speed) {
    case ReplaySpeed::Half:
      return 0.5f;
    case ReplaySpeed::Normal:
      return 1;
    case ReplaySpeed::Double:
      return 2;
    case ReplaySpeed::Quadruple:
      return 4;
  }
  return 1;
}

int ReplayViewer::Tick() {
  owed_ += Factor(speed_);
  int played = 0;
  while (owed_ >= 1 && !player_.Finished()) {
    player_.StepFrame(*engine_);
    owed_ -= 1;
    ++played;
  }
  if (player_.Finished()) owed_ = 0;
  return played;
}

}  // namespace ravelmoor
