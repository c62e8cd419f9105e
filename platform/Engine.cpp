/*
 * Builds the services, steps them through each frame in a fixed order, and takes them down in an
 * order that lets handlers still reach what they use. The constructor also registers the component
 * types and applies saved settings, so the first frame finds both in place. Quit stops later
 * frames but destroys nothing; that is left to the destructor.
 */
#include "platform/Engine.h"

#include "platform/Log.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/ContentStore.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/host/InstalledFolder.h"
#include "platform/host/Preferences.h"
#include "platform/input/Input.h"
#include "platform/input/SceneTapRouter.h"
#include "platform/maths/Random.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/RenderWorld.h"
#include "platform/threads/MainThreadQueue.h"
#include "platform/threads/RemoteWorker.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/GameClock.h"
#include "platform/time/RoutineRunner.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace ravelmoor {

// Members are built in the order the header declares them, whatever the order of this list, so a
// service that takes another must be declared after it. Those given the whole engine may use only
// services declared before them while they are being constructed.
Engine::Engine(EngineConfig config)
    : log_(std::make_unique<Log>()),
      types_(std::make_unique<TypeRegistry>()),
      clock_(std::make_unique<GameClock>()),
      random_(std::make_unique<Random>(config.seed)),
      input_(std::make_unique<Input>(log_.get())),
      audio_(config.silentAudio ? AudioSystem::OpenSilent(*log_, InstalledFolder(config.installedRoot, "music"))
                                : AudioSystem::OpenSpeakers(*log_, InstalledFolder(config.installedRoot, "music"))),
      app_(std::make_unique<AppServices>(*log_, config.dataDir)),
      mainThreadQueue_(std::make_unique<MainThreadQueue>()),
      remoteWorker_(std::make_unique<RemoteWorker>(config.realTimeServices ? RemoteWorker::Pace::RealTime
                                                                           : RemoteWorker::Pace::Simulated)),
      delayedCalls_(std::make_unique<DelayedCalls>(*clock_)),
      routines_(std::make_unique<RoutineRunner>(*clock_)),
      render_(std::make_unique<RenderWorld>(*log_)),
      ui_(std::make_unique<UiSystem>(*log_, *clock_, *input_)),
      content_(std::make_unique<ContentStore>(
          *this, config.contentDir.empty() ? InstalledFolder(config.installedRoot, "content") : config.contentDir)),
      physics_(std::make_unique<Physics>(*log_)),
      navigation_(std::make_unique<Navigation>(*this)),
      world_(std::make_unique<World>(*this)),
      sceneTaps_(std::make_unique<SceneTapRouter>(*this)) {
  RegisterRenderTypes(*types_);
  RegisterUiTypes(*types_);
  RegisterAnimationTypes(*types_);
  RegisterPhysicsTypes(*types_);
  RegisterNavigationTypes(*types_);
  RegisterAudioTypes(*types_);
  // A mesh cache looks into its folder's "navmesh": the installed one's parent.
  navigation_->SetShippedMeshes(InstalledFolder(config.installedRoot, "navmesh").parent_path());
  // With an empty root, pictures and font are left as the two services were built.
  if (!config.installedRoot.empty()) {
    render_->Pictures().SetFolder(InstalledFolder(config.installedRoot, "pictures"));
    ui_->SetFontFile(InstalledFont(config.installedRoot));
  }
  audio_->Mixer().Load(app_->GetPreferences());
  render_->Settings().LoadFrameRate(app_->GetPreferences());
}

// Defined here because the header only forward-declares the services, and unique_ptr needs the
// complete types to delete them.
Engine::~Engine() {
  // Components' handlers still reach every service while the world is torn down.
  world_->Shutdown();
  // The stand-ins' last jobs run while the stand-ins are still there.
  remoteWorker_->Shutdown();
  // Cleared by hand because extensions_ is declared before the world and several other services,
  // and would otherwise be destroyed after them. An extension that is also shared elsewhere lives
  // on until its last owner lets go.
  extensions_.clear();
}

void Engine::RunFrame(double unscaledSeconds) {
  // Tested only here, so a frame in which Quit is called still runs to its end.
  if (quit_) return;
  // The worker is advanced before the queue is emptied, so that answers already posted by then are
  // handled in this frame.
  remoteWorker_->AdvanceTo(clock_->UnscaledTime());
  mainThreadQueue_->RunPending();
  ui_->PollPointer();
  ui_->PollKeys();
  sceneTaps_->Route();
  clock_->BeginFrame(unscaledSeconds);
  world_->RunPendingStarts();

  const int physicsSteps = clock_->TakePhysicsSteps();
  // A frame may take no physics step or several. Starts are run again before each one, so a
  // component made in one step is started before the next step's updates. With two steps, pending
  // starts run four times in the frame: at the top, before each step and before the updates.
  for (int step = 0; step < physicsSteps; ++step) {
    clock_->BeginPhysicsStep();
    world_->RunPendingStarts();
    world_->RunFixedUpdates();
    navigation_->Step(clock_->FixedDeltaTime());
    physics_->Step(clock_->FixedDeltaTime());
    physics_->DispatchNotifications();
    clock_->EndPhysicsStep();
  }

  world_->RunPendingStarts();
  world_->RunUpdates();
  // After the updates, so a call that an update schedules with no delay still runs in this frame.
  delayedCalls_->RunDue();
  routines_->ResumeDue();
  ui_->AdvanceFrame();
  world_->EndFrame();
  audio_->Sync(unscaledSeconds);
  clock_->EndFrame();
}

void Engine::Quit() {
  if (quit_) return;
  // The handlers run before the flag is set; once it is set, calling Quit again does nothing.
  world_->NotifyQuit();
  quit_ = true;
}

void Engine::AddStateProvider(std::function<void(StateReport&)> provider) {
  // There is no way to take a provider out again, so whatever it captures must stay valid as long
  // as state may be collected.
  stateProviders_.push_back(std::move(provider));
}

StateReport Engine::CollectState() const {
  StateReport report;
  // Providers write into the same report in the order they were added, so a later one sees what
  // earlier ones wrote.
  for (const auto& provider : stateProviders_) provider(report);
  return report;
}

}  // namespace ravelmoor
