/*
 * Gathers named values of mixed types into one flat list that a reader walks in the order the
 * names first appeared. The Set overloads convert what callers pass to the few types the variant
 * holds, and each hands over to Put, which keeps every key unique.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ravelmoor {

// Named figures of the game's state, in the order they were set, for the headless report.
class StateReport {
 public:
  using Value = std::variant<bool, std::int64_t, double, std::string, std::vector<std::string>, std::vector<double>>;

  void Set(std::string_view key, bool value) { Put(key, value); }
  void Set(std::string_view key, int value) { Put(key, static_cast<std::int64_t>(value)); }
  void Set(std::string_view key, std::int64_t value) { Put(key, value); }
  void Set(std::string_view key, float value) { Put(key, static_cast<double>(value)); }
  void Set(std::string_view key, double value) { Put(key, value); }
  void Set(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
  // Without this overload a string literal would become a bool, since pointer to bool is a
  // standard conversion and beats the one to string_view.
  void Set(std::string_view key, const char* value) { Put(key, std::string(value)); }
  void Set(std::string_view key, std::vector<std::string> values) { Put(key, std::move(values)); }
  void Set(std::string_view key, std::vector<double> values) { Put(key, std::move(values)); }

  const std::vector<std::pair<std::string, Value>>& Entries() const { return entries_; }

 private:
  void Put(std::string_view key, Value value) {
    for (auto& entry : entries_) {
      // A key set again keeps its first place in the list and takes the new value, even one of
      // another type.
      if (entry.first == key) {
        entry.second = std::move(value);
        return;
      }
    }
    entries_.emplace_back(std::string(key), std::move(value));
  }

  std::vector<std::pair<std::string, Value>> entries_;
};

}  // namespace ravelmoor
