#pragma once

#include <stdexcept>
#include <string>

namespace ravelmoor {

// Bad content: one line naming the file, the object and the field. Thrown only inside the
// content loader and caught where a load starts; game code never sees it.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ravelmoor
