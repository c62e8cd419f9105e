#pragma once

#include <optional>
#include <string_view>

namespace ravelmoor {

// What the phone or the desktop does to the application as a whole: it goes to the background
// and comes back, its window loses and regains the focus, the system runs short of memory. The
// window reports them; input scripts deliver them by these names.
enum class LifecycleEvent { Background, Foreground, FocusLost, FocusGained, LowMemory };

inline constexpr std::string_view kLifecycleEventNames[] = {"background", "foreground", "focus-lost", "focus-gained",
                                                            "low-memory"};

inline std::string_view NameOf(LifecycleEvent event) { return kLifecycleEventNames[static_cast<int>(event)]; }

inline std::optional<LifecycleEvent> LifecycleEventNamed(std::string_view name) {
  for (int i = 0; i < static_cast<int>(std::size(kLifecycleEventNames)); ++i) {
    if (kLifecycleEventNames[i] == name) return static_cast<LifecycleEvent>(i);
  }
  return std::nullopt;
}

}  // namespace ravelmoor
