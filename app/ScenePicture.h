#pragma once

#include <filesystem>
#include <string>

#include "platform/render/OverlayPass.h"

namespace ravelmoor {

class Engine;
class Renderer;

// One picture of a scene for the build's pictures: the scene started and left to settle, drawn
// offscreen without the interface, and written as a PNG. Errors go to stderr under `step`, the
// command-line option that asked for the picture.
class ScenePicture {
 public:
  // The run scenes' object that frames the whole place.
  static constexpr const char* kPreviewCamera = "PreviewCamera";
  static constexpr float kPreviewFieldOfView = 50;

  ScenePicture(Engine& engine, Renderer& renderer, const char* step)
      : engine_(engine), renderer_(renderer), step_(step) {}

  // Loads `scene` and runs it for a second; false, with an error, when it cannot be loaded.
  bool Settle(const std::string& scene);
  // The scene's object `cameraName` renders from now on, through its camera or a new one of
  // `fieldOfView` degrees; with a warning, the scene's own camera where there is no such object.
  void UseCamera(const std::string& scene, const char* cameraName, float fieldOfView);
  // Draws the settled scene at `size` into `file`; false, with an error, when it cannot be written.
  bool Write(Viewport size, const std::filesystem::path& file);

 private:
  Engine& engine_;
  Renderer& renderer_;
  const char* step_;
};

}  // namespace ravelmoor
