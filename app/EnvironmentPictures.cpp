#include "app/EnvironmentPictures.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameTypes.h"
#include "garage/EnviornmentData.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/QuotedText.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/host/Window.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {
namespace {

constexpr const char* kCatalogue = "EnvironmentCatalogue";
constexpr const char* kPreviewCamera = "PreviewCamera";
// The environment screen shows the picture across its whole view, scaled.
constexpr int kPictureWidth = 1230;
constexpr int kPictureHeight = 555;
constexpr float kPreviewFieldOfView = 50;
// Long enough for vehicles to settle on their springs, short of the first police spawn (3 s).
constexpr double kSettleSeconds = 1;

// The preview camera renders from now on; false when the scene has none and keeps its own.
bool UsePreviewCamera(Engine& engine) {
  GameObject* preview = engine.GetWorld().FindActiveByName(kPreviewCamera);
  if (!preview) return false;
  Camera* camera = preview->GetComponent<Camera>();
  if (!camera) {
    camera = &preview->AddComponent<Camera>();
    camera->fieldOfView = kPreviewFieldOfView;
    camera->farClipPlane = 1500;
  }
  camera->depth = 1 << 20;
  camera->SetEnabled(false);  // enabled last, so it wins among equals too
  camera->SetEnabled(true);
  return true;
}

bool Picture(Engine& engine, Renderer& renderer, const std::string& scene, const std::filesystem::path& file) {
  if (!engine.GetWorld().LoadSceneNow(scene)) {
    std::cerr << "error: --environment-pictures: " << QuotedText(scene) << " cannot be loaded (see the log)\n";
    return false;
  }
  const double frame = 1.0 / engine.GetClock().TargetFrameRate();
  for (double shown = 0; shown < kSettleSeconds; shown += frame) engine.RunFrame(frame);
  if (!UsePreviewCamera(engine)) {
    std::cerr << "warning: --environment-pictures: " << QuotedText(scene) << " has no object named \"" << kPreviewCamera
              << "\"; pictured from its own camera. Add one with a good view of the place\n";
  }
  renderer.RenderFrame({kPictureWidth, kPictureHeight}, engine.GetClock().Time());
  std::vector<std::uint8_t> pixels;
  renderer.ReadPixels(pixels);
  if (!WritePng(file, kPictureWidth, kPictureHeight, pixels)) {
    std::cerr << "error: --environment-pictures: cannot write " << PrintableText(file.string()) << "\n";
    return false;
  }
  return true;
}

// A throw-away data folder: the pictures' runs leave no save, log or kept mesh of the player's.
struct ScratchFolder {
  std::filesystem::path path;
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

int RenderEnvironmentPictures(const LaunchOptions& options) {
  const std::filesystem::path folder(options.environmentPicturesDir);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    std::cerr << "--environment-pictures: cannot make the folder " << PrintableText(folder.string()) << "\n";
    return 2;
  }
  ScratchFolder scratch;
  EngineConfig config;
  config.installedRoot = options.contentRoot;
  config.contentDir = options.contentDir;
  if (options.dataDir.empty()) {
    scratch.path = std::filesystem::temp_directory_path() / ("ravelmoor-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch.path, error);
    config.dataDir = scratch.path;
  } else {
    config.dataDir = options.dataDir;
  }
  config.seed = options.seed;
  Engine engine(config);
  engine.GetLog().SetStderrLevel(options.verbose ? LogLevel::Info : LogLevel::Error);
  RegisterGameTypes(engine);
  ContentStore& content = engine.GetContent();
  if (!content.LoadProject()) return 1;
  const auto* catalogue = dynamic_cast<const EnviornmentData*>(content.TryGetAsset(kCatalogue));
  if (!catalogue) {
    std::cerr << "error: --environment-pictures: no environment catalogue " << kCatalogue << " in "
              << content.DisplayPath(content.ContentDir() / "data") << "\n";
    return 1;
  }

  Window window;
  std::string problem;
  Renderer renderer(engine.GetRender());
  if (!window.Open("Ravelmoor pictures", kPictureWidth, kPictureHeight, false, WindowMode::Offscreen, problem,
                   options.gles ? GlFlavour::Es : GlFlavour::Desktop) ||
      !renderer.Initialise(problem)) {
    std::cerr << "error: --environment-pictures: cannot render here: " << problem << "\n";
    return 1;
  }
  engine.GetInput().SetScreenSize(kPictureWidth, kPictureHeight);
  bool allMade = true;
  for (const Environments& place : catalogue->enviornments) {
    if (!content.HasScene(place.sceneToLoad)) {
      std::cerr << "warning: --environment-pictures: no scene " << QuotedText(place.sceneToLoad) << " for "
                << QuotedText(place.enviornmentName) << " yet; no picture of it\n";
      continue;
    }
    const std::filesystem::path file = folder / (place.sceneToLoad + ".png");
    if (Picture(engine, renderer, place.sceneToLoad, file)) {
      std::cout << "pictured " << place.sceneToLoad << " in " << file.string() << "\n";
    } else {
      allMade = false;
    }
  }
  engine.Quit();
  return allMade ? 0 : 1;
}

}  // namespace ravelmoor
