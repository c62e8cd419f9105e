#pragma once

#include "platform/content/DataAsset.h"
#include "platform/maths/Color.h"

namespace ravelmoor {

class Engine;
template <class T>
class TypeBuilder;

// The look every screen shares, by role: content/data/Theme.json. A designer field written
// "@accent" takes the theme's field of that name when the content is read, so a change of look
// is one line of that file. The values here only stand in until the file is read.
struct Theme : DataAsset {
  // Colours
  Color accent;        // the house colour: primary buttons, stripes, filled bars
  Color panel;         // the backing of panels and bars over the scene
  Color solidPanel;    // a panel nothing may show through: a dialog, the replay bar
  Color button;        // the fill of an ordinary button
  Color text;          // labels on panels and buttons
  Color textOnAccent;  // labels on the accent colour
  Color cash;          // money and prices
  Color gems;          // gems and gem prices
  Color bonus;         // a run's bonus pop-up
  Color success;       // good news: a new best, a reward granted
  Color danger;        // bad news and the police's heat
  Color shade;         // the dimming behind a dialog
  Color barTrack;      // the unfilled part of a stat bar

  // Font sizes, canvas units from descender to ascender
  float titleSize = 40;        // a screen's title
  float dialogTitleSize = 40;  // a dialog's title
  float headlineSize = 40;     // the main control of a screen, the name of what is shown
  float figureSize = 40;       // a figure that matters: the bank, a time
  float buttonLabelSize = 40;  // an ordinary button and a value beside it
  float bodySize = 40;         // a line of information, a secondary button
  float menuButtonSize = 40;   // the main menu's row of buttons
  float smallSize = 40;        // a small button, a settings caption
  float paragraphSize = 40;    // running text of a dialog
  float noteSize = 40;         // a note under a figure
  float captionSize = 40;      // the caption over a figure, a status line
  float tinySize = 40;         // what squeezes into a strip: the heat label, the news line
  float bonusSize = 40;        // a run's bonus pop-up
  float motivationSize = 40;   // a run's word of praise

  // Spacing, canvas units
  float stripeThickness = 6;  // the accent stripe along a panel's edge

  // Buttons
  Color buttonPressedTint{0.75f, 0.75f, 0.75f, 1};
  Color buttonDisabledTint{1, 1, 1, 0.4f};
  float buttonPressedOffset = 4;

  // The content's theme, for code that colours what content does not describe; null, with the
  // error logged, when the content folder has none.
  static const Theme* Find(Engine& engine);

  static void Describe(TypeBuilder<Theme>& type);
};

}  // namespace ravelmoor
