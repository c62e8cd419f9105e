#include "platform/Engine.h"

#include "platform/AppServices.h"
#include "platform/ContentStore.h"
#include "platform/DelayedCalls.h"
#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Random.h"
#include "platform/RoutineRunner.h"
#include "platform/TypeRegistry.h"
#include "platform/World.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"

namespace ravelmoor {

Engine::Engine(EngineConfig config)
    : log_(std::make_unique<Log>()),
      types_(std::make_unique<TypeRegistry>()),
      clock_(std::make_unique<GameClock>()),
      random_(std::make_unique<Random>(config.seed)),
      input_(std::make_unique<Input>(log_.get())),
      audio_(config.silentAudio ? AudioSystem::OpenSilent(*log_) : AudioSystem::OpenSpeakers(*log_)),
      app_(std::make_unique<AppServices>(*log_, config.dataDir)),
      mainThreadQueue_(std::make_unique<MainThreadQueue>()),
      delayedCalls_(std::make_unique<DelayedCalls>(*clock_)),
      routines_(std::make_unique<RoutineRunner>(*clock_)),
      content_(std::make_unique<ContentStore>(*this, config.contentDir)),
      world_(std::make_unique<World>(*this)) {
  RegisterAudioTypes(*types_);
}

Engine::~Engine() {
  // Components' handlers still reach every service while the world is torn down.
  world_->Shutdown();
}

void Engine::RunFrame(double unscaledSeconds) {
  if (quit_) return;
  mainThreadQueue_->RunPending();
  clock_->BeginFrame(unscaledSeconds);
  world_->RunPendingStarts();

  const int physicsSteps = clock_->TakePhysicsSteps();
  for (int step = 0; step < physicsSteps; ++step) {
    clock_->BeginPhysicsStep();
    world_->RunPendingStarts();
    world_->RunFixedUpdates();
    clock_->EndPhysicsStep();
  }

  world_->RunPendingStarts();
  world_->RunUpdates();
  delayedCalls_->RunDue();
  routines_->ResumeDue();
  world_->EndFrame();
  audio_->Sync(unscaledSeconds);
  clock_->EndFrame();
}

void Engine::Quit() {
  if (quit_) return;
  world_->NotifyQuit();
  quit_ = true;
}

void Engine::AddStateProvider(std::function<void(StateReport&)> provider) {
  stateProviders_.push_back(std::move(provider));
}

StateReport Engine::CollectState() const {
  StateReport report;
  for (const auto& provider : stateProviders_) provider(report);
  return report;
}

}  // namespace ravelmoor
