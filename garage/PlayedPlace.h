#pragma once

#include <optional>
#include <string_view>

namespace ravelmoor {

class ContentStore;
struct EnviornmentData;
struct Environments;

// Which place of the catalogue a run plays, so that the scene loaded and every label naming the
// place agree however the run was reached: PLAY, START, a retry, a replay or a relaunch.
class PlayedPlace {
 public:
  // The entry PLAY starts: the last selected one whose scene the content has; none plays the
  // town's "GameScene".
  static std::optional<int> Chosen(const EnviornmentData& catalogue, const ContentStore& content);
  // The entry whose run scene is `scene`: the one at `selectedEnv` if it is that scene's, else the
  // last selected one that is, else the first; null for a scene that no place names.
  static const Environments* OfScene(const EnviornmentData& catalogue, std::string_view scene, int selectedEnv);
};

}  // namespace ravelmoor
