/*
 * Looks up a replay's content hash among the earlier contents listed in the EarlierContent asset.
 * BuildsTheSame turns the number into text with Hex and wants one entry that matches both the
 * scene and the hash.
 */
#include "replay/EarlierContent.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/content/ContentStore.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

namespace {

constexpr std::string_view kAssetName = "EarlierContent";

std::string Hex(std::uint64_t value) {
  char text[17];
  // Sixteen digits and the closing zero fill text: 255 becomes 00000000000000ff. The letters are
  // lower case and entries are compared as text, so an entry in capitals does not match.
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

}  // namespace

void EarlierContentHash::Describe(TypeBuilder<EarlierContentHash>& type) {
  type.Field("scene", &EarlierContentHash::scene).Field("contentHash", &EarlierContentHash::contentHash);
}

void EarlierContent::Describe(TypeBuilder<EarlierContent>& type) {
  type.Field("revision", &EarlierContent::revision).Field("sameAsInstalled", &EarlierContent::sameAsInstalled);
}

bool EarlierContent::BuildsTheSame(ContentStore& content, std::string_view scene, std::uint64_t contentHash) {
  if (!content.WhyNoAsset(kAssetName).empty()) return false;
  // An asset of another type under this name gives null here, and so no match.
  const auto* earlier = dynamic_cast<const EarlierContent*>(content.TryGetAsset(kAssetName));
  if (!earlier) return false;
  const std::string hash = Hex(contentHash);
  return std::any_of(
      earlier->sameAsInstalled.begin(), earlier->sameAsInstalled.end(),
      [&](const EarlierContentHash& entry) { return entry.scene == scene && entry.contentHash == hash; });
}

}  // namespace ravelmoor
