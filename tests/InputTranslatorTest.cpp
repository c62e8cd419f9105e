/*
 * Feeds hand-made SDL events to SdlInputTranslator and checks what arrives in Input: the pointer,
 * the touch list, key names and the controller stick. Positions come in as window pixels or
 * fractions counted from the top-left and must come out as frame pixels counted from the
 * bottom-left. The translator and the Input are shared by all the events of a test, so order
 * matters: a finger, button or controller stays in effect until its release or removal is sent. No
 * window or device is opened.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/SdlInputTranslator.h"

namespace ravelmoor {
namespace {

// The event starts zeroed, so a field that is not set here reads 0. A which of SDL_TOUCH_MOUSEID
// marks a mouse event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.which = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// Here x and y are fractions of the window from 0 to 1, not pixels, with y counted from the top.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// SDL sends further key-down events with repeat set while a key stays down; the flag lets a test
// imitate them.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

SDL_Event ControllerDevice(Uint32 type, Sint32 which) {
  SDL_Event event{};
  event.type = type;
  event.cdevice.which = which;
  return event;
}

// The axis defaults to the left stick's x, but the tests also pass LEFTY to send the vertical one.
// Values span -32768 to 32767, one step more on the negative side.
SDL_Event StickX(SDL_JoystickID which, Sint16 value, Uint8 axis = SDL_CONTROLLER_AXIS_LEFTX) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.which = which;
  event.caxis.axis = axis;
  event.caxis.value = value;
  return event;
}

SDL_Event ControllerButton(Uint32 type, SDL_JoystickID which, Uint8 button = SDL_CONTROLLER_BUTTON_A) {
  SDL_Event event{};
  event.type = type;
  event.cbutton.which = which;
  event.cbutton.button = button;
  return event;
}

class InputTranslatorTest : public ::testing::Test {
 protected:
  // With 600 rows the last one is 599, so the expected heights below are 599 less the distance
  // from the top. No window size is given, and positions are expected to map one to one.
  InputTranslatorTest() { input.SetScreenSize(800, 600); }
  // Translate must report the event as handled, and that includes input it then ignores, such as a
  // right click or a second finger.
  void Send(const SDL_Event& event) { EXPECT_TRUE(translator.Translate(event, input)); }

  Input input;
  SdlInputTranslator translator;
};

TEST_F(InputTranslatorTest, TheMouseIsThePointerWithItsOriginAtTheBottomLeft) {
  struct Case {
    int x, yFromTop;
    float expectedX, expectedY;
  };
  // The y axis is turned over: 100 from the top becomes 599 - 100 = 499, and the bottom row, 599,
  // becomes 0.
  const Case cases[] = {{0, 599, 0, 0}, {0, 0, 0, 599}, {799, 599, 799, 0}, {400, 100, 400, 499}};
  for (const Case& c : cases) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.yFromTop));
    EXPECT_TRUE(input.IsPointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vector3(c.expectedX, c.expectedY, 0))
        << "SDL pixel (" << c.x << ", " << c.yFromTop << ") from the top-left";
    Send(MouseButton(SDL_MOUSEBUTTONUP, c.x, c.yFromTop));
    EXPECT_FALSE(input.IsPointerHeld());
  }
}

TEST_F(InputTranslatorTest, OnlyTheLeftButtonPressesAndMotionCountsWhileHeld) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(input.IsPointerHeld());
  // No left press came before, so this motion must leave the position where it began.
  Send(MouseMotion(50, 60));
  EXPECT_EQ(input.PointerPosition(), Vector3(0, 0, 0)) << "a hovering mouse moves no pointer";

  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  Send(MouseMotion(50, 60));
  EXPECT_EQ(input.PointerPosition(), Vector3(50, 539, 0));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT));
  EXPECT_TRUE(input.IsPointerHeld()) << "releasing another button keeps the pointer held";
}

TEST_F(InputTranslatorTest, TheFirstTouchIsThePointerUntilItLifts) {
  Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  EXPECT_TRUE(input.IsPointerHeld());
  // 0.25 of 800 is 200; 0.75 of 600 is 450 from the top, which is 599 - 450 = 149 from the bottom.
  EXPECT_EQ(input.PointerPosition(), Vector3(200, 149, 0));

  Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));  // a second finger is not the pointer
  Send(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f));
  Send(Finger(SDL_FINGERUP, 8, 0.8f, 0.1f));
  EXPECT_TRUE(input.IsPointerHeld());
  EXPECT_EQ(input.PointerPosition(), Vector3(200, 149, 0));

  Send(Finger(SDL_FINGERMOTION, 7, 1.0f, 0.0f));
  // 1.0 of 800 would be 800, one past the last column, so it is held at 799.
  EXPECT_EQ(input.PointerPosition(), Vector3(799, 599, 0)) << "the far edge is the last pixel";
  // SDL can send a mouse event alongside a touch. Were it obeyed, this release would drop the
  // pointer while finger 7 is still down.
  Send(MouseButton(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(input.IsPointerHeld()) << "the mouse copy of a touch is ignored";
  Send(Finger(SDL_FINGERUP, 7, 1.0f, 0.0f));
  EXPECT_FALSE(input.IsPointerHeld());

  // Finger 8 was lifted earlier, so this is a new touch, and it takes the pointer role that finger
  // 7 gave up.
  Send(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
  EXPECT_TRUE(input.IsPointerHeld()) << "after the first lifts, the next touch is the pointer";
}

TEST_F(InputTranslatorTest, EveryFingerIsTrackedUntilItLifts) {
  auto touches = [this] {
    std::vector<Vector3> positions;
    for (int i = 0; i < input.TouchCount(); ++i) positions.push_back(input.TouchPosition(i));
    return positions;
  };
  Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  Send(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
  Send(Finger(SDL_FINGERMOTION, 8, 0.75f, 0.25f));
  // Finger 8 moved to 0.75 of 800 = 600 and 0.25 of 600 = 150 from the top, which is 449 from the
  // bottom. Finger 7 must keep its own place.
  EXPECT_EQ(touches(), (std::vector<Vector3>{{200, 149, 0}, {600, 449, 0}}));
  Send(Finger(SDL_FINGERUP, 7, 0.25f, 0.75f));
  // The list closes up when a finger lifts: the touch that was at index 1 is now at index 0, so an
  // index does not identify a finger.
  EXPECT_EQ(touches(), (std::vector<Vector3>{{600, 449, 0}}));
  Send(Finger(SDL_FINGERUP, 8, 0.75f, 0.25f));
  EXPECT_TRUE(touches().empty());

  for (SDL_FingerID finger = 0; finger < Input::kMaxTouches + 2; ++finger)
    Send(Finger(SDL_FINGERDOWN, finger, 0.5f, 0.5f));
  // Two more fingers than there are slots went down; the extra ones are dropped, and the count
  // stays at the limit.
  EXPECT_EQ(input.TouchCount(), Input::kMaxTouches) << "fingers beyond the last slot are not seen";
}

TEST_F(InputTranslatorTest, KeysAreHeldByOurNamesAndRepeatsChangeNothing) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  };
  const Case cases[] = {{SDLK_LEFT, "Left"},     {SDLK_RIGHT, "Right"},          {SDLK_a, "A"},   {SDLK_d, "D"},
                        {SDLK_SPACE, "Space"},   {SDLK_ESCAPE, "Escape"},        {SDLK_UP, "Up"}, {SDLK_DOWN, "Down"},
                        {SDLK_RETURN, "Return"}, {SDLK_KP_ENTER, "Keypad Enter"}};
  for (const Case& c : cases) {
    Send(Key(SDL_KEYDOWN, c.key));
    EXPECT_TRUE(input.IsKeyHeld(c.name)) << c.name;
    Send(Key(SDL_KEYDOWN, c.key, true));
    // One release ends the hold even after a repeat, so presses must not be counted.
    Send(Key(SDL_KEYUP, c.key));
    EXPECT_FALSE(input.IsKeyHeld(c.name)) << c.name << " after its release";
  }
  Send(Key(SDL_KEYDOWN, SDLK_a));
  // Runs the whole path: the SDL key code becomes the name "A", which Input counts as left.
  EXPECT_EQ(input.GetAxis("Horizontal"), -1);
}

TEST_F(InputTranslatorTest, AControllerSteersWithItsLeftStickAndBrakesWithItsSouthButton) {
  Send(StickX(3, 32767));
  EXPECT_EQ(input.GetAxis("Horizontal"), 0) << "a controller that was never added is not read";

  Send(ControllerDevice(SDL_CONTROLLERDEVICEADDED, 3));
  // The same event as before the controller was added; only now does it reach the axis.
  Send(StickX(3, 32767));
  EXPECT_EQ(input.GetAxis("Horizontal"), 1);
  Send(StickX(3, -32768));
  EXPECT_EQ(input.GetAxis("Horizontal"), -1);
  // 5000 of 32767 is about 0.15, inside the dead zone, so the axis reads 0.
  Send(StickX(3, 5000));  // a resting stick a little off centre
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  Send(StickX(3, -32767, SDL_CONTROLLER_AXIS_LEFTY));
  EXPECT_EQ(input.GetAxis("Horizontal"), 0) << "up and down do not steer";
  EXPECT_EQ(input.GetAxis("Vertical"), 1) << "SDL counts the stick's y downward; pushed away reads forward";
  Send(StickX(3, 32767, SDL_CONTROLLER_AXIS_LEFTY));
  EXPECT_EQ(input.GetAxis("Vertical"), -1);

  Send(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 3));
  EXPECT_TRUE(input.IsKeyHeld("ControllerA"));
  // South is still down when another button is pressed, and releasing South alone must clear
  // ControllerA although the other one stays held.
  Send(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_B));
  Send(ControllerButton(SDL_CONTROLLERBUTTONUP, 3));
  EXPECT_FALSE(input.IsKeyHeld("ControllerA"));
}

TEST_F(InputTranslatorTest, UnpluggingAControllerReleasesWhatItHeld) {
  Send(ControllerDevice(SDL_CONTROLLERDEVICEADDED, 1));
  Send(ControllerDevice(SDL_CONTROLLERDEVICEADDED, 2));
  Send(StickX(1, 32767));
  // About half to the left, against a full push to the right on the first controller: the larger
  // deflection wins, and the two are not added up.
  Send(StickX(2, -16384));
  Send(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 1));
  EXPECT_EQ(input.GetAxis("Horizontal"), 1) << "the stick pushed furthest steers";

  Send(ControllerDevice(SDL_CONTROLLERDEVICEREMOVED, 1));
  EXPECT_FALSE(input.IsKeyHeld("ControllerA"));
  // Reads the stick before the dead zone is applied, hence -0.5; the Horizontal axis would give
  // (0.5 - 0.2) / 0.8, about 0.375, to the left.
  EXPECT_NEAR(input.StickX(), -0.5f, 1e-4) << "the one still plugged in steers on";

  Send(ControllerDevice(SDL_CONTROLLERDEVICEREMOVED, 2));
  EXPECT_EQ(input.StickX(), 0);
  // The full push this controller held before it was pulled out must not come back with it.
  Send(ControllerDevice(SDL_CONTROLLERDEVICEADDED, 1));
  EXPECT_EQ(input.GetAxis("Horizontal"), 0) << "plugged in again, it starts centred";
}

TEST_F(InputTranslatorTest, OtherEventsAreLeftToTheWindow) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // A false result tells the caller that the event was not input and is still to be dealt with.
  EXPECT_FALSE(translator.Translate(quit, input));
}

// The window shows the frame (Input's screen size) scaled to fit; pointer and touch positions in
// the window come out in the frame's pixels, the letterbox bars clamped to the frame's edge.
TEST_F(InputTranslatorTest, WindowPositionsMapIntoTheFrameShownScaledToFit) {
  struct Case {
    const char* what;
    int frameWidth, frameHeight, windowWidth, windowHeight;
    int x, yFromTop;
    float frameX, frameY;
  };
  // The height is turned over in window pixels first, then the bar is taken off, then it is
  // scaled. In the tall window the bars are (1000 - 555) / 2 = 222.5 high, so 499 from the top
  // gives 999 - 499 - 222.5 = 277.5. Doubled, 369 from the top gives (739 - 369) / 2 = 185. On the
  // left bar, x is 100 - 820, below 0, and is held at 0.
  const Case cases[] = {
      {"low resolution doubled", 820, 370, 1640, 740, 820, 369, 410, 185},
      {"low resolution, bottom-left", 820, 370, 1640, 740, 0, 739, 0, 0},
      {"full resolution in a small window", 1640, 740, 820, 370, 410, 184, 820, 370},
      {"half resolution in a tall window: bars above and below", 1230, 555, 1230, 1000, 615, 499, 615, 277.5f},
      {"on the top bar", 1230, 555, 1230, 1000, 615, 10, 615, 554},
      {"full resolution in a wide window: bars left and right", 1640, 740, 3280, 740, 820, 739, 0, 0},
      {"on the left bar", 1640, 740, 3280, 740, 100, 300, 0, 439},
      {"a high-density screen: the frame has twice the window's points", 3280, 1480, 1640, 740, 820, 369, 1640, 740},
  };
  for (const Case& c : cases) {
    // The frame's size goes to Input and the window's to the translator; both must be set before
    // the press, as the mapping needs the two together.
    input.SetScreenSize(c.frameWidth, c.frameHeight);
    translator.SetWindowSize(c.windowWidth, c.windowHeight);
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.yFromTop));
    EXPECT_EQ(input.PointerPosition(), Vector3(c.frameX, c.frameY, 0)) << c.what;
    Send(MouseButton(SDL_MOUSEBUTTONUP, c.x, c.yFromTop));

    // A finger at the same place, given as fractions of the window.
    const float fingerX = static_cast<float>(c.x) / static_cast<float>(c.windowWidth);
    const float fingerY = static_cast<float>(c.yFromTop) / static_cast<float>(c.windowHeight);
    Send(Finger(SDL_FINGERDOWN, 3, fingerX, fingerY));
    // Compared with a tolerance, because dividing by the window size and multiplying back may not
    // return the exact pixel.
    EXPECT_NEAR(input.PointerPosition().x, c.frameX, 0.01f) << c.what;
    EXPECT_NEAR(input.PointerPosition().y, c.frameY, 0.01f) << c.what;
    // Lifts the finger so that the next case's mouse press finds no pointer already held.
    Send(Finger(SDL_FINGERUP, 3, fingerX, fingerY));
  }
}

TEST_F(InputTranslatorTest, ControllerButtonsAreKeysWhileHeld) {
  Send(ControllerDevice(SDL_CONTROLLERDEVICEADDED, 5));
  const struct {
    Uint8 button;
    const char* key;
  } buttons[] = {{SDL_CONTROLLER_BUTTON_A, "ControllerA"},
                 {SDL_CONTROLLER_BUTTON_START, "ControllerStart"},
                 {SDL_CONTROLLER_BUTTON_DPAD_UP, "ControllerUp"},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "ControllerDown"},
                 {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "ControllerLeft"},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "ControllerRight"}};
  for (const auto& b : buttons) {
    Send(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 5, b.button));
    // Each button is released before the next is pressed, so a button mapped to the wrong name
    // fails in its own round.
    EXPECT_TRUE(input.IsKeyHeld(b.key)) << b.key;
    Send(ControllerButton(SDL_CONTROLLERBUTTONUP, 5, b.button));
    EXPECT_FALSE(input.IsKeyHeld(b.key)) << b.key;
  }
  // Pressed and not released: pulling the controller out is all that can clear the key here.
  Send(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 5, SDL_CONTROLLER_BUTTON_START));
  Send(ControllerDevice(SDL_CONTROLLERDEVICEREMOVED, 5));
  EXPECT_FALSE(input.IsKeyHeld("ControllerStart")) << "a controller pulled out lets go of its buttons";
}

}  // namespace
}  // namespace ravelmoor
