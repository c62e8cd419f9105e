#pragma once

#include <string>

namespace ravelmoor {

template <class T>
class TypeBuilder;

// One playable map of the catalogue, with its own run scene.
struct Environments {
  std::string enviornmentName;
  int id = 0;     // equal to the entry's list position
  int price = 0;  // cash
  bool purchased = false;
  bool selected = false;
  std::string sceneToLoad;
  std::string headline;  // the news line the run's HUD shows

  static void Describe(TypeBuilder<Environments>& type);
};

}  // namespace ravelmoor
