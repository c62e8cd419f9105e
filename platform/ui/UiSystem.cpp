/*
 * Lays out the running canvases and uses the result for pointer input, keyboard focus and drawing.
 * Layout flattens each canvas's object tree into elements_, parents before children and lower
 * canvases first, so drawing walks the list forward and hit tests walk it backward. The input
 * methods lay out anew before they search it, because the layout made for drawing shifts pressed
 * buttons. Pointers into elements_, such as those in pointerCatchers_, last only until the next
 * Layout. UiPass asks for the finished quads through BuildDrawList.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/host/InstalledFolder.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/UiPass.h"

namespace ravelmoor {

namespace {

// A busy screen has a few hundred elements; room for them keeps layout free of allocations.
constexpr std::size_t kExpectedElements = 512;

// Channel by channel, alpha included, so opaque white leaves the other colour as it is.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The focus ring: white, so that it shows on amber and slate buttons alike, just outside the button.
constexpr Color kFocusColor{0.96f, 0.96f, 0.96f, 1};
constexpr float kFocusGap = 3;           // canvas units between the button and the ring
constexpr float kFocusWidth = 5;         // canvas units
constexpr float kCurrentFrameWidth = 6;  // canvas units, inside the button's edge

// An object whose Button component is disabled is treated as having none.
Button* EnabledButton(GameObject& object) {
  Button* button = object.GetComponent<Button>();
  return button && button->IsEnabled() ? button : nullptr;
}

// A point on the border of the unit square [-1, 1]^2 in the direction `turns` of a full turn
// clockwise from straight up. Mapped onto a rectangle it gives the radial fill's outline.
void SquareBorderPoint(float turns, float& x, float& y) {
  // Dividing by the larger component pushes the point on the unit circle out to the square: an
  // eighth of a turn gives (0.707, 0.707) / 0.707 = (1, 1), the top right corner. The divisor
  // cannot be zero, since sine and cosine never vanish together.
  const float angle = turns * 2 * std::numbers::pi_v<float>;
  const float dx = std::sin(angle), dy = std::cos(angle);
  const float reach = std::max(std::abs(dx), std::abs(dy));
  x = dx / reach;
  y = dy / reach;
}

// The picture drawn over all of `rect` with its shape kept: the overhang of the longer side is
// cut evenly from both ends.
void AppendPicture(const UiRect& rect, const Sprite& picture, Color color, const GameObject& source,
                   UiDrawList& drawList) {
  // Needs a rectangle with positive width and height, which the caller checks. A 200 by 100
  // picture on a square has shapes 2 and 1, so uCut is 0.5 * (1 - 1 / 2) = 0.25 and the middle
  // half of its width shows.
  const float pictureShape = static_cast<float>(picture.PictureWidth()) / static_cast<float>(picture.PictureHeight());
  const float rectShape = rect.width / rect.height;
  float uCut = 0, vCut = 0;
  if (rectShape < pictureShape) {
    uCut = 0.5f * (1 - rectShape / pictureShape);
  } else {
    vCut = 0.5f * (1 - pictureShape / rectShape);
  }
  // The picture's first row is its bottom, so v runs up the screen, unlike the atlas's.
  drawList.AddRect(rect, uCut, 1 - vCut, 1 - uCut, vCut, color, UiQuad::Kind::Picture, &source);
  // AddRect takes no picture, so it is set on the quad just added. UiPass chooses the texture by
  // this pointer, not by the quad's kind.
  UiQuad& quad = drawList.Last();
  quad.picture = &picture;
}

}  // namespace

UiSystem::UiSystem(Log& log, const GameClock& clock, const Input& input)
    : log_(log),
      input_(input),
      tweens_(clock),
      touch_(input, log),
      fontFile_(InstalledFont({})),
      pass_(std::make_unique<UiPass>(*this)) {
  elements_.reserve(kExpectedElements);
  laidOutRects_.reserve(kExpectedElements);
  focusTargets_.reserve(kExpectedElements / 8);
  pointerCatchers_.reserve(kExpectedElements);
}

// Defined here, where UiPass is a complete type, as the unique_ptr needs to delete it.
UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  layoutStale_ = true;
  // Keeps the list sorted by sortingOrder, with equals in order of arrival: a canvas of order 10
  // added to 0, 10 and 20 goes just before 20, and so above the earlier 10. The order is read at
  // insertion; removing and adding a canvas places it anew.
  const auto after = std::upper_bound(canvases_.begin(), canvases_.end(), canvas.sortingOrder,
                                      [](int order, const Canvas* other) { return order < other->sortingOrder; });
  canvases_.insert(after, &canvas);
}

float UiSystem::CanvasScale(int screenWidth, int screenHeight) const {
  // With several canvases, the one with the lowest sortingOrder answers.
  return canvases_.empty() ? 1.0f : canvases_.front()->ScaleFactor(screenWidth, screenHeight);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  // The last layout still points at this canvas's objects, so it must not be read back before a
  // new one is made.
  layoutStale_ = true;
}

void UiSystem::Layout() { Layout(input_.ScreenWidth(), input_.ScreenHeight()); }

void UiSystem::Layout(int screenWidth, int screenHeight) {
  elements_.clear();
  laidOutRects_.clear();
  laidOutCanvasScales_.clear();
  for (Canvas* canvas : canvases_) {
    const float scale = canvas->ScaleFactor(screenWidth, screenHeight);
    laidOutCanvasScales_.push_back(scale);
    // The tree is laid out in canvas units and the mapping turns them into pixels: at scale 1.5 a
    // 1920 by 1080 screen is a root of 1280 by 720 units.
    const UiRect root{0, 0, static_cast<float>(screenWidth) / scale, static_cast<float>(screenHeight) / scale};
    LayoutTree(canvas->Object(), root, Mapping{0, 0, scale, scale}, true, 1, 0);
  }
  laidOutWidth_ = screenWidth;
  laidOutHeight_ = screenHeight;
  layoutStale_ = false;
}

UiSystem::RectInputs UiSystem::RectInputs::Of(const RectTransform& rect) {
  const GameObject& object = rect.Object();
  // The snapshot holds what LayoutTree reads from this rectangle. A new property that affects
  // placement belongs here too, or a change to it would not trigger a layout.
  const Vector3 scale = object.GetTransform().LocalScale();
  return {&rect,
          object.Parent(),
          {rect.anchorMin.x, rect.anchorMin.y, rect.anchorMax.x, rect.anchorMax.y, rect.pivot.x, rect.pivot.y,
           rect.anchoredPosition.x, rect.anchoredPosition.y, rect.sizeDelta.x, rect.sizeDelta.y, scale.x, scale.y}};
}

bool UiSystem::RectInputs::operator==(const RectInputs& other) const {
  return rect == other.rect && parent == other.parent && std::equal(std::begin(values), std::end(values), other.values);
}

// Every rectangle of the last layout is still running (one that stops or goes away marks the
// layout stale), so reading it back is safe; objects without one place nothing of their own.
bool UiSystem::LayoutChanged(int screenWidth, int screenHeight) const {
  // The stale test has to come first: it keeps the loops below from following pointers to
  // rectangles that are gone, and from indexing scales that no longer match the canvas list.
  if (layoutStale_ || screenWidth != laidOutWidth_ || screenHeight != laidOutHeight_) return true;
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    if (canvases_[i]->ScaleFactor(screenWidth, screenHeight) != laidOutCanvasScales_[i]) return true;
  }
  for (const RectInputs& inputs : laidOutRects_) {
    if (!(RectInputs::Of(*inputs.rect) == inputs)) return true;
  }
  return false;
}

void UiSystem::LayoutTree(GameObject& object, const UiRect& parentRect, const Mapping& parentMapping, bool isCanvasRoot,
                          float inheritedAlpha, float pressShift) {
  // An object without a RectTransform takes over its parent's rectangle. So does a canvas root,
  // which fills the screen whatever its own anchors say.
  RectTransform* rectTransform = object.GetComponent<RectTransform>();
  UiRect rect = parentRect;
  Mapping mapping = parentMapping;
  if (!isCanvasRoot && rectTransform) {
    rect = rectTransform->LocalRectIn(parentRect);
    // Scaling by k about the pivot q: p -> q + k (p - q), folded into the mapping.
    const Vector3 scale = object.GetTransform().LocalScale();
    // With the pivot at 100, a scale of 2 and a parent mapping of offset 0 and scale 1, the offset
    // becomes 100 * (1 - 2) = -100. Unit 100 still maps to pixel -100 + 2 * 100 = 100, while unit
    // 110 moves to 120.
    const float pivotX = rect.x + rect.width * rectTransform->pivot.x;
    const float pivotY = rect.y + rect.height * rectTransform->pivot.y;
    mapping.offsetX += parentMapping.scaleX * pivotX * (1 - scale.x);
    mapping.offsetY += parentMapping.scaleY * pivotY * (1 - scale.y);
    mapping.scaleX *= scale.x;
    mapping.scaleY *= scale.y;
  }
  // Zero alpha passes down to the children, so the whole subtree goes undrawn. It keeps its place
  // in the layout and still catches the pointer.
  for (const Ref<GameObject>& hidden : undrawn_) {
    if (hidden.Get() == &object) inheritedAlpha = 0;
  }
  Button* button = EnabledButton(object);
  // Only the picture moves down: taps still meet the button where it stands.
  if (drawingLayout_ && button && ShownPressed(*button)) pressShift += parentMapping.scaleY * button->pressedOffset;
  // The unshifted rectangle goes to the RectTransform; the press shift is applied only to the
  // element below. An offset of 4 units at a parent scale of 1.5 lowers the element and its
  // children by 6 pixels.
  const UiRect screen{mapping.offsetX + mapping.scaleX * rect.x, mapping.offsetY + mapping.scaleY * rect.y,
                      mapping.scaleX * rect.width, mapping.scaleY * rect.height};
  if (rectTransform) {
    rectTransform->SetLaidOut(screen, mapping.scaleY);
    laidOutRects_.push_back(RectInputs::Of(*rectTransform));
  }
  elements_.push_back({&object,
                       {screen.x, screen.y - pressShift, screen.width, screen.height},
                       mapping.scaleY,
                       inheritedAlpha,
                       button});

  // A button that cannot be used dims its children by its disabled alpha, unless it is shown as
  // current. Its own graphics get their tint in AppendGraphics, so the element above keeps the
  // alpha it inherited.
  const float childAlpha = button && !button->interactable && !button->ShownCurrent()
                               ? inheritedAlpha * button->disabledTint.a
                               : inheritedAlpha;
  for (GameObject* child : object.Children()) {
    // A canvas inside this one is laid out and drawn as its own root.
    if (!child->IsActiveSelf() || child->GetComponent<Canvas>()) continue;
    LayoutTree(*child, rect, mapping, false, childAlpha, pressShift);
  }
}

bool UiSystem::CatchesPointer(const GameObject& object) {
  // A button that is not interactable still counts, so it blocks what lies behind it instead of
  // letting a tap through.
  for (const auto& component : object.Components()) {
    if (!component->IsEnabled()) continue;
    if (dynamic_cast<const Button*>(component.get()) || dynamic_cast<const TouchButton*>(component.get())) return true;
    if (const auto* graphic = dynamic_cast<const Graphic*>(component.get()); graphic && graphic->raycastTarget) {
      return true;
    }
  }
  return false;
}

// The button that a tap on this element belongs to: its own, or that of the nearest ancestor
// (a label on a button is part of the button).
Button* UiSystem::ButtonOf(const GameObject& object) {
  // The button is looked for before the canvas check, so one on the canvas object itself is found.
  // Stopping at the canvas keeps a nested canvas from passing its taps to a button outside it.
  for (const GameObject* current = &object; current; current = current->Parent()) {
    if (Button* button = current->GetComponent<Button>(); button && button->IsEnabled()) return button;
    if (current->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

const UiSystem::Element* UiSystem::TopmostTarget(float x, float y) const {
  // Backward, because later elements are drawn over earlier ones.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if (it->screen.Contains(x, y) && CatchesPointer(*it->object)) return &*it;
  }
  return nullptr;
}

bool UiSystem::IsPointerOverUi(float x, float y) {
  // The last layout may be out of date, or be the drawing one with its shifted buttons.
  Layout();
  return TopmostTarget(x, y) != nullptr;
}

bool UiSystem::HandlePointer(PointerPhase phase, float x, float y) {
  Layout();
  const Element* hit = TopmostTarget(x, y);
  Button* under = hit ? ButtonOf(*hit->object) : nullptr;
  switch (phase) {
    case PointerPhase::Down:
      // Whoever points no longer needs the keyboard's focus ring.
      focused_.Reset();
      // Pressing empty space or an unusable button also clears an older press. The result is still
      // true when any catching element was hit, so a plain panel takes the press.
      pressed_.Reset(under && under->interactable ? under : nullptr);
      return hit != nullptr;
    case PointerPhase::Move:
      // A drag that began on a button stays with the interface after it leaves the button.
      return hit != nullptr || pressed_.IsSet();
    case PointerPhase::Up: {
      Button* pressed = pressed_.Get();
      // Forgotten before Click, whose handler may open or close screens. The click needs the
      // release over the same button, still interactable; sliding off before letting go cancels
      // it.
      pressed_.Reset();
      if (pressed && pressed == under && pressed->interactable) pressed->Click();
      return hit != nullptr || pressed != nullptr;
    }
  }
  return false;
}

void UiSystem::PollPointer() {
  // Cleared first, because the handlers below run only when there is a press or release to report.
  pressTaken_ = releaseTaken_ = false;
  bool moveTaken = false;
  pointerEdges_.Take(input_).Visit([this](Vector3 at) { pressTaken_ = HandlePointer(PointerPhase::Down, at.x, at.y); },
                                   [this](Vector3 at) { releaseTaken_ = HandlePointer(PointerPhase::Up, at.x, at.y); });
  if (input_.IsPointerHeld()) {
    const Vector3 position = input_.PointerPosition();
    moveTaken = HandlePointer(PointerPhase::Move, position.x, position.y);
  }
  pointerTaken_ = pressTaken_ || releaseTaken_ || moveTaken;
}

void UiSystem::ForgetInputChanges() {
  // The changes are taken and dropped, so later polls do not act on them. The focus and any press
  // under way are left alone.
  pointerEdges_.Take(input_);
  navigator_.Take(input_, touch_);
}

Button* UiSystem::Focused() const { return focused_.Get(); }

void UiSystem::FindPointerCatchers() {
  // Narrows the elements to those that can cover a button, so that Reachable need not inspect
  // components for each button it tests. Run it after every Layout and before Reachable, as the
  // entries point into elements_.
  pointerCatchers_.clear();
  for (const Element& element : elements_) {
    if (CatchesPointer(*element.object)) pointerCatchers_.push_back(&element);
  }
}

bool UiSystem::Reachable(const Button& button, const UiRect& screen) const {
  if (screen.width <= 0 || screen.height <= 0) return false;
  // A button counts as reachable when a tap at its centre would go to it. The first catcher found
  // from the top decides: the button's own label passes, since ButtonOf climbs to the button,
  // while a panel of another screen does not.
  const float x = screen.CenterX(), y = screen.CenterY();
  for (auto it = pointerCatchers_.rbegin(); it != pointerCatchers_.rend(); ++it) {
    if ((*it)->screen.Contains(x, y)) return ButtonOf(*(*it)->object) == &button;
  }
  return false;
}

void UiSystem::CollectFocusTargets() {
  focusTargets_.clear();
  for (const Element& element : elements_) {
    Button* button = element.button;
    // Reachable comes last because it is the test that searches a list.
    if (!button || !button->interactable || !button->focusable || !Reachable(*button, element.screen)) continue;
    focusTargets_.push_back({button, element.screen, button->defaultFocus});
  }
}

int UiSystem::FocusTargetIndex(const Button* button) const {
  for (std::size_t i = 0; i < focusTargets_.size(); ++i) {
    if (focusTargets_[i].button == button) return static_cast<int>(i);
  }
  // A null button also ends here, as the targets hold none; PollKeys relies on this when nothing
  // has the focus.
  return -1;
}

// A button made unusable where it stands hands the focus to its nearest neighbour; one that went
// away or was covered by another screen hands it to that screen's starting button.
void UiSystem::KeepFocusReachable() {
  Button* focused = focused_.Get();
  // Still among the targets means still usable, so the focus stays.
  if (!focused || FocusTargetIndex(focused) >= 0) return;
  int next = -1;
  for (const Element& element : elements_) {
    if (element.button != focused) continue;
    // Reachable but not a target means that it stopped being interactable or focusable, so its
    // place on screen is still a sensible start for the search.
    if (Reachable(*focused, element.screen)) {
      next = FocusNavigator::Closest(focusTargets_, element.screen.CenterX(), element.screen.CenterY());
    }
    break;
  }
  if (next < 0) next = FocusNavigator::Home(focusTargets_);
  // With no target left, the focus is cleared.
  focused_.Reset(next >= 0 ? focusTargets_[static_cast<std::size_t>(next)].button : nullptr);
}

void UiSystem::PressCancelShortcut() {
  // From the top down, so the uppermost usable shortcut wins; covered ones are passed over. The
  // method returns right after Click, which may lead to a new layout and so invalidate the
  // iterator.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    Button* button = it->button;
    if (button && button->cancelShortcut && button->interactable && Reachable(*button, it->screen)) {
      button->Click();
      return;
    }
  }
}

void UiSystem::PollKeys() {
  const FocusNavigator::Edges edges = navigator_.Take(input_, touch_);
  // Done before the early return, so that the pressed look ends on release even when no other key
  // changes.
  if (!FocusNavigator::ConfirmHeld(input_, touch_)) keyPressed_.Reset();
  // A set focus needs the work below even without a key, as its button may have been covered or
  // disabled.
  if (!edges.Any() && !focused_.IsSet()) return;
  Layout();
  FindPointerCatchers();
  // Reads the catchers just found, and its targets are what KeepFocusReachable searches, so these
  // calls cannot be reordered.
  CollectFocusTargets();
  KeepFocusReachable();
  // A click may open or close screens; the next key works on the layout of the next frame.
  if (edges.cancel) {
    PressCancelShortcut();
    return;
  }
  if (edges.moved) {
    // Without a focus, the first direction key only shows the ring on the starting button. With
    // one, a negative result from Nearest leaves it where it is.
    const int from = FocusTargetIndex(focused_.Get());
    const int to =
        from < 0 ? FocusNavigator::Home(focusTargets_) : FocusNavigator::Nearest(focusTargets_, from, edges.direction);
    if (to >= 0) focused_.Reset(focusTargets_[static_cast<std::size_t>(to)].button);
  }
  // After a move in the same frame, the newly focused button is the one clicked. Without any
  // focus, confirm only brings up the ring, and a second press clicks.
  if (edges.confirm) {
    if (Button* focused = focused_.Get()) {
      keyPressed_.Reset(focused);
      focused->Click();
    } else if (const int home = FocusNavigator::Home(focusTargets_); home >= 0) {
      focused_.Reset(focusTargets_[static_cast<std::size_t>(home)].button);
    }
  }
}

UiSystem::PressResult UiSystem::PressButton(std::string_view objectName) {
  Layout();
  FindPointerCatchers();
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    Button* button = it->button;
    // The topmost button of this name decides the result, even if another one further down could
    // be pressed.
    if (!button || it->object->Name() != objectName) continue;
    if (!button->interactable) return PressResult::NotInteractable;
    if (!Reachable(*button, it->screen)) return PressResult::Covered;
    // Copied out, because HandlePointer lays out again and leaves the iterator invalid.
    const float x = it->screen.CenterX(), y = it->screen.CenterY();
    // Takes the same path as a finger, so it also clears the keyboard focus and any press under
    // way.
    HandlePointer(PointerPhase::Down, x, y);
    HandlePointer(PointerPhase::Up, x, y);
    return PressResult::Pressed;
  }
  return PressResult::NoButton;
}

void UiSystem::SetClickHandler(const void* owner, ClickHandler handler) {
  // A new handler replaces the earlier one. The owner serves only as an identity to compare and is
  // not dereferenced.
  clickHandlerOwner_ = owner;
  clickHandler_ = std::move(handler);
}

void UiSystem::ClearClickHandler(const void* owner) {
  // If A sets a handler and B then replaces it, a late clear from A leaves B's in place.
  if (owner != clickHandlerOwner_) return;
  clickHandlerOwner_ = nullptr;
  clickHandler_ = nullptr;
}

void UiSystem::NotifyClicked(const Button& button) {
  if (clickHandler_) clickHandler_(button);
}

bool UiSystem::ShownPressed(const Button& button) const {
  if (!button.interactable) return false;
  // The press is remembered until release, so the button stays down even while the pointer has
  // slid off it.
  if (pressed_.Get() == &button) return true;
  // The key is checked again because keyPressed_ is cleared only by the next PollKeys.
  return keyPressed_.Get() == &button && FocusNavigator::ConfirmHeld(input_, touch_);
}

void UiSystem::AdvanceFrame() {
  // Tweens move first, since the anchored positions they write are among the values LayoutChanged
  // compares. The other way round, a moved element would be laid out one frame late.
  tweens_.Advance();
  const int width = input_.ScreenWidth(), height = input_.ScreenHeight();
  if (LayoutChanged(width, height)) Layout(width, height);
}

const FontAtlas& UiSystem::Font() {
  if (!fontTried_) {
    // Set before loading, so a font that fails to load is not tried again every frame. SetFontFile
    // allows another attempt.
    fontTried_ = true;
    font_.Load(fontFile_, log_);
  }
  return font_;
}

void UiSystem::SetFontFile(std::filesystem::path fontFile) {
  fontFile_ = std::move(fontFile);
  // The new file is read at the next call of Font; until then the current font stays in use.
  fontTried_ = false;
}

OverlayPass& UiSystem::Pass() { return *pass_; }

const UiDrawList& UiSystem::BuildDrawList(int screenWidth, int screenHeight) {
  // Comes first, because the drawing helpers read font_ directly.
  Font();
  // Set for this one layout, so that pressed buttons move down in the picture but not in hit
  // tests. The returned list is a member and is overwritten by the next call.
  drawingLayout_ = true;
  Layout(screenWidth, screenHeight);
  drawingLayout_ = false;
  drawList_.Clear();
  for (const Element& element : elements_) {
    if (element.inheritedAlpha > 0) AppendGraphics(element);
  }
  return drawList_;
}

void UiSystem::SetUndrawn(GameObject& object, bool undrawn) {
  // Removing the object first keeps it from being listed twice; entries of objects that are gone
  // are swept out along the way.
  std::erase_if(undrawn_, [&object](const Ref<GameObject>& hidden) { return !hidden || hidden.Get() == &object; });
  if (undrawn) undrawn_.emplace_back(&object);
  MarkLayoutStale();
}

void UiSystem::AppendGraphics(const Element& element) {
  const GameObject& object = *element.object;
  // Tints multiply from white: a touch control held with a tint of 0.7 on an image of 0.5 draws at
  // 0.35. Image, text, current frame and focus ring follow in that order, each over the one
  // before, and all of them below the object's children.
  Color tint{1, 1, 1, element.inheritedAlpha};
  const Button* button = element.button;
  if (button) tint = Multiply(tint, button->CurrentTint(ShownPressed(*button)));
  if (const TouchButton* touch = object.GetComponent<TouchButton>();
      touch && touch->IsEnabled() && touch->IsHeld(input_)) {
    tint = Multiply(tint, touch->heldTint);
  }

  if (const Image* image = object.GetComponent<Image>(); image && image->IsEnabled()) {
    const Color color = Multiply(image->color, tint);
    const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
    // Both texture corners of a solid quad get this same point, so the whole quad samples white.
    const float u = font_.WhiteU(), v = font_.WhiteV();
    UiRect rect = element.screen;
    // A picture is drawn in full; the fill amount and method apply to plain images.
    if (image->picture && image->picture->HasPicture()) {
      if (color.a > 0 && rect.width > 0 && rect.height > 0) {
        AppendPicture(rect, *image->picture, color, object, drawList_);
      }
    } else if (color.a > 0 && fill > 0) {
      switch (image->fillMethod) {
        // Fills from the left: a width of 200 at a fill of 0.25 draws 50 pixels. The vertical case
        // grows from the bottom.
        case FillMethod::Horizontal:
          rect.width *= fill;
          drawList_.AddRect(rect, u, v, u, v, color, UiQuad::Kind::Solid, &object);
          break;
        case FillMethod::Vertical:
          rect.height *= fill;
          drawList_.AddRect(rect, u, v, u, v, color, UiQuad::Kind::Solid, &object);
          break;
        case FillMethod::Radial: {
          // One triangle per eighth of a turn: inside an eighth the border is one straight edge.
          const float halfWidth = rect.width * 0.5f, halfHeight = rect.height * 0.5f;
          // A fill of 0.3 gives 2.4 eighths, so three triangles: two full ones and a third from
          // 0.25 to 0.3 of a turn.
          for (int eighth = 0; eighth < 8 && eighth < fill * 8; ++eighth) {
            float x0, y0, x1, y1;
            SquareBorderPoint(eighth / 8.0f, x0, y0);
            SquareBorderPoint(std::min((eighth + 1) / 8.0f, fill), x1, y1);
            UiQuad quad;
            // The angle runs clockwise, so the later border point comes first to keep the corners
            // counter-clockwise. The repeated corner leaves the quad's second triangle without
            // area.
            quad.corners = {UiVertex{rect.CenterX(), rect.CenterY(), u, v},
                            UiVertex{rect.CenterX() + x1 * halfWidth, rect.CenterY() + y1 * halfHeight, u, v},
                            UiVertex{rect.CenterX() + x0 * halfWidth, rect.CenterY() + y0 * halfHeight, u, v},
                            UiVertex{rect.CenterX() + x0 * halfWidth, rect.CenterY() + y0 * halfHeight, u, v}};
            quad.color = color;
            quad.source = &object;
            drawList_.Add(quad);
          }
          break;
        }
      }
    }
  }
  if (const Text* text = object.GetComponent<Text>(); text && text->IsEnabled()) {
    TextLayout::Append(*text, element.screen, element.pixelScale, Multiply(text->color, tint), font_, drawList_);
  }
  if (button && button->ShownCurrent()) AppendCurrentFrame(element, button->currentFrame);
  if (button && button == focused_.Get()) AppendFocusOutline(element);
}

void UiSystem::AppendCurrentFrame(const Element& element, Color color) {
  const UiRect& r = element.screen;
  // Scaled like the element, so the frame keeps its proportion to the button.
  const float width = kCurrentFrameWidth * element.pixelScale;
  const float u = font_.WhiteU(), v = font_.WhiteV();
  color.a *= element.inheritedAlpha;
  // The upright sides stop short of the bottom and top ones, so a translucent colour is not
  // blended twice at the corners: a width of 6 on a height of 50 leaves them 38 high.
  const UiRect sides[] = {{r.x, r.y, r.width, width},
                          {r.x, r.Top() - width, r.width, width},
                          {r.x, r.y + width, width, r.height - 2 * width},
                          {r.Right() - width, r.y + width, width, r.height - 2 * width}};
  for (const UiRect& side : sides) drawList_.AddRect(side, u, v, u, v, color, UiQuad::Kind::Solid, element.object);
}

void UiSystem::AppendFocusOutline(const Element& element) {
  const UiRect& r = element.screen;
  const float gap = kFocusGap * element.pixelScale, width = kFocusWidth * element.pixelScale;
  // At a pixel scale of 1 the ring starts 3 + 5 = 8 pixels outside the button, so a button 100
  // wide gets a ring 116 wide.
  const float left = r.x - gap - width, bottom = r.y - gap - width;
  const float outerWidth = r.width + 2 * (gap + width);
  const float u = font_.WhiteU(), v = font_.WhiteV();
  Color color = kFocusColor;
  color.a *= element.inheritedAlpha;
  // The bottom and top bars include the corners and the upright ones only span the button and its
  // gaps, so no two overlap.
  const UiRect sides[] = {{left, bottom, outerWidth, width},
                          {left, r.Top() + gap, outerWidth, width},
                          {left, r.y - gap, width, r.height + 2 * gap},
                          {r.Right() + gap, r.y - gap, width, r.height + 2 * gap}};
  for (const UiRect& side : sides) drawList_.AddRect(side, u, v, u, v, color, UiQuad::Kind::Solid, element.object);
}

}  // namespace ravelmoor
