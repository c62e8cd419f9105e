#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/PointerEdges.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/TouchControls.h"
#include "platform/ui/TweenRunner.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"

namespace ravelmoor {

class Button;
class Canvas;
class GameClock;
class GameObject;
class Input;
class Log;
class OverlayPass;
class RectTransform;
class UiPass;

// The user interface of the running scenes: lays out the active canvases against the screen,
// routes the primary pointer to buttons, runs the value tweens, holds the touch controls, and
// builds the frame's draw list for its overlay pass. Owned by the Engine.
//
// In a frame (see docs/ARCHITECTURE.md): the pointer and then the keys are polled before the
// frame's updates, so a tap's or a key's operations run before them; tweens advance and the
// layout is redone after the routines when anything it depends on changed (every pointer, key
// and drawing path lays out afresh first).
//
// Keys and controllers: the arrows, the d-pad or the stick move a focus between the buttons a
// pointer could reach (a modal panel whose backdrop catches the pointer hides what lies under
// it), Return, keypad Enter or the south button press the focused one, and Escape or Start press
// the topmost button marked cancelShortcut. The first key gives the focus to a default button, a
// pointer press takes it away, and it moves on from a button that stops being reachable.
class UiSystem {
 public:
  enum class PointerPhase { Down, Move, Up };
  enum class PressResult { Pressed, NotInteractable, Covered, NoButton };
  // Called on every click of a button, from any path (a click sound).
  using ClickHandler = std::function<void(const Button&)>;

  UiSystem(Log& log, const GameClock& clock, const Input& input);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // A tap is a Down and an Up on the same visible, interactable button; the Up calls its bound
  // operations. Returns whether the UI took the event (it was over an element that catches the
  // pointer, or ends a press that began on one): the caller sends only the others on to the
  // scene (a camera ray to a collider).
  bool HandlePointer(PointerPhase phase, float x, float y);
  bool IsPointerOverUi(float x, float y);
  // Turns the Input's pointer changes since the last call into HandlePointer calls. The Engine
  // calls it at the start of each frame.
  void PollPointer();
  // Takes the Input as it stands as seen: after it was replaced whole (a replay begins or ends),
  // the difference from before is nobody's tap or key press.
  void ForgetInputChanges();
  // Whether the last PollPointer's pointer change (or the held pointer) was the UI's.
  bool PointerTakenThisFrame() const { return pointerTaken_; }
  // Whether this frame's press, and its release, went to the interface.
  bool PressTakenThisFrame() const { return pressTaken_; }
  bool ReleaseTakenThisFrame() const { return releaseTaken_; }

  // Moves the focus and presses buttons by the keys that went down since the last call. The
  // Engine calls it after PollPointer.
  void PollKeys();
  // The button with the keyboard and controller focus, or null.
  Button* Focused() const;
  // Presses the topmost visible button of an object with this name as a tap at its centre would
  // (a scripted press). Nothing happens unless the result is Pressed; NoButton means no such
  // button is shown.
  PressResult PressButton(std::string_view objectName);

  // One handler for every click; `owner` identifies who set it, so that only the owner's
  // ClearClickHandler removes it.
  void SetClickHandler(const void* owner, ClickHandler handler);
  void ClearClickHandler(const void* owner);
  // Button::Click reports here before it runs its operations.
  void NotifyClicked(const Button& button);

  // Tweens by the scaled frame time, then the layout if anything it depends on changed. The
  // Engine calls it once per frame.
  void AdvanceFrame();
  // Lays out every active canvas for a screen of this size (pixels); at the Input's size without.
  void Layout(int screenWidth, int screenHeight);
  void Layout();
  // An element started or stopped running, or went away: the next frame lays out afresh.
  void MarkLayoutStale() { layoutStale_ = true; }
  // The draw list of the user interface for a screen of this size, laid out afresh.
  const UiDrawList& BuildDrawList(int screenWidth, int screenHeight);
  // Leaves the object laid out and taking taps, but draws it and what it holds as if it were not
  // there: a replayed run's own controls, which only the run's recorded taps press.
  void SetUndrawn(GameObject& object, bool undrawn);

  // Screen pixels per canvas unit of the lowest running canvas (the one under the others, such
  // as a run's HUD) for a screen of this size; 1 with no canvas running.
  float CanvasScale(int screenWidth, int screenHeight) const;

  TweenRunner& Tweens() { return tweens_; }
  TouchControls& Touch() { return touch_; }
  // Baked on first use from the font file; see SetFontFile.
  const FontAtlas& Font();
  void SetFontFile(std::filesystem::path fontFile);
  // The pass that draws the user interface; the renderer calls it after each 3D frame.
  OverlayPass& Pass();
  Log& GetLog() const { return log_; }

  // Used by Canvas while it runs.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  // An element laid out this frame, in drawing order.
  struct Element {
    GameObject* object = nullptr;
    UiRect screen;
    float pixelScale = 1;
    float inheritedAlpha = 1;  // the fading of a button around it that is not interactable
    Button* button = nullptr;  // its own enabled button, if any
  };
  // Screen position = offset + scale * canvas position.
  struct Mapping {
    float offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
  };
  // What a laid-out rectangle was placed from: its fields, its object's scale and parent.
  struct RectInputs {
    const RectTransform* rect = nullptr;
    const GameObject* parent = nullptr;
    float values[12] = {};

    static RectInputs Of(const RectTransform& rect);
    bool operator==(const RectInputs& other) const;
  };

  void LayoutTree(GameObject& object, const UiRect& parentRect, const Mapping& parentMapping, bool isCanvasRoot,
                  float inheritedAlpha, float pressShift);
  // Whether a layout for this screen would place any rectangle other than the last one did.
  bool LayoutChanged(int screenWidth, int screenHeight) const;
  const Element* TopmostTarget(float x, float y) const;
  // The elements of the current layout that catch the pointer, for Reachable.
  void FindPointerCatchers();
  // Whether a press at the centre of this laid-out button would reach it (after
  // FindPointerCatchers).
  bool Reachable(const Button& button, const UiRect& screen) const;
  // The buttons the focus may go to, in drawing order, from the current layout.
  void CollectFocusTargets();
  int FocusTargetIndex(const Button* button) const;
  void KeepFocusReachable();
  void PressCancelShortcut();
  bool ShownPressed(const Button& button) const;
  void AppendFocusOutline(const Element& element);
  void AppendCurrentFrame(const Element& element, Color color);
  static bool CatchesPointer(const GameObject& object);
  static Button* ButtonOf(const GameObject& object);
  void AppendGraphics(const Element& element);

  Log& log_;
  const Input& input_;
  std::vector<Canvas*> canvases_;  // by sortingOrder, then in the order they started running
  std::vector<Element> elements_;
  std::vector<Ref<GameObject>> undrawn_;
  // The inputs of the last layout, so that a frame in which none of them changed skips it.
  std::vector<RectInputs> laidOutRects_;
  std::vector<float> laidOutCanvasScales_;  // by canvases_
  int laidOutWidth_ = -1, laidOutHeight_ = -1;
  bool layoutStale_ = true;
  UiDrawList drawList_;
  TweenRunner tweens_;
  TouchControls touch_;
  FontAtlas font_;
  std::filesystem::path fontFile_;
  bool fontTried_ = false;
  Ref<Button> pressed_;
  Ref<Button> focused_;
  Ref<Button> keyPressed_;  // pressed by a confirm key still held
  FocusNavigator navigator_;
  std::vector<FocusNavigator::Target> focusTargets_;
  std::vector<const Element*> pointerCatchers_;  // in drawing order
  ClickHandler clickHandler_;
  const void* clickHandlerOwner_ = nullptr;
  bool drawingLayout_ = false;  // a layout for drawing moves pressed buttons down
  PointerEdges pointerEdges_;
  bool pointerTaken_ = false;
  bool pressTaken_ = false;
  bool releaseTaken_ = false;
  std::unique_ptr<UiPass> pass_;
};

}  // namespace ravelmoor
