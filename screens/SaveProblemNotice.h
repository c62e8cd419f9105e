#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Tells the player on the menu that their saved progress could not be read (and where the file
// was kept) or could not be saved: `noticeText` shows the save component's sentence, and
// `noticePanel` (the label's own object when unset) is hidden while there is none. Put the
// component on an object that stays active, such as the menu's canvas; the label may be any
// object below it.
class SaveProblemNotice : public Component {
 public:
  Ref<Text> noticeText;
  Ref<GameObject> noticePanel;  // a backdrop holding the label, shown and hidden with it

  void Start() override;
  // Brings the label in step, at start-up and every 0.25 s, like the menu's other labels.
  void FakeUpdate();

  static void Describe(TypeBuilder<SaveProblemNotice>& type);
};

}  // namespace ravelmoor
