#pragma once

#include <array>
#include <vector>

#include "platform/maths/Color.h"
#include "platform/ui/UiRect.h"

namespace ravelmoor {

class GameObject;
class Sprite;

// One corner of a quad: a screen position in pixels (bottom-left origin) and its place in the
// glyph atlas.
struct UiVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
};

// One textured, coloured quad of the user interface; the atlas's alpha times the colour's, or for
// a picture its texels times the colour. Corners go counter-clockwise from the bottom-left; a
// triangle repeats its last corner.
struct UiQuad {
  enum class Kind { Solid, Glyph, Picture };
  std::array<UiVertex, 4> corners;
  Color color;
  Kind kind = Kind::Solid;
  const Sprite* picture = nullptr;     // Picture quads: u and v run over the picture, v = 0 at its bottom row
  const GameObject* source = nullptr;  // the object whose graphic made it

  UiRect Bounds() const;
};

// The user interface of one frame as quads in drawing order, built without a GL context so that
// tests and headless runs can look at it. Cleared and refilled every frame; its storage is kept.
class UiDrawList {
 public:
  void Clear() { quads_.clear(); }
  void Add(const UiQuad& quad) { quads_.push_back(quad); }
  // An axis-aligned quad with one atlas rectangle.
  void AddRect(const UiRect& rect, float u0, float v0, float u1, float v1, Color color, UiQuad::Kind kind,
               const GameObject* source);
  const std::vector<UiQuad>& Quads() const { return quads_; }
  UiQuad& Last() { return quads_.back(); }

 private:
  std::vector<UiQuad> quads_;
};

}  // namespace ravelmoor
