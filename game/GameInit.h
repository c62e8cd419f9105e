#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"
#include "screens/CanvasHandler.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The scene's hub: its HUD and the window that confirms an advert reward.
class GameInit : public Component {
 public:
  inline static SingletonSlot<GameInit> Instance;

  Ref<CanvasHandler> canvasHandler;
  Ref<GameObject> rewardAdCompleteWindow;

  void Awake() override { Instance.RegisterIfVacant(*this); }

  void RewardCompleted();

  static void Describe(TypeBuilder<GameInit>& type);
};

}  // namespace ravelmoor
