/*
 * Polls the save component for a problem sentence and mirrors it into a label. Start brings the
 * label in step once and then schedules FakeUpdate at a fixed interval. An empty sentence, or no
 * save component at all, counts as no problem, which clears the text and hides the panel.
 */
#include "screens/SaveProblemNotice.h"

#include <string>

#include "persistence/SaveLoad.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

namespace {

constexpr double kRefreshSeconds = 0.25;

}  // namespace

void SaveProblemNotice::Start() {
  FakeUpdate();
  InvokeRepeating("FakeUpdate", kRefreshSeconds, kRefreshSeconds);
}

void SaveProblemNotice::FakeUpdate() {
  Text* label = noticeText.Get();
  if (!label) {
    GetLog().WarningOnce("SaveProblemNotice.noticeText", "SaveProblemNotice on " + Object().Path() +
                                                             ": noticeText is not set, so save problems are not shown; "
                                                             "point it at the label");
    return;
  }
  const SaveLoad* save = SaveLoad::instance.Get();
  const std::string* problem = save ? &save->ProblemForPlayer() : nullptr;
  const bool show = problem && !problem->empty();
  // Compared first, so that the steady state costs no allocation.
  if (show && label->text != *problem) label->text = *problem;
  if (!show && !label->text.empty()) label->text.clear();
  // The text is already in step here, so showing the panel cannot bring up an old sentence.
  GameObject& shown = noticePanel ? *noticePanel.Get() : label->Object();
  // Switched only on a change, so the steady state leaves the object alone.
  if (shown.IsActiveSelf() != show) shown.SetActive(show);
}

void SaveProblemNotice::Describe(TypeBuilder<SaveProblemNotice>& type) {
  type.Field("noticeText", &SaveProblemNotice::noticeText).Field("noticePanel", &SaveProblemNotice::noticePanel);
  type.Method("FakeUpdate", &SaveProblemNotice::FakeUpdate);
}

}  // namespace ravelmoor
