#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/StateReport.h"

namespace ravelmoor {

class AppServices;
class AudioSystem;
class ContentStore;
class DelayedCalls;
class GameClock;
class Input;
class Log;
class MainThreadQueue;
class Navigation;
class Physics;
class Random;
class RemoteWorker;
class RenderWorld;
class RoutineRunner;
class SceneTapRouter;
class TypeRegistry;
class UiSystem;
class World;

struct EngineConfig {
  // Holds project.json, scenes/, templates/, data/. Empty: the installed root's content/.
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;  // empty: the per-user preference path
  std::uint64_t seed = 1;
  // Tests and headless runs hear nothing: a silent device records what was played instead.
  bool silentAudio = true;
  // The outside services' delays count real time (a player is watching) instead of frames.
  bool realTimeServices = false;
  // The installed files' root: a folder or zip archive holding content/, music/ and pictures/
  // (see InstalledFolder). Empty: the one found from the executable.
  std::filesystem::path installedRoot = {};
};

// Owns the engine's services and runs one frame at a time. The order of a frame is documented in
// docs/ARCHITECTURE.md and kept by RunFrame.
class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Log& GetLog() { return *log_; }
  TypeRegistry& GetTypes() { return *types_; }
  GameClock& GetClock() { return *clock_; }
  Random& GetRandom() { return *random_; }
  Input& GetInput() { return *input_; }
  AudioSystem& GetAudio() { return *audio_; }
  AppServices& GetApp() { return *app_; }
  MainThreadQueue& GetMainThreadQueue() { return *mainThreadQueue_; }
  // The thread on which the outside services' stand-ins answer, after their delays.
  RemoteWorker& GetRemoteWorker() { return *remoteWorker_; }
  ContentStore& GetContent() { return *content_; }
  World& GetWorld() { return *world_; }
  DelayedCalls& GetDelayedCalls() { return *delayedCalls_; }
  RoutineRunner& GetRoutines() { return *routines_; }
  // What there is to draw and the render settings; plain data, with or without a GL context.
  RenderWorld& GetRender() { return *render_; }
  UiSystem& GetUi() { return *ui_; }
  // Taps the interface did not take, sent to the scene object under the pointer.
  SceneTapRouter& GetSceneTaps() { return *sceneTaps_; }
  // Rigid bodies, colliders and ray casts.
  Physics& GetPhysics() { return *physics_; }
  // The navigation mesh and its path agents.
  Navigation& GetNavigation() { return *navigation_; }

  // One frame of `unscaledSeconds` of real (or simulated) time.
  void RunFrame(double unscaledSeconds);
  // The quit path: every running component's quit handler, then nothing more runs.
  void Quit();

  // Game figures for the headless report; later subsystems add theirs.
  void AddStateProvider(std::function<void(StateReport&)> provider);
  StateReport CollectState() const;

  // One object of each type that the game keeps for as long as the engine (the outside services'
  // stand-ins), gone before the engine's own services.
  template <class T>
  T* FindExtension() const {
    const auto found = extensions_.find(std::type_index(typeid(T)));
    return found == extensions_.end() ? nullptr : static_cast<T*>(found->second.get());
  }
  template <class T>
  T& SetExtension(std::shared_ptr<T> extension) {
    T& kept = *extension;
    extensions_[std::type_index(typeid(T))] = std::move(extension);
    return kept;
  }
  template <class T>
  void RemoveExtension() {
    extensions_.erase(std::type_index(typeid(T)));
  }

 private:
  std::unique_ptr<Log> log_;
  std::unique_ptr<TypeRegistry> types_;
  std::unique_ptr<GameClock> clock_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<AppServices> app_;
  std::unique_ptr<MainThreadQueue> mainThreadQueue_;
  std::unique_ptr<RemoteWorker> remoteWorker_;                             // posts to the queue, so it goes first
  std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;  // use the worker
  std::unique_ptr<DelayedCalls> delayedCalls_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<RenderWorld> render_;
  std::unique_ptr<UiSystem> ui_;  // before the world: canvases leave it as the world is torn down
  std::unique_ptr<ContentStore> content_;
  // Outlives the world, whose objects unregister their bodies as they go.
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Navigation> navigation_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneTapRouter> sceneTaps_;
  std::vector<std::function<void(StateReport&)>> stateProviders_;
  bool quit_ = false;
};

}  // namespace ravelmoor
