#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/maths/Color.h"
#include "standins/LocalAdvertising.h"

namespace ravelmoor {

// One of our own adverts: its texts, and what its picture shows. The build renders the picture
// with the game into the installed pictures as `picture`.png: the catalogue vehicle named
// `vehicle` on the garage stand in its factory paint, or the run scene `scene` from its preview
// camera.
struct HouseAdvert {
  std::string_view headline;
  std::string_view tagline;
  std::optional<Color> accent;  // none: the theme's accent
  std::string_view picture;
  std::string_view vehicle;  // a carName of the vehicle catalogue, or empty
  std::string_view scene;    // a run scene, when `vehicle` is empty

  // Pixels of the rendered picture: the shape of the advert panel's picture side at the
  // reference resolution (0.6 of 1640 by 740).
  static constexpr int kPictureWidth = 984;
  static constexpr int kPictureHeight = 740;
};

// Our own vehicles and places, one per house advert the stand-in serves.
inline constexpr std::array<HouseAdvert, LocalAdvertising::kHouseAdverts> kHouseAdverts{{
    {"HEATH CRUISER", "Long roads, longer chases.\nIn the garage now.", std::nullopt, "HouseAdvertHeathCruiser",
     "Heath Cruiser", ""},
    {"SALTMARSH DOCKS", "Cranes, containers\nand nowhere to hide.", Color{0.227f, 0.58f, 0.62f, 1},
     "HouseAdvertSaltmarshDocks", "", "SaltmarshDocks"},
    {"HIGH FELL PASS", "Hairpins above the clouds.\nThe police hate it.", Color{0.42f, 0.8f, 0.45f, 1},
     "HouseAdvertHighFellPass", "", "HighFellPass"},
    {"PEAT HAULER", "Heavy, slow to stop,\nimpossible to ignore.", Color{0.902f, 0.224f, 0.275f, 1},
     "HouseAdvertPeatHauler", "Peat Hauler", ""},
}};

}  // namespace ravelmoor
