#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/DataAsset.h"

namespace ravelmoor {

class ContentStore;
template <class T>
class TypeBuilder;

// One earlier content of a run scene, by the hash its replays carry.
struct EarlierContentHash {
  std::string scene;
  std::string contentHash;  // sixteen hexadecimal digits, as a refused replay's line shows it

  static void Describe(TypeBuilder<EarlierContentHash>& type);
};

// Earlier contents that build every scene exactly as the installed content does (their files were
// reworked, not what they make), so that replays recorded on them still play. An entry belongs here
// only once the scene dumps of both contents were compared and found the same.
struct EarlierContent : DataAsset {
  std::string revision;  // where the earlier content is kept: the git revision it was released from
  std::vector<EarlierContentHash> sameAsInstalled;

  static void Describe(TypeBuilder<EarlierContent>& type);

  // Whether content with that hash built the scene as the installed content does; false when the
  // content lists no earlier contents at all.
  static bool BuildsTheSame(ContentStore& content, std::string_view scene, std::uint64_t contentHash);
};

}  // namespace ravelmoor
