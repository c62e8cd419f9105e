/*
 * Loads the content folder's JSON files and turns them into engine objects. LoadProject fills the
 * first scene and the layer names, which layer masks in other files are later looked up in.
 * GetTemplate and GetAsset share one pattern: answer from the cache, check the name and file,
 * refuse a name that is still being built, then read, build and cache. Reading fields can call
 * back into both, so loads nest, and beingBuilt_ is what ends a cycle. Errors travel as
 * ContentError; LoadProject and TryGetAsset catch and log them, the other loaders let them
 * through.
 */
#include "platform/content/ContentStore.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/QuotedText.h"
#include "platform/content/ContentError.h"
#include "platform/content/DataAsset.h"
#include "platform/content/FieldValues.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/host/InstalledFiles.h"

namespace ravelmoor {
namespace {

using nlohmann::json;

// Names become file names under the content folder, so separators and ".." are refused: "Rock
// v1.2" passes, "a/b", "a..b" and the empty name do not. The limit of 128 counts bytes.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == ' ' || c == '.';
    if (!allowed) return false;
  }
  return name != "." && name != ".." && name.find("..") == std::string_view::npos;
}

// Marks a file as being built for as long as it is, so that one that contains itself is caught.
class BuildingMark {
 public:
  BuildingMark(std::set<std::string, std::less<>>& beingBuilt, std::string_view name)
      : beingBuilt_(beingBuilt), name_(name) {
    beingBuilt_.insert(name_);
  }
  // Runs on a thrown ContentError too, so a file that failed to load can be asked for again and
  // reports its real error instead of a cycle.
  ~BuildingMark() { beingBuilt_.erase(name_); }

 private:
  std::set<std::string, std::less<>>& beingBuilt_;
  std::string name_;
};

}  // namespace

ContentStore::ContentStore(Engine& engine, std::filesystem::path contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)) {
  layerNames_[0] = "Default";
}

ContentStore::~ContentStore() = default;

// With the content folder at /game/content, /game/content/scenes/A.json shows as
// content/scenes/A.json. A file outside the folder, or one with no relative path to it, is shown
// as given.
std::string ContentStore::DisplayPath(const std::filesystem::path& file) const {
  std::error_code error;
  const std::filesystem::path relative = std::filesystem::relative(file, contentDir_, error);
  if (error || relative.empty() || *relative.begin() == "..") return file.string();
  return (std::filesystem::path("content") / relative).string();
}

namespace {

// Reads and parses a content file, or throws ContentError naming it.
json ReadJsonFile(const std::filesystem::path& file, const std::string& displayPath) {
  std::string text, error;
  if (!InstalledFiles::Read(file, text, error))
    throw ContentError(displayPath + ": cannot open the file (" + error + ")");
  return ParseContentJson(displayPath, text);
}

}  // namespace

// Each check throws and the one handler below logs, so the first problem ends the load. Values are
// stored as they are read: after a failure, the first scene or some layer names may already have
// been set.
bool ContentStore::LoadProject() {
  const std::filesystem::path file = contentDir_ / "project.json";
  const std::string display = DisplayPath(file);
  try {
    // Named as given: "content/project.json" would point at the game's own folder instead.
    if (contentDir_.empty()) {
      throw ContentError("no content folder beside the executable; give the installed files' root with --content-root");
    }
    if (!InstalledFiles::IsFolder(contentDir_)) {
      // The error_code form of exists is needed here: the throwing form raises filesystem_error,
      // which the handler for ContentError would not catch.
      std::error_code error;
      throw ContentError("the content folder " + PrintableText(contentDir_.string()) +
                         (std::filesystem::exists(contentDir_, error) ? " is not a folder" : " does not exist"));
    }
    if (!InstalledFiles::IsFile(file)) {
      throw ContentError(PrintableText(file.string()) +
                         " does not exist: a content folder starts with its project.json");
    }
    const json project = ReadJsonFile(file, display);
    if (!project.is_object()) throw ContentError(display + ": expected a JSON object");
    for (const auto& [key, value] : project.items()) {
      if (key == "firstScene") {
        // Only the form of the name is checked here; whether the scene exists comes out when it is
        // built.
        if (!value.is_string() || !IsPlainName(value.get<std::string>())) {
          throw ContentError(display + ": \"firstScene\" must be a scene name");
        }
        firstScene_ = value.get<std::string>();
      } else if (key == "layers") {
        if (!value.is_array() || value.size() > 32)
          throw ContentError(display + ": \"layers\" must be a list of at most 32 names");
        for (std::size_t i = 0; i < value.size(); ++i) {
          if (!value[i].is_string()) throw ContentError(display + ": layer " + std::to_string(i) + " must be a name");
          // A name's position is its layer index. The list ["Default", "Ground"] sets 0 and 1 and
          // leaves the rest as they were; a first entry replaces the "Default" set by the
          // constructor.
          layerNames_[i] = value[i].get<std::string>();
        }
      } else {
        throw ContentError(display + ": unknown key " + QuotedText(key) + " (project.json has firstScene, layers)");
      }
    }
    if (firstScene_.empty()) throw ContentError(display + ": \"firstScene\" is missing");
  } catch (const ContentError& error) {
    engine_.GetLog().Error(error.what());
    return false;
  }
  return true;
}

// Unused slots hold empty names and are skipped, so asking for "" gives -1 and not the first free
// slot. If a name is listed twice, the lower index wins.
int ContentStore::LayerIndex(std::string_view layerName) const {
  for (std::size_t i = 0; i < layerNames_.size(); ++i) {
    if (!layerNames_[i].empty() && layerNames_[i] == layerName) return static_cast<int>(i);
  }
  return -1;
}

// Returns a reference, so an index outside 0 to 31 gets a static empty string that outlives the
// call.
const std::string& ContentStore::LayerName(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < 32 ? layerNames_[layer] : none;
}

bool ContentStore::HasScene(std::string_view sceneName) const {
  return IsPlainName(sceneName) && InstalledFiles::IsFile(contentDir_ / "scenes" / (std::string(sceneName) + ".json"));
}

TemplateRef ContentStore::GetTemplate(std::string_view templateName) {
  if (const auto cached = templates_.find(templateName); cached != templates_.end()) return cached->second;
  if (std::string why = WhyNoTemplate(templateName); !why.empty()) throw ContentError(why);
  // A template enters the cache only when complete, so a nested request for one under construction
  // gets past the cache and has to be stopped here, or it would recurse without end.
  if (beingBuilt_.contains(templateName)) {
    throw ContentError("template " + QuotedText(templateName) + " contains a copy of itself");
  }
  const std::filesystem::path file = contentDir_ / "templates" / (std::string(templateName) + ".json");
  const std::string display = DisplayPath(file);
  const json description = ReadJsonFile(file, display);
  const BuildingMark mark(beingBuilt_, templateName);

  ObjectBuilder builder(engine_, *this, display, ObjectBuilder::Scope::Template);
  GameObject& root = builder.BuildRoot(description);
  // Fields are read once the root has been built. They may name other templates or assets, which
  // are then loaded inside this call, while the mark still stands.
  builder.ReadFields();
  TemplateRef reference{&root, std::string(templateName)};
  // Reached only if nothing threw, so a template whose fields failed is never handed out from the
  // cache.
  templates_.emplace(std::string(templateName), reference);
  return reference;
}

// The file's "type" chooses which registered class is created, and it must be a data asset type.
// Keys the file leaves out keep the values the new asset came with.
DataAsset& ContentStore::GetAsset(std::string_view assetName) {
  if (const auto cached = assets_.find(assetName); cached != assets_.end()) return *cached->second;
  if (std::string why = WhyNoAsset(assetName); !why.empty()) throw ContentError(why);
  const std::filesystem::path file = contentDir_ / "data" / (std::string(assetName) + ".json");
  const std::string display = DisplayPath(file);
  if (beingBuilt_.contains(assetName)) throw ContentError(display + ": the data asset refers to itself");
  const json description = ReadJsonFile(file, display);
  if (!description.is_object() || !description.contains("type") || !description["type"].is_string()) {
    throw ContentError(display + ": a data asset needs a \"type\"");
  }
  const std::string typeName = description["type"].get<std::string>();
  const TypeInfo* type = engine_.GetTypes().Find(typeName);
  if (!type || type->category != TypeCategory::DataAsset) {
    throw ContentError(display + ": unknown data asset type " + QuotedText(typeName));
  }
  const BuildingMark mark(beingBuilt_, assetName);

  std::unique_ptr<DataAsset> asset = type->createAsset();
  asset->assetName_ = std::string(assetName);
  // There is no object path, the type name stands where a component's would, and the resolver is
  // empty, so a data asset that names a scene object fails; null is still accepted.
  FieldReadContext context{*this, engine_.GetTypes(), display, "", typeName, "", {}};
  ReadDescribedFields(description, *type, type->assetSelf(asset.get()), context, {"type"});
  // Taken before the pointer moves into the map. The asset itself stays where it is, so the
  // reference remains good as long as the map keeps the entry.
  DataAsset& stored = *asset;
  assets_.emplace(std::string(assetName), std::move(asset));
  return stored;
}

// A cached template is accepted without looking at the disk. One still being built also gives an
// empty answer, as its file exists; GetTemplate reports the cycle.
std::string ContentStore::WhyNoTemplate(std::string_view templateName) const {
  if (templates_.contains(templateName)) return {};
  return WhyNoFile("template", "templates", templateName);
}

std::string ContentStore::WhyNoAsset(std::string_view assetName) const {
  if (assets_.contains(assetName)) return {};
  return WhyNoFile("data asset", "data", assetName);
}

// The name is checked before a path is made from it. For a missing Rock template the answer names
// the template and content/templates/Rock.json.
std::string ContentStore::WhyNoFile(std::string_view kind, std::string_view folder, std::string_view name) const {
  const std::string quoted = QuotedText(name);
  if (!IsPlainName(name)) return std::string(kind) + " name " + quoted + " is not a plain name";
  const std::filesystem::path file = contentDir_ / folder / (std::string(name) + ".json");
  if (InstalledFiles::IsFile(file)) return {};
  return "no " + std::string(kind) + " named " + quoted + " (" + DisplayPath(file) + " does not exist)";
}

// Only ContentError turns into null; other exceptions pass through to the caller.
DataAsset* ContentStore::TryGetAsset(std::string_view assetName) {
  try {
    return &GetAsset(assetName);
  } catch (const ContentError& error) {
    engine_.GetLog().Error(error.what());
    return nullptr;
  }
}

// When `jsonText` is given, it is the scene and no file is touched; the name then serves only for
// messages and need not be a plain one.
std::vector<GameObject*> ContentStore::BuildScene(std::string_view sceneName, const std::string* jsonText) {
  json description;
  std::string display;
  if (jsonText) {
    display = "scene " + QuotedText(sceneName);
    description = ParseContentJson(display, *jsonText);
  } else {
    if (!IsPlainName(sceneName)) throw ContentError("scene name " + QuotedText(sceneName) + " is not a plain name");
    const std::filesystem::path file = contentDir_ / "scenes" / (std::string(sceneName) + ".json");
    display = DisplayPath(file);
    if (!InstalledFiles::IsFile(file)) {
      throw ContentError("no scene named " + QuotedText(sceneName) + " (" + display + " does not exist)");
    }
    description = ReadJsonFile(file, display);
  }
  if (!description.is_object()) throw ContentError(display + ": expected a JSON object with \"objects\"");
  for (const auto& [key, value] : description.items()) {
    if (key != "objects") throw ContentError(display + ": unknown key " + QuotedText(key) + " (a scene has objects)");
  }
  if (!description.contains("objects") || !description["objects"].is_array()) {
    throw ContentError(display + ": \"objects\" must be a list of object descriptions");
  }
  ObjectBuilder builder(engine_, *this, display, ObjectBuilder::Scope::Scene);
  // All top-level objects are built before any field is read, so a field can refer to an object
  // that comes later in the list.
  for (const json& object : description["objects"]) builder.BuildRoot(object);
  builder.ReadFields();
  return builder.Roots();
}

}  // namespace ravelmoor
