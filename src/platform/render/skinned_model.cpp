/*
 * Reads a model file from the content folder and parses it into the data that renderers bind to.
 * Content loading reports a failure as a content error, while code that calls load directly gets
 * the reason as text.
 */
#include "platform/render/skinned_model.h"

#include "platform/core/content_files.h"

namespace qv {

QV_DEFINE_TYPE(SkinnedModel, "SkinnedModel", Asset)

void SkinnedModel::reflect(TypeBuilder<SkinnedModel>& type) {
  type.field("file", &SkinnedModel::file);
}

// Copies share the parsed data, which is const, but not the GPU slot.
SkinnedModel::SkinnedModel(const SkinnedModel& other)
    : Asset(other), file(other.file), data_(other.data_) {}

bool SkinnedModel::load(const std::filesystem::path& contentDir, std::string& error) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (file.empty()) {
    error = "names no file";
    return false;
  }
  if (!readContentFile(contentDir, file, bytes, &why)) {
    error = "cannot read " + file + " (" + why + ")";
    return false;
  }
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  // Resolves names against the model's folder: "skin.png" in "models/m.gltf" reads
  // "models/skin.png".
  ModelFileReader beside = [&](const std::string& uri, std::vector<std::uint8_t>& out,
                               std::string& reason) {
    return readContentFile(contentDir, folder / uri, out, &reason);
  };
  auto data = std::make_shared<ModelData>();
  std::string fault;
  if (!readGltfModel(bytes, beside, *data, fault)) {
    error = file + ": " + fault;
    return false;
  }
  // Replaced only after a full parse, so a failed load keeps the earlier data.
  data_ = std::move(data);
  return true;
}

void SkinnedModel::readContent(const AssetSource& source, ContentErrors& errors) {
  std::string error;
  if (!load(source.contentDir, error))
    errors.push_back({source.file, name, "file", source.line, "model " + name + ": " + error});
}

}  // namespace qv
