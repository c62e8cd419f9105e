#pragma once

#include <optional>

#include "platform/content/DataAsset.h"
#include "platform/render/RenderSettings.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The graphics settings the player chooses; the settings screen applies them.
struct GFX : DataAsset {
  int shadows = 1;     // 1 on, 0 off
  int resolution = 2;  // 2 full, 1 half, 0 low

  // The frame of a resolution code, in full screen; none for a code that is no choice.
  static std::optional<ScreenResolution> Frame(int code);
  // The stored resolution's frame, applied from launch so that no screen changes the picture's
  // shape; a code that is no choice applies nothing.
  void ApplyResolution(RenderSettings& settings) const;
  // The stored shadow choice, applied from launch as the resolution is; a code that is no choice
  // applies nothing.
  void ApplyShadows(RenderSettings& settings) const;

  static void Describe(TypeBuilder<GFX>& type);
};

}  // namespace ravelmoor
