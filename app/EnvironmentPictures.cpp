/*
 * Starts an engine of its own, draws the environment catalogue's places offscreen and then the
 * house adverts, and returns an exit status. The output folder, the engine, the project, the
 * catalogue and the renderer are set up in turn, and a failure reported by one of these steps
 * returns at once. From then on, a picture that cannot be made turns the status to 1 while the
 * remaining ones are still tried. One ScenePicture serves both the places and the adverts.
 */
#include "app/EnvironmentPictures.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/AdvertPictures.h"
#include "app/GameTypes.h"
#include "app/ScenePicture.h"
#include "garage/EnviornmentData.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/QuotedText.h"
#include "platform/content/ContentStore.h"
#include "platform/host/Window.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace ravelmoor {
namespace {

constexpr const char* kCatalogue = "EnvironmentCatalogue";
constexpr const char* kStep = "--environment-pictures";
// The environment screen shows the picture across its whole view, scaled.
constexpr int kPictureWidth = 1230;
constexpr int kPictureHeight = 555;

// A throw-away data folder: the pictures' runs leave no save, log or kept mesh of the player's.
struct ScratchFolder {
  // Stays empty when --data-dir names a folder, and the destructor then removes nothing.
  std::filesystem::path path;
  ~ScratchFolder() {
    // With an error_code, a file that cannot be removed does not throw out of the destructor,
    // which would end the program.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

int RenderEnvironmentPictures(const LaunchOptions& options) {
  const std::filesystem::path folder(options.environmentPicturesDir);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories gives no error for a folder that already exists, so the output of an
  // earlier run can be written over.
  if (error || !std::filesystem::is_directory(folder)) {
    std::cerr << "--environment-pictures: cannot make the folder " << PrintableText(folder.string()) << "\n";
    return 2;
  }
  // Declared before the engine and therefore destroyed after it: the folder is removed once the
  // engine that uses it is gone.
  ScratchFolder scratch;
  EngineConfig config;
  config.installedRoot = options.contentRoot;
  config.contentDir = options.contentDir;
  if (options.dataDir.empty()) {
    // The process id keeps two runs at the same time from sharing, and removing, one folder.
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
  // dynamic_cast gives null for a null pointer and for an asset of another type, so the one test
  // below covers both.
  const auto* catalogue = dynamic_cast<const EnviornmentData*>(content.TryGetAsset(kCatalogue));
  if (!catalogue) {
    std::cerr << "error: --environment-pictures: no environment catalogue " << kCatalogue << " in "
              << content.DisplayPath(content.ContentDir() / "data") << "\n";
    return 1;
  }

  Window window;
  std::string problem;
  Renderer renderer(engine.GetRender());
  // Initialise runs only once the window has opened, and whichever of the two fails leaves its
  // reason in the same string.
  if (!window.Open("Ravelmoor pictures", kPictureWidth, kPictureHeight, false, WindowMode::Offscreen, problem,
                   options.gles ? GlFlavour::Es : GlFlavour::Desktop) ||
      !renderer.Initialise(problem)) {
    std::cerr << "error: --environment-pictures: cannot render here: " << problem << "\n";
    return 1;
  }
  engine.GetInput().SetScreenSize(kPictureWidth, kPictureHeight);
  ScenePicture picture(engine, renderer, kStep);
  bool allMade = true;
  for (const Environments& place : catalogue->enviornments) {
    if (!content.HasScene(place.sceneToLoad)) {
      std::cerr << "warning: --environment-pictures: no scene " << QuotedText(place.sceneToLoad) << " for "
                << QuotedText(place.enviornmentName) << " yet; no picture of it\n";
      // allMade is left alone: a place whose scene is missing does not fail the run, unlike a
      // scene that exists but does not settle.
      continue;
    }
    const std::filesystem::path file = folder / (place.sceneToLoad + ".png");
    if (!picture.Settle(place.sceneToLoad)) {
      allMade = false;
      continue;
    }
    picture.UseCamera(place.sceneToLoad, ScenePicture::kPreviewCamera, ScenePicture::kPreviewFieldOfView);
    if (picture.Write({kPictureWidth, kPictureHeight}, file)) {
      std::cout << "pictured " << place.sceneToLoad << " in " << file.string() << "\n";
    } else {
      allMade = false;
    }
  }
  // Comes after the places because it sets the input's screen to the adverts' picture size and
  // does not set it back. It runs even when a place has failed.
  if (!RenderAdvertPictures(engine, picture, folder)) allMade = false;
  engine.Quit();
  return allMade ? 0 : 1;
}

}  // namespace ravelmoor
