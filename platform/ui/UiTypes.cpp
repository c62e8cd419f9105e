/*
 * Ties each user-interface component, the button's binding record and the theme asset to the
 * string that names it in content, so changing a string here would break content that already uses
 * the old one.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TouchButton.h"

namespace ravelmoor {

void RegisterUiTypes(TypeRegistry& types) {
  types.Register<Canvas>("Canvas");
  types.Register<RectTransform>("RectTransform");
  types.Register<Text>("Text");
  types.Register<Image>("Image");
  types.Register<ButtonBinding>("ButtonBinding");
  types.Register<Button>("Button");
  types.Register<TouchButton>("TouchButton");
  types.Register<Theme>("Theme");
}

}  // namespace ravelmoor
