/*
 * Looks up the shared theme among the loaded content and registers its fields by name, grouped
 * under headers. Find keeps no copy: each call asks the content store again, and logs again if
 * there is no theme.
 */
#include "platform/ui/Theme.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/content/FieldValues.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

const Theme* Theme::Find(Engine& engine) {
  // The cast gives null both for a missing asset and for one of another type, so the two cases
  // share the error below. Callers must be ready for null.
  const Theme* theme = dynamic_cast<const Theme*>(engine.GetContent().TryGetAsset(kThemeAssetName));
  if (!theme) {
    engine.GetLog().Error("the content has no Theme data asset in data/" + std::string(kThemeAssetName) +
                          ".json; the screens keep their own colours");
  }
  return theme;
}

// The strings are the names that content refers to, as in "@accent", so renaming one breaks the
// data that uses it. A new member of Theme needs its own line here to be registered.
void Theme::Describe(TypeBuilder<Theme>& type) {
  type.Header("Colours");
  type.Field("accent", &Theme::accent);
  type.Field("panel", &Theme::panel);
  type.Field("solidPanel", &Theme::solidPanel);
  type.Field("button", &Theme::button);
  type.Field("text", &Theme::text);
  type.Field("textOnAccent", &Theme::textOnAccent);
  type.Field("cash", &Theme::cash);
  type.Field("gems", &Theme::gems);
  type.Field("bonus", &Theme::bonus);
  type.Field("success", &Theme::success);
  type.Field("danger", &Theme::danger);
  type.Field("shade", &Theme::shade);
  type.Field("barTrack", &Theme::barTrack);
  type.Header("Font sizes");
  type.Field("titleSize", &Theme::titleSize);
  type.Field("dialogTitleSize", &Theme::dialogTitleSize);
  type.Field("headlineSize", &Theme::headlineSize);
  type.Field("figureSize", &Theme::figureSize);
  type.Field("buttonLabelSize", &Theme::buttonLabelSize);
  type.Field("bodySize", &Theme::bodySize);
  type.Field("menuButtonSize", &Theme::menuButtonSize);
  type.Field("smallSize", &Theme::smallSize);
  type.Field("paragraphSize", &Theme::paragraphSize);
  type.Field("noteSize", &Theme::noteSize);
  type.Field("captionSize", &Theme::captionSize);
  type.Field("tinySize", &Theme::tinySize);
  type.Field("bonusSize", &Theme::bonusSize);
  type.Field("motivationSize", &Theme::motivationSize);
  type.Header("Spacing");
  type.Field("stripeThickness", &Theme::stripeThickness);
  type.Header("Buttons");
  type.Field("buttonPressedTint", &Theme::buttonPressedTint);
  type.Field("buttonDisabledTint", &Theme::buttonDisabledTint);
  type.Field("buttonPressedOffset", &Theme::buttonPressedOffset);
}

}  // namespace ravelmoor
