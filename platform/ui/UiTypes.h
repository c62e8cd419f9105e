#pragma once

namespace ravelmoor {

class TypeRegistry;

// Makes the user-interface components nameable in content: "Canvas", "RectTransform", "Text",
// "Image", "Button" (with its "ButtonBinding" records), "TouchButton" and the "Theme"
// data asset.
void RegisterUiTypes(TypeRegistry& types);

}  // namespace ravelmoor
