/*
 * Answers two questions about a save file without writing to it: what it holds, and whether it
 * loads. RunSaveTool checks the arguments, picks Dump or Check, and flushes the output before it
 * returns their status. Both commands get their answer from SaveFile::Inspect. The JSON text comes
 * from walking the member table and reading each member of the record through its stored member
 * pointer.
 */
#include "app/SaveTool.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

#include "persistence/SaveDataCodec.h"
#include "persistence/SaveDataMembers.h"
#include "persistence/SaveFile.h"
#include "platform/QuotedText.h"

namespace ravelmoor {
namespace {

using Json = nlohmann::ordered_json;

// JSON has no literal for these values and the library would write them as null, which here
// already stands for an absent array.
Json NumberJson(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

// The table holds a variant of member pointers. The visitor is compiled once for each pointer
// type, so the branches below are chosen at compile time by the member's own type.
Json MemberValueJson(const SaveData& data, const SaveDataMember& member) {
  return std::visit(
      [&](auto field) -> Json {
        const auto& value = data.*field;
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, float> || std::is_same_v<Value, double>) {
          // A float is shown as the double it converts to exactly, so no digit is lost or invented.
          return NumberJson(static_cast<double>(value));
        } else if constexpr (std::is_arithmetic_v<Value>) {
          return value;
        } else {
          // An absent array is null, while one that is present but has no elements stays [].
          if (!value) return nullptr;
          Json items = Json::array();
          // The cast gives each item its declared element type, which matters where iteration
          // yields a proxy, as std::vector<bool> does.
          for (const auto item : *value) items.push_back(static_cast<typename Value::value_type::value_type>(item));
          return items;
        }
      },
      member.field);
}

// Failures go to err, so out carries either the whole record or nothing.
int Dump(const SaveFile& file, std::ostream& out, std::ostream& err) {
  const SaveFile::ReadResult read = file.Inspect();
  if (!read.data) {
    err << (read.missing ? PrintableText(file.Path().string()) + ": no such file" : read.error) << "\n";
    return 1;
  }
  out << SaveDataJson(*read.data) << "\n";
  return 0;
}

// A bad verdict is still the answer asked for, so it goes to out like a good one; only the status
// differs.
int Check(const SaveFile& file, std::ostream& out) {
  const SaveFile::ReadResult read = file.Inspect();
  if (read.data) {
    out << PrintableText(file.Path().string()) << ": the game would load this file\n";
    return 0;
  }
  if (read.missing) {
    out << PrintableText(file.Path().string()) << ": no such file; the game would start from its first-launch values\n";
  } else {
    out << "the game would not load this file: " << read.error << "\n";
  }
  return 1;
}

}  // namespace

std::string SaveToolUsage() { return "usage: ravelmoor-save dump FILE | ravelmoor-save check FILE"; }

std::string SaveDataJson(const SaveData& data) {
  Json members = Json::array();
  for (const SaveDataMember& member : kSaveDataMembers) {
    // A braced list whose items are all pairs starting with a string becomes a JSON object, not an
    // array.
    members.push_back({{"name", member.name}, {"type", TypeNameOf(member)}, {"value", MemberValueJson(data, member)}});
  }
  const Json record = {{"class", SaveDataCodec::kClassName}, {"members", std::move(members)}};
  return record.dump(2);
}

int RunSaveTool(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  // Help is recognised only as the sole argument: "dump --help" looks for a file named "--help".
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << SaveToolUsage() << "\n";
    return 0;
  }
  if (args.size() != 2 || (args[0] != "dump" && args[0] != "check")) {
    err << SaveToolUsage() << "\n";
    return 2;
  }
  const SaveFile file{std::filesystem::path(args[1])};
  const int status = args[0] == "dump" ? Dump(file, out, err) : Check(file, out);
  // A full disk or a closed pipe on stdout: what was asked for never arrived.
  if (!out.flush()) {
    err << "error: cannot write to standard output: " << std::strerror(errno) << "\n";
    return 1;
  }
  return status;
}

}  // namespace ravelmoor
