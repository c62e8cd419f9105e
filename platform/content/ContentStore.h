#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/TemplateRef.h"

namespace ravelmoor {

class DataAsset;
class Engine;
class GameObject;
struct FieldType;

// The game's content folder: project.json (first scene, layer names), scenes/NAME.json,
// templates/NAME.json and data/NAME.json. Templates and data assets are built once, on first use,
// and live as long as the engine.
class ContentStore {
 public:
  ContentStore(Engine& engine, std::filesystem::path contentDir);
  ~ContentStore();

  // Reads project.json. Returns false, with the error logged, when it is missing or bad.
  bool LoadProject();
  const std::filesystem::path& ContentDir() const { return contentDir_; }
  const std::string& FirstScene() const { return firstScene_; }
  // The index of a layer name, or -1.
  int LayerIndex(std::string_view layerName) const;
  const std::string& LayerName(int layer) const;
  bool HasScene(std::string_view sceneName) const;

  // These throw ContentError; they are meant for the content loader. Game code reaches templates
  // and assets through its designer fields.
  TemplateRef GetTemplate(std::string_view templateName);
  DataAsset& GetAsset(std::string_view assetName);
  // Why there is no template (or data asset) of that name to read, or empty when there is; lets
  // the loader name the object and field that asked for it.
  std::string WhyNoTemplate(std::string_view templateName) const;
  std::string WhyNoAsset(std::string_view assetName) const;
  // The top-level objects of a scene, built but not yet in the world.
  std::vector<GameObject*> BuildScene(std::string_view sceneName, const std::string* jsonText);

  // An asset by name for code outside the content (tools, tests); null with the error logged
  // when it cannot be loaded.
  DataAsset* TryGetAsset(std::string_view assetName);

  // "content/scenes/GameScene.json", as messages name files.
  std::string DisplayPath(const std::filesystem::path& file) const;

 private:
  std::string WhyNoFile(std::string_view kind, std::string_view folder, std::string_view name) const;

  Engine& engine_;
  std::filesystem::path contentDir_;
  std::string firstScene_;
  std::array<std::string, 32> layerNames_;
  std::map<std::string, TemplateRef, std::less<>> templates_;
  std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets_;
  std::set<std::string, std::less<>> beingBuilt_;
};

}  // namespace ravelmoor
