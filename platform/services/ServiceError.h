#pragma once

#include <string>

namespace ravelmoor {

// What an outside service says went wrong, printable for the log.
struct ServiceError {
  int code = 0;
  std::string message;

  std::string Text() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

}  // namespace ravelmoor
