#include "app/GameApp.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/AppLifecycle.h"
#include "app/EnvironmentPictures.h"
#include "app/FramePacing.h"
#include "app/GameStateFigures.h"
#include "app/GameTypes.h"
#include "app/OutputPath.h"
#include "app/RunReport.h"
#include "audio/GameSounds.h"
#include "autopilot/AutopilotJourney.h"
#include "autopilot/JourneyRecord.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/QuotedText.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/WavFile.h"
#include "platform/content/ContentStore.h"
#include "platform/core/SceneDump.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/host/DataFolderLock.h"
#include "platform/host/InstalledFiles.h"
#include "platform/host/InstalledFolder.h"
#include "platform/host/Window.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/FrameFit.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/threads/MainThreadQueue.h"
#include "platform/threads/WorkerThread.h"
#include "platform/time/GameClock.h"
#include "platform/ui/UiSystem.h"
#include "replay/ContentHash.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayViewer.h"
#include "replay/RunRecorder.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {
namespace {

constexpr int kExitContentError = 1;
constexpr int kExitBadArgument = 2;
constexpr int kExitReplayDiverged = 3;

constexpr int kExitOutputFailed = 1;
// A script of a long session's presses and touches is some tens of kilobytes; its lines are short.
constexpr std::size_t kMaxInputScriptBytes = std::size_t{8} << 20;
constexpr std::size_t kMaxInputLineBytes = 4096;

// A full disk or a closed standard output is a failure too: what was asked for never arrived.
bool WriteOutput(const std::string& destination, const std::string& text, const char* what) {
  if (destination == "-") {
    errno = 0;
    if (!(std::cout << text << std::flush)) {
      std::cerr << "error: cannot write the " << what << " to standard output"
                << (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) << "\n";
      std::cout.clear();
      return false;
    }
    return true;
  }
  std::ofstream file(destination, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::cerr << "error: cannot write the " << what << " to " << PrintableText(destination) << "\n";
    return false;
  }
  return true;
}

// Reads at most one byte more than the bound, so an endless device is refused as soon as it is
// seen to be too long.
std::optional<ScriptedInput> LoadInputScript(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "--input: cannot read " << PrintableText(path) << "\n";
    return std::nullopt;
  }
  std::string text(kMaxInputScriptBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (file.bad()) {
    std::cerr << "--input: cannot read " << PrintableText(path) << "\n";
    return std::nullopt;
  }
  if (text.size() > kMaxInputScriptBytes) {
    std::cerr << "--input: " << PrintableText(path) << " is more than " << kMaxInputScriptBytes
              << " bytes, longer than an input script may be\n";
    return std::nullopt;
  }
  std::size_t lineNumber = 1;
  for (std::size_t start = 0; start < text.size(); ++lineNumber) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end - start > kMaxInputLineBytes) {
      std::cerr << "--input: " << PrintableText(path) << " line " << lineNumber << " is " << end - start
                << " bytes, more than the " << kMaxInputLineBytes << " a line may have\n";
      return std::nullopt;
    }
    start = end + 1;
  }
  std::string error;
  std::optional<ScriptedInput> script = ScriptedInput::Parse(text, path, error);
  if (!script) std::cerr << "--input: " << error << "\n";
  return script;
}

// Refused before anything runs, so that a long run never ends in an output it cannot write.
bool CheckOutputPaths(const LaunchOptions& options) {
  struct Output {
    const char* flag;
    const char* what;
    const std::string& path;
  };
  const Output outputs[] = {{"--report", "report", options.reportFile},
                            {"--dump-scene", "scene dump", options.dumpSceneFile},
                            {"--screenshot", "screenshot", options.screenshotFile}};
  for (const Output& output : outputs) {
    if (output.path.empty() || (output.path == "-" && std::string_view(output.flag) != "--screenshot")) continue;
    const std::string problem = OutputPathProblem(output.path);
    if (!problem.empty()) {
      std::cerr << output.flag << ": cannot write the " << output.what << " to " << output.path << ": " << problem
                << "\n";
      return false;
    }
  }
  return true;
}

// One game per data folder, and a folder the game can keep its files in, before anything is
// read from it or the run begins.
bool LockDataFolder(std::optional<DataFolderLock>& lock, const std::filesystem::path& folder, bool desktop) {
  if (lock.emplace(folder).Held()) return true;
  std::cerr << "error: " << lock->Problem() << "\n";
  if (desktop) Window::ShowError("Ravelmoor", lock->Problem());
  return false;
}

// The log of a launch goes to --log's file (appended) or to a fresh ravelmoor.log in the data
// folder, where a player who hit a problem finds it.
bool OpenLogFile(Engine& engine, const LaunchOptions& options) {
  Log& log = engine.GetLog();
  if (!options.logFile.empty()) return log.OpenFile(options.logFile);
  const std::filesystem::path& folder = engine.GetApp().DataFolder();
  if (folder.empty()) return true;
  const std::string path = (folder / "ravelmoor.log").string();
  if (const std::string problem = OutputPathProblem(path); !problem.empty()) {
    log.Warning("no log file this time: " + problem);
    return true;
  }
  log.OpenFreshFile(path);  // a failure is logged, and the game plays on
  return true;
}

// The frame the game renders: the resolution the game chose, else the window's drawable size.
// Input's screen is that frame, so layout, steering halves and camera rays agree with what
// is drawn. A desktop player's window and monitor mode are left alone.
Viewport FrameSize(Engine& engine, const Window* window) {
  const std::optional<ScreenResolution>& chosen = engine.GetRender().Settings().Resolution();
  if (!window) {
    const Input& input = engine.GetInput();
    return FrameFit::FrameSize(chosen, {input.ScreenWidth(), input.ScreenHeight()});
  }
  return FrameFit::FrameSize(chosen, window->DrawableSize());
}

void UseFrameAsScreen(Engine& engine, Viewport frame) { engine.GetInput().SetScreenSize(frame.width, frame.height); }

// What feeds the game's input before each frame besides the window: a script or the bot; and
// what records it, or, in a replay, the recording that replaces them all. A replay watched in the
// game (REPLAY, the best run, or `--replay` with a window) plays through a viewer, whose controls
// take the player's input.
struct InputFeeds {
  std::optional<ScriptedInput> script;
  std::optional<AutopilotJourney> autopilot;
  JourneyRecord* journey = nullptr;
  RunRecorder* recorder = nullptr;
  ReplayPlayer* player = nullptr;  // `--replay` headless: the recording alone
  std::optional<ReplayPace> pace;  // a replay watched at another speed than its own
  std::unique_ptr<ReplayViewer> viewer;
  bool viewerAlone = false;    // `--replay` with a window: its end is the launch's
  double watchFromClock = 0;   // the game's clock when the replay watched in the game began
  double watchingSeconds = 0;  // shown of it so far
  double watchedSeconds = 0;   // shown of the replays watched in the game before it
  AppLifecycle lifecycle;

  // The window's or a script's word from the system, before the frame it comes in.
  void Lifecycle(Engine& engine, LifecycleEvent event) {
    lifecycle.Handle(event, engine, viewer ? nullptr : recorder, viewer || player);
  }

  void RunFrame(Engine& engine, double seconds) {
    if (player) {
      for (int frame = pace ? pace->Tick() : 1; frame > 0 && !player->Finished(); --frame) {
        player->StepFrame(engine);
        if (journey) journey->AfterFrame(engine);
      }
      return;
    }
    if (script) {
      script->TakeDue(ScriptSeconds(engine) + GameClock::kTimeTolerance,
                      [this, &engine](const ScriptedInputEvent& event) {
                        if (event.kind == ScriptedInputEvent::Kind::App) {
                          Lifecycle(engine, event.app);
                          return;
                        }
                        if (recorder && !viewer && event.kind == ScriptedInputEvent::Kind::Press) {
                          recorder->NotePress(event.name);
                        }
                        ScriptedInput::Deliver(event, engine);
                      });
    }
    if (autopilot) autopilot->DriveBeforeFrame(engine);
    if (viewer) {
      watchingSeconds += seconds;
      viewer->ShownFrame(engine, seconds);
      if (viewerAlone) {
        if (journey) journey->AfterFrame(engine);
      } else if (viewer->Done()) {
        StopWatching(engine);
      }
      return;
    }
    // After every feed: the frame is recorded as the engine is about to see it.
    if (recorder) recorder->BeforeFrame(seconds);
    engine.RunFrame(seconds);
    if (recorder) recorder->AfterFrame();
    if (journey) journey->AfterFrame(engine);
    if (std::optional<std::filesystem::path> request = engine.GetApp().TakeReplayRequest()) Watch(engine, *request);
  }

  // The game asked for a replay: the run just lost (an empty path) or a replay file.
  void Watch(Engine& engine, const std::filesystem::path& file) {
    Log& log = engine.GetLog();
    watchFromClock = engine.GetClock().UnscaledTime();
    watchingSeconds = 0;
    std::string problem;
    if (file.empty()) {
      const std::shared_ptr<const Replay> lastRun = recorder ? recorder->LastRun() : nullptr;
      const RunRecorder::Afterword afterword = recorder ? recorder->LastRunAfterword() : RunRecorder::Afterword{};
      if (!lastRun || afterword.frameCount == 0) {
        log.Warning("replay: there is no run just lost on screen to play back");
        return;
      }
      viewer = std::make_unique<ReplayViewer>(lastRun, "the run just lost");
      problem = viewer->BeginAfterRun(engine, afterword);
    } else {
      ReplayFile::ReadResult read = ReplayFile::Read(file);
      if (!read.replay) {
        log.Error("replay: " + read.error);
        return;
      }
      viewer = std::make_unique<ReplayViewer>(std::make_shared<const Replay>(std::move(*read.replay)), file.string());
      problem = viewer->BeginFrom(engine, engine.GetWorld().ActiveSceneName());
    }
    if (!problem.empty()) {
      log.Error("replay: " + problem);
      viewer.reset();
      return;
    }
    log.Info("replay: watching " + (file.empty() ? std::string("the run just lost") : file.string()));
  }

  void StopWatching(Engine& engine) {
    engine.GetLog().Info("replay: back to the game after " + viewer->Player().Summary());
    // The game's clock is back where the replay began; the script's goes on.
    watchedSeconds += watchFromClock + watchingSeconds - engine.GetClock().UnscaledTime();
    if (viewer->Way() == ReplayViewer::WayBack::GameOverScreen) {
      if (recorder) recorder->ResumeAfterPlayback();
      if (journey) journey->ResumeAfterPlayback();
    }
    viewer.reset();
  }

  // The replay that decides how the launch ends, if any.
  const ReplayPlayer* Played() const {
    if (player) return player;
    return viewerAlone && viewer ? &viewer->Player() : nullptr;
  }
  bool Finished() const {
    const ReplayPlayer* played = Played();
    return played && played->AtRunEnd();
  }
  // Seconds of the run so far: a replay counts from where its run began.
  double Seconds(Engine& engine) const {
    const ReplayPlayer* played = Played();
    return played ? played->Seconds(engine) : engine.GetClock().UnscaledTime();
  }
  // The script's time: the run's in a replay watched alone, as --at does; otherwise the game's,
  // with the time spent watching replays in the game, whose clock is the replayed run's meanwhile.
  double ScriptSeconds(Engine& engine) const {
    if (Played()) return Seconds(engine);
    if (viewer) return watchFromClock + watchedSeconds + watchingSeconds;
    return engine.GetClock().UnscaledTime() + watchedSeconds;
  }
};

bool ReachedTimeLimit(Engine& engine, const LaunchOptions& options, const InputFeeds& feeds) {
  return feeds.Finished() || (options.seconds && feeds.Seconds(engine) >= *options.seconds - 1e-9);
}

bool ScreenshotDue(Engine& engine, const LaunchOptions& options, const InputFeeds& feeds) {
  return !options.screenshotFile.empty() && feeds.Seconds(engine) >= options.screenshotAt - GameClock::kTimeTolerance;
}

void RunHeadless(Engine& engine, const LaunchOptions& options, InputFeeds& feeds) {
  while (!engine.GetApp().IsQuitRequested() && !ReachedTimeLimit(engine, options, feeds)) {
    UseFrameAsScreen(engine, FrameSize(engine, nullptr));
    feeds.RunFrame(engine, 1.0 / engine.GetClock().TargetFrameRate());
  }
}

enum class RenderedRun { Finished, NoWindow, ScreenshotFailed };

bool WriteScreenshot(const Renderer& renderer, const std::string& file) {
  std::vector<std::uint8_t> pixels;
  renderer.ReadPixels(pixels);
  const Viewport size = renderer.FrameSize();
  if (!WritePng(file, size.width, size.height, pixels)) {
    std::cerr << "error: cannot write the screenshot to " << PrintableText(file) << "\n";
    return false;
  }
  return true;
}

// A window on the desktop or, offscreen, the same drawing without a display. Offscreen frames
// last 1 / target frame rate of simulated time, as headless ones do, so a screenshot at a given
// second is the same picture every run.
RenderedRun RunRendered(Engine& engine, const LaunchOptions& options, InputFeeds& feeds, WindowMode mode) {
  Window window;
  std::string error;
  const Input& input = engine.GetInput();
  Renderer renderer(engine.GetRender());
  if (!window.Open("Ravelmoor", input.ScreenWidth(), input.ScreenHeight(), false, mode, error,
                   options.gles ? GlFlavour::Es : GlFlavour::Desktop) ||
      !renderer.Initialise(error)) {
    std::cerr << "error: " << error
              << (mode == WindowMode::Desktop ? " (try --offscreen, or --headless to render nothing)\n" : "\n");
    return RenderedRun::NoWindow;
  }
  renderer.AddOverlayPass(engine.GetUi().Pass());
  const double simulatedFrame = 1.0 / engine.GetClock().TargetFrameRate();
  double frameSeconds = simulatedFrame;
  FramePacing pacing;
  while (!engine.GetApp().IsQuitRequested() && !ReachedTimeLimit(engine, options, feeds)) {
    UseFrameAsScreen(engine, FrameSize(engine, &window));
    const Window::Events events = window.PollEvents(engine.GetInput());
    for (int i = 0; i < events.lifecycleCount; ++i) feeds.Lifecycle(engine, events.lifecycle[i]);
    if (events.quitRequested) break;
    feeds.RunFrame(engine, frameSeconds);
    if (mode == WindowMode::Offscreen) {
      // A resolution chosen during the frame is drawn at once. Of a run for a screenshot only the
      // screenshot's frame is drawn: nobody sees the others.
      if (!options.screenshotFile.empty() && !ScreenshotDue(engine, options, feeds)) {
        renderer.PrepareFrame(FrameSize(engine, &window), engine.GetClock().Time());
        continue;
      }
      renderer.RenderFrame(FrameSize(engine, &window), engine.GetClock().Time());
      if (ScreenshotDue(engine, options, feeds)) {
        return WriteScreenshot(renderer, options.screenshotFile) ? RenderedRun::Finished
                                                                 : RenderedRun::ScreenshotFailed;
      }
      continue;
    }
    // Nothing is drawn that nobody could see, or that would look as the frame on show does.
    const Viewport frame = FrameSize(engine, &window);
    const bool changed = pacing.PictureChanged(engine, frame, events.redrawNeeded);
    if (window.IsShown() && (changed || ScreenshotDue(engine, options, feeds))) {
      renderer.RenderFrame(frame, engine.GetClock().Time());
      if (ScreenshotDue(engine, options, feeds)) {
        return WriteScreenshot(renderer, options.screenshotFile) ? RenderedRun::Finished
                                                                 : RenderedRun::ScreenshotFailed;
      }
      renderer.PresentTo(window.DrawableSize());
      window.Present();
    }
    frameSeconds = window.PaceFrame(window.IsShown() ? FramePacing::Rate(engine) : FramePacing::kStillScreenRate);
  }
  return RenderedRun::Finished;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
  if (!options.exportSoundsDir.empty()) {
    ClipLibrary clips(InstalledFolder(options.contentRoot, "music"), GameSounds::Clips());
    std::string error;
    if (!WavFile::ExportAll(options.exportSoundsDir, clips, error)) {
      std::cerr << "--export-sounds: " << error << "\n";
      return kExitBadArgument;
    }
    std::cout << "wrote " << clips.Count() << " clips to " << options.exportSoundsDir << "\n";
    return 0;
  }
  if (!options.contentHashScene.empty()) {
    const std::filesystem::path content = options.contentDir.empty() ? InstalledFolder(options.contentRoot, "content")
                                                                     : std::filesystem::path(options.contentDir);
    if (!InstalledFiles::IsFile(content / "scenes" / (options.contentHashScene + ".json"))) {
      std::cerr << "--content-hash: no scene " << QuotedText(options.contentHashScene) << " in " << content.string()
                << "\n";
      return kExitBadArgument;
    }
    std::printf("%016" PRIx64 "\n", ContentHash::Of(content, options.contentHashScene));
    return 0;
  }
  if (!options.environmentPicturesDir.empty()) return RenderEnvironmentPictures(options);
  if (!CheckOutputPaths(options)) return kExitBadArgument;
  InputFeeds feeds;
  if (!options.inputFile.empty()) {
    feeds.script = LoadInputScript(options.inputFile);
    if (!feeds.script) return kExitBadArgument;
  }
  if (options.autopilot) feeds.autopilot.emplace(options.seed, options.scene.has_value());
  std::shared_ptr<const Replay> replay;
  if (!options.replayFile.empty()) {
    ReplayFile::ReadResult read = ReplayFile::Read(options.replayFile);
    if (!read.replay) {
      std::cerr << "--replay: " << read.error << "\n";
      return kExitBadArgument;
    }
    replay = std::make_shared<const Replay>(std::move(*read.replay));
  }

  EngineConfig config;
  config.installedRoot = options.contentRoot;
  config.contentDir = options.contentDir;
  config.dataDir = options.dataDir;
  // The per-user folder is locked as a given one is, before the engine reads its preferences.
  if (std::string problem; config.dataDir.empty()) config.dataDir = AppServices::PerUserDataFolder(problem);
  config.seed = replay ? replay->seed : options.seed;
  const bool offscreen = !options.headless && (options.offscreen || !Window::HasDisplay());
  const bool desktop = !options.headless && !offscreen;
  std::optional<DataFolderLock> lock;
  if (!config.dataDir.empty() && !LockDataFolder(lock, config.dataDir, desktop)) return kExitBadArgument;
  // Offscreen runs make pictures for tests and documents; nobody is there to listen.
  config.silentAudio = options.headless || options.silent || offscreen;
  // Only a player at a window waits for the outside services in real time.
  config.realTimeServices = !options.headless && !offscreen;
  JourneyRecord journey;  // outlives the engine, whose report reads it
  Engine engine(config);
  // The platform's own folder is known once the engine is there, before anything reads it.
  if (!lock && !LockDataFolder(lock, engine.GetApp().DataFolder(), desktop)) return kExitBadArgument;
  engine.GetLog().SetStderrLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
  RegisterGameTypes(engine);
  OutsideServices::Install(engine, options.services, config.seed);
  AddGameStateFigures(engine);
  journey.AddFigures(engine);
  feeds.journey = &journey;
  if (!OpenLogFile(engine, options)) return kExitBadArgument;

  ContentStore& content = engine.GetContent();
  if (!content.LoadProject()) return kExitContentError;
  std::optional<ReplayPlayer> player;
  // Declared after the engine, so its jobs are done before the engine goes.
  std::optional<WorkerThread> worker;
  std::optional<RunRecorder> recorder;
  if (replay) {
    if (replay->gameVersion != RAVELMOOR_VERSION) {
      engine.GetLog().Warning("--replay: " + options.replayFile + " was recorded by version " +
                              QuotedText(replay->gameVersion) + " of the game, this is " + RAVELMOOR_VERSION +
                              "; it may not play back exactly");
    }
    std::string problem;
    if (options.headless) {
      feeds.player = &player.emplace(replay, options.replayFile);
      problem = player->Begin(engine);
    } else {
      // With a window or offscreen, watched as in the game: with its controls.
      feeds.viewer = std::make_unique<ReplayViewer>(replay, options.replayFile);
      feeds.viewerAlone = true;
      problem = feeds.viewer->BeginAlone(engine, options.replaySpeed.value_or(ReplaySpeed::Normal));
    }
    if (!problem.empty()) {
      std::cerr << "--replay: " << problem << "\n";
      return kExitBadArgument;
    }
    journey.AfterFrame(engine);
  } else {
    const std::string scene = options.scene.value_or(content.FirstScene());
    if (options.scene && !content.HasScene(scene)) {
      std::cerr << "--scene: no scene named " << QuotedText(scene) << " in "
                << content.DisplayPath(content.ContentDir() / "scenes") << "\n";
      return kExitBadArgument;
    }
    if (!engine.GetWorld().LoadSceneNow(scene)) return kExitContentError;
    journey.AfterFrame(engine);
    std::optional<ReplayLibrary> library;
    if (!engine.GetApp().DataFolder().empty()) library.emplace(ReplayLibrary::FolderIn(engine.GetApp().DataFolder()));
    worker.emplace();
    feeds.recorder = &recorder.emplace(engine, *worker, std::move(library), options.seed, RAVELMOOR_VERSION);
  }

  if (options.headless) {
    RunHeadless(engine, options, feeds);
  } else {
    const RenderedRun run =
        RunRendered(engine, options, feeds, offscreen ? WindowMode::Offscreen : WindowMode::Desktop);
    if (run == RenderedRun::NoWindow) return kExitContentError;
    if (run == RenderedRun::ScreenshotFailed) return kExitOutputFailed;
  }
  if (recorder) {
    recorder->Finish();
    worker->WaitUntilIdle();
    engine.GetMainThreadQueue().RunPending();  // what came of writing it, into the log
  }
  engine.Quit();

  bool written = true;
  if (!options.reportFile.empty()) written &= WriteOutput(options.reportFile, BuildRunReport(engine), "report");
  if (!options.dumpSceneFile.empty()) {
    written &= WriteOutput(options.dumpSceneFile, DumpSceneJson(engine.GetWorld()), "scene dump");
  }
  if (!written) return kExitOutputFailed;
  if (const ReplayPlayer* played = feeds.Played()) {
    (options.reportFile == "-" ? std::cerr : std::cout) << played->Summary() << "\n";
    if (played->AtRunEnd() && !played->Result().Reproduced()) return kExitReplayDiverged;
  }
  return 0;
}

}  // namespace ravelmoor
