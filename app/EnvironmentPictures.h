#pragma once

#include "app/CommandLine.h"

namespace ravelmoor {

// The environment screen's background pictures, made from the places themselves: for every
// entry of the environment catalogue whose run scene exists, the scene is started, left to
// settle for a second and drawn offscreen from its "PreviewCamera" (a perspective camera at that
// object's pose; the scene's own camera where it has none), without the interface, into
// DIR/SCENE.png. A catalogue scene that does not exist yet is named in a warning and skipped.
// Exit status 0 when every existing scene was pictured, 1 when any could not be (no GL here,
// unloadable content), 2 for a folder that cannot be written.
int RenderEnvironmentPictures(const LaunchOptions& options);

}  // namespace ravelmoor
