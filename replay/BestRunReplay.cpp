/*
 * Asks the app to play the best run's replay file, provided there is one. HasBestRun looks on the
 * disk at each call: OnEnable sets the button by it, and WatchBestRun asks again, since the file
 * may have come or gone in between.
 */
#include "replay/BestRunReplay.h"

#include <system_error>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/host/AppServices.h"
#include "platform/ui/Button.h"
#include "replay/ReplayLibrary.h"

namespace ravelmoor {

void BestRunReplay::OnEnable() {
  if (Button* control = button.Get()) control->interactable = HasBestRun();
}

bool BestRunReplay::HasBestRun() const {
  const std::filesystem::path& data = GetEngine().GetApp().DataFolder();
  // With an error code the check does not throw; a path that cannot be examined counts as no best
  // run.
  std::error_code error;
  return !data.empty() &&
         std::filesystem::is_regular_file(ReplayLibrary(ReplayLibrary::FolderIn(data)).BestPath(), error);
}

void BestRunReplay::WatchBestRun() {
  if (!HasBestRun()) {
    GetLog().Warning("BestRunReplay on " + Object().Path() + ": no best run has been kept yet; nothing to watch");
    return;
  }
  GetEngine().GetApp().RequestReplay(
      ReplayLibrary(ReplayLibrary::FolderIn(GetEngine().GetApp().DataFolder())).BestPath());
}

void BestRunReplay::Describe(TypeBuilder<BestRunReplay>& type) {
  type.Field("button", &BestRunReplay::button);
  type.Method("WatchBestRun", &BestRunReplay::WatchBestRun);
}

}  // namespace ravelmoor
