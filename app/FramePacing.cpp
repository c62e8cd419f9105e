/*
 * Decides how fast a game in a window is paced and whether a frame is worth drawing. Rate works
 * from the game's target, the player's limit and the state of the run, and keeps nothing.
 * PictureChanged reduces the interface and the camera to hashes and compares them, with game time
 * and frame size, against the values kept from its previous call. It replaces those values on each
 * call, whether or not the caller goes on to draw.
 */
#include "app/FramePacing.h"

#include <algorithm>
#include <cstring>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/time/GameClock.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

namespace {

// Takes the value's bytes as they lie in memory, so it is meant for single fields: the padding
// inside a struct could differ between equal values and change the hash.
template <class Value>
void Mix(std::uint64_t& hash, const Value& value) {
  unsigned char bytes[sizeof(Value)];
  std::memcpy(bytes, &value, sizeof value);
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
}

// FNV-1a over what each quad shows, field by field (a quad's padding holds nothing).
std::uint64_t HashOf(const UiDrawList& list) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const UiQuad& quad : list.Quads()) {
    for (const UiVertex& corner : quad.corners) {
      Mix(hash, corner.x);
      Mix(hash, corner.y);
      Mix(hash, corner.u);
      Mix(hash, corner.v);
    }
    Mix(hash, quad.color.r);
    Mix(hash, quad.color.g);
    Mix(hash, quad.color.b);
    Mix(hash, quad.color.a);
    Mix(hash, quad.kind);
  }
  return hash;
}

// Where the scene is seen from: a camera can move while game time stands (a replay's orbit view).
std::uint64_t HashOf(const Camera* camera) {
  std::uint64_t hash = 14695981039346656037ull;
  // No camera hashes to the starting value, so two frames in a row without one count as the same
  // view.
  if (!camera) return hash;
  for (const float value : camera->ViewMatrix().m) Mix(hash, value);
  Mix(hash, camera->fieldOfView);
  Mix(hash, camera->orthographicSize);
  return hash;
}

}  // namespace

int FramePacing::Rate(Engine& engine) {
  const int game = engine.GetClock().TargetFrameRate();
  // The lower of the two rates wins. With a target of 60 and a limit of 60, a run in play gets 60
  // and a menu 30; with a limit of 30, both get 30.
  const int chosen = std::min(game, engine.GetRender().Settings().FrameRateLimit());
  const GameManager* state = GameManager::instance.Get();
  const bool runInPlay = LevelManager::Instance.Get() && state && !state->paused && !state->dead;
  return runInPlay ? chosen : std::min(chosen, kStillScreenRate);
}

bool FramePacing::PictureChanged(Engine& engine, Viewport frame, bool windowAsks) {
  const double gameTime = engine.GetClock().Time();
  const std::uint64_t interface = HashOf(engine.GetUi().BuildDrawList(frame.width, frame.height));
  const std::uint64_t view = HashOf(engine.GetRender().RenderingCamera());
  // Compared before the fields below are overwritten. drawn_ makes the first call true whatever
  // the initial zeros hold. Comparing the times exactly is enough, as a clock that stands still
  // returns the same number.
  const bool changed = !drawn_ || windowAsks || gameTime != shownGameTime_ || interface != shownInterface_ ||
                       view != shownView_ || frame.width != shownFrame_.width || frame.height != shownFrame_.height;
  drawn_ = true;
  shownGameTime_ = gameTime;
  shownInterface_ = interface;
  shownView_ = view;
  shownFrame_ = frame;
  return changed;
}

}  // namespace ravelmoor
