/*
 * Loads a scene, runs it for a moment, chooses the camera that draws, and writes the rendered
 * frame to a file. Settle comes first, because UseCamera searches the active objects of the loaded
 * world and Write draws that world as it stands.
 */
#include "app/ScenePicture.h"

#include <cstdint>
#include <iostream>
#include <vector>

#include "platform/Engine.h"
#include "platform/QuotedText.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Renderer.h"
#include "platform/time/GameClock.h"

namespace ravelmoor {
namespace {

// Long enough for vehicles to settle on their springs, short of the first police spawn (3 s).
constexpr double kSettleSeconds = 1;

}  // namespace

bool ScenePicture::Settle(const std::string& scene) {
  if (!engine_.GetWorld().LoadSceneNow(scene)) {
    std::cerr << "error: " << step_ << ": " << QuotedText(scene) << " cannot be loaded (see the log)\n";
    return false;
  }
  const double frame = 1.0 / engine_.GetClock().TargetFrameRate();
  // The step is passed in rather than measured: at a target of 60 the loop runs about 60 frames of
  // 1/60 s. The target rate has to be above zero for the step to be finite.
  for (double shown = 0; shown < kSettleSeconds; shown += frame) engine_.RunFrame(frame);
  return true;
}

void ScenePicture::UseCamera(const std::string& scene, const char* cameraName, float fieldOfView) {
  GameObject* preview = engine_.GetWorld().FindActiveByName(cameraName);
  if (!preview) {
    std::cerr << "warning: " << step_ << ": " << QuotedText(scene) << " has no object named \"" << cameraName
              << "\"; pictured from its own camera. Add one with a good view\n";
    return;
  }
  Camera* camera = preview->GetComponent<Camera>();
  if (!camera) {
    // Only a camera made here takes the given field of view and far plane; an existing one keeps
    // its own.
    camera = &preview->AddComponent<Camera>();
    camera->fieldOfView = fieldOfView;
    camera->farClipPlane = 1500;
  }
  // 1 << 20 is 1048576, which puts this camera ahead of those with a smaller depth.
  camera->depth = 1 << 20;
  camera->SetEnabled(false);  // enabled last, so it wins among equals too
  camera->SetEnabled(true);
}

bool ScenePicture::Write(Viewport size, const std::filesystem::path& file) {
  renderer_.RenderFrame(size, engine_.GetClock().Time());
  std::vector<std::uint8_t> pixels;
  renderer_.ReadPixels(pixels);
  if (!WritePng(file, size.width, size.height, pixels)) {
    std::cerr << "error: " << step_ << ": cannot write " << PrintableText(file.string()) << "\n";
    return false;
  }
  return true;
}

}  // namespace ravelmoor
