/*
 * Searches the place catalogue in list order to settle which entry a run plays. Neither search
 * stops at a match, so a later selected entry replaces an earlier one. OfScene returns a pointer
 * into the catalogue's own list, valid only while that list is not resized.
 */
#include "garage/PlayedPlace.h"

#include "garage/EnviornmentData.h"
#include "platform/content/ContentStore.h"

namespace ravelmoor {

std::optional<int> PlayedPlace::Chosen(const EnviornmentData& catalogue, const ContentStore& content) {
  std::optional<int> chosen;
  const std::vector<Environments>& places = catalogue.enviornments;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i].selected && content.HasScene(places[i].sceneToLoad)) chosen = static_cast<int>(i);
  }
  return chosen;
}

const Environments* PlayedPlace::OfScene(const EnviornmentData& catalogue, std::string_view scene, int selectedEnv) {
  const std::vector<Environments>& places = catalogue.enviornments;
  // Several places may share a scene, so the index decides between them.
  if (selectedEnv >= 0 && static_cast<std::size_t>(selectedEnv) < places.size() &&
      places[static_cast<std::size_t>(selectedEnv)].sceneToLoad == scene) {
    return &places[static_cast<std::size_t>(selectedEnv)];
  }
  const Environments* first = nullptr;
  const Environments* selected = nullptr;
  for (const Environments& place : places) {
    if (place.sceneToLoad != scene) continue;
    if (!first) first = &place;
    if (place.selected) selected = &place;
  }
  return selected ? selected : first;
}

}  // namespace ravelmoor
