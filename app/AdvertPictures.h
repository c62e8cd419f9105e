#pragma once

#include <filesystem>

namespace ravelmoor {

class Engine;
class ScenePicture;

// The house adverts' pictures, made from the game as the places' are: for every house advert,
// its catalogue vehicle alone on the garage stand in its factory paint, or its run scene from the
// preview camera, drawn without the interface into DIR/PICTURE.png. False, with an error naming
// the advert, when any could not be made (a vehicle or scene the content does not have).
bool RenderAdvertPictures(Engine& engine, ScenePicture& picture, const std::filesystem::path& folder);

}  // namespace ravelmoor
