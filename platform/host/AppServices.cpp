/*
 * Finds and creates the game's data folder, opens the preferences stored in it, and passes web
 * addresses to the system's browser. The constructor settles the folder before anything else,
 * because the preferences file is placed beneath it. OpenUrl checks the form of the address and
 * then looks for a way to launch a browser before SDL is called; a failure at any of these steps
 * is logged and returned as false.
 */
#include "platform/host/AppServices.h"

#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/host/Preferences.h"

namespace ravelmoor {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool IsControlOrSpace(unsigned char c) { return c <= 0x20 || c == 0x7f; }

bool IsWebAddress(std::string_view url) {
  std::size_t schemeLength = 0;
  constexpr std::string_view schemes[] = {"http://", "https://"};
  // At most one scheme can match, since their fifth characters differ (':' and 's'), so the order
  // of the list does not matter.
  for (const std::string_view scheme : schemes) {
    if (StartsWithIgnoringCase(url, scheme)) schemeLength = scheme.size();
  }
  // The scheme alone names no page.
  if (schemeLength == 0 || url.size() == schemeLength) return false;
  for (const char c : url) {
    if (IsControlOrSpace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A refused address may hold a line break; escaping keeps it from forging lines in the log.
std::string Printable(std::string_view text) {
  std::string printable;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      // Room for a backslash, 'x', two hex digits and the terminator: a line feed becomes \x0a.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      printable += escaped;
    } else {
      printable += c;
    }
  }
  return printable;
}

// SDL hands the address to xdg-open and calls that a success once it has forked, whether or not
// a browser could come of it; what would stop one is looked for first.
std::string BrowserProblem() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return "no desktop session to show a browser in";
  const char* searched = std::getenv("PATH");
  std::string_view folders = searched ? searched : "";
  while (!folders.empty()) {
    // For "/usr/bin:/bin" the first turn tests "/usr/bin" and keeps "/bin"; the second finds no
    // colon, takes the rest and leaves nothing, which ends the loop.
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (folder.empty()) continue;
    if (::access((std::string(folder) + "/xdg-open").c_str(), X_OK) == 0) return {};
  }
  return "no xdg-open on the PATH to hand the address to a browser (the xdg-utils package has it)";
#else
  return {};
#endif
}

}  // namespace

std::filesystem::path AppServices::PerUserDataFolder(std::string& problem) {
  char* prefPath = SDL_GetPrefPath("Ravelmoor", "Ravelmoor");
  if (prefPath == nullptr) {
    problem = SDL_GetError();
    return {};
  }
  // SDL allocated this buffer, so the text is copied before SDL_free releases it.
  std::string folder = prefPath;
  SDL_free(prefPath);
  // SDL ends the path with a separator; game code adds its own.
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// A folder passed in is used as given. An uncreatable folder is logged and construction goes on,
// so the preferences object exists either way.
AppServices::AppServices(Log& log, std::filesystem::path dataFolder) : log_(log), dataFolder_(std::move(dataFolder)) {
  if (dataFolder_.empty()) {
    std::string problem;
    dataFolder_ = PerUserDataFolder(problem);
    if (dataFolder_.empty()) {
      std::error_code error;
      dataFolder_ = std::filesystem::current_path(error) / "ravelmoor-data";
      log_.Error("cannot find the per-user data folder (" + problem + "), using '" + dataFolder_.string() + "'");
    }
  }
  std::error_code error;
  std::filesystem::create_directories(dataFolder_, error);
  if (error) {
    log_.Error("cannot create the data folder '" + dataFolder_.string() + "': " + error.message());
  }
  preferences_ = std::make_unique<Preferences>(dataFolder_ / "preferences.json", log_);
}

// Defined here because unique_ptr needs the complete Preferences type to delete it.
AppServices::~AppServices() = default;

bool AppServices::OpenUrl(std::string_view url) {
  if (!IsWebAddress(url)) {
    log_.Error("refusing to open '" + Printable(url) + "': only http:// and https:// addresses" +
               " without spaces or control characters are opened");
    return false;
  }
  const std::string address(url);
  if (const std::string problem = BrowserProblem(); !problem.empty()) {
    // The address can be logged unescaped from here on, since IsWebAddress has already ruled out
    // control characters.
    log_.Error("cannot open '" + address + "' in the browser: " + problem);
    return false;
  }
  if (SDL_OpenURL(address.c_str()) != 0) {
    log_.Error("cannot open '" + address + "' in the browser: " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace ravelmoor
