/*
 * Checks and holds the graphics choices. A refused value is logged and leaves the previous one in
 * force. A resolution is kept in two parts, the value itself and a pending flag, so that it can be
 * read at any time yet handed to the display once.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/QuotedText.h"
#include "platform/host/Preferences.h"

namespace ravelmoor {

namespace {

constexpr const char* kFrameRateKey = "frameRate";

bool IsOfferedFrameRate(int framesPerSecond) {
  return std::find(std::begin(RenderSettings::kFrameRates), std::end(RenderSettings::kFrameRates), framesPerSecond) !=
         std::end(RenderSettings::kFrameRates);
}

}  // namespace

void RenderSettings::SetFrameRateLimit(int framesPerSecond) {
  if (!IsOfferedFrameRate(framesPerSecond)) {
    log_.Error("RenderSettings: frame rate " + std::to_string(framesPerSecond) + " ignored; choose 30 or 60");
    return;
  }
  frameRateLimit_ = framesPerSecond;
}

void RenderSettings::LoadFrameRate(const Preferences& preferences) {
  const std::optional<std::string> kept = preferences.GetString(kFrameRateKey);
  if (!kept) return;
  // Compares the exact text rather than parsing it, so a damaged entry such as "60x" is rejected
  // and needs no number conversion that could fail.
  if (*kept == "30" || *kept == "60") {
    frameRateLimit_ = *kept == "30" ? 30 : 60;
    return;
  }
  log_.Warning("preferences: \"frameRate\" is " + QuotedText(*kept) + ", not 30 or 60; the game runs at " +
               std::to_string(frameRateLimit_) + " until one is chosen in the settings");
}

bool RenderSettings::SaveFrameRate(Preferences& preferences) const {
  // Stored as decimal text, the form LoadFrameRate compares against. The result tells whether the
  // preferences could be saved.
  preferences.SetString(kFrameRateKey, std::to_string(frameRateLimit_));
  return preferences.Save();
}

void RenderSettings::SetShadowDistance(float distance) {
  // Written as a negation so that NaN, which fails every comparison, is refused along with
  // negative distances.
  if (!(distance >= 0)) {
    log_.Error("RenderSettings: shadow distance " + std::to_string(distance) +
               " ignored; give a distance of 0 or more in world units");
    return;
  }
  shadowDistance_ = distance;
}

void RenderSettings::SetResolution(int width, int height, bool fullScreen) {
  if (width < 1 || height < 1) {
    log_.Error("RenderSettings: resolution " + std::to_string(width) + " x " + std::to_string(height) +
               " ignored; give a width and height of at least 1 pixel");
    return;
  }
  resolution_ = ScreenResolution{width, height, fullScreen};
  // Set even when the size is unchanged. Two calls before a take leave one request, carrying the
  // later size.
  resolutionPending_ = true;
}

void RenderSettings::PutBackResolution(std::optional<ScreenResolution> resolution) {
  // An equal value leaves the pending flag alone, so a request still waiting is not lost and one
  // already taken is not repeated.
  if (resolution == resolution_) return;
  resolution_ = resolution;
  // Putting back "none" also drops a waiting request, as there is no size left to hand over.
  resolutionPending_ = resolution_.has_value();
}

std::optional<ScreenResolution> RenderSettings::TakeResolutionRequest() {
  if (!resolutionPending_) return std::nullopt;
  // Lowering the flag leaves resolution_ in place, so Resolution() still reports it afterwards.
  resolutionPending_ = false;
  return resolution_;
}

}  // namespace ravelmoor
