/*
 * Tells four kinds of asset apart by dynamic_cast, reads the file each one names and runs that
 * format's decoder over it, keeping only the reason for a refusal. Decoded data lives in locals
 * and is dropped. Read faults and format faults both end in fail(), which appends to the caller's
 * list, so an asset adds at most one error here. Assets of other kinds pass without a check.
 */
#include "app/asset_files.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/ogg.h"
#include "platform/audio/wav.h"
#include "platform/core/content_files.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/ui/sprite.h"

namespace qv {

namespace {

class AssetFileChecker {
 public:
  AssetFileChecker(const std::filesystem::path& dir, ContentErrors& errors)
      : dir_(dir), errors_(errors) {}

  void check(const Asset& asset) {
    if (auto* clip = dynamic_cast<const AudioClip*>(&asset)) {
      std::string why;
      // The match is exact: a clip with another extension, or none, goes to the WAV reader below.
      if (std::filesystem::path(clip->file).extension() == ".ogg") {
        // Decoded to the end and dropped: a streamed clip damaged halfway
        // is caught here, not when the player reaches it.
        std::vector<std::uint8_t> bytes;
        // A false from read() means there is nothing to check or the fault is already reported, so
        // the decoder must not run.
        if (read(asset, "file", clip->file, bytes) && !checkOgg(bytes, why))
          fail(asset, "file", clip->file, why);
        return;
      }
      std::vector<std::uint8_t> bytes;
      if (read(asset, "file", clip->file, bytes) && !readWav(bytes, why))
        fail(asset, "file", clip->file, why);
    } else if (auto* mesh = dynamic_cast<const Mesh*>(&asset)) {
      std::string text, why;
      MeshData data;
      if (read(asset, "file", mesh->file, text) && !parseObj(text, data, why))
        fail(asset, "file", mesh->file, why);
    } else if (auto* material = dynamic_cast<const Material*>(&asset)) {
      image(asset, "texture", material->texture);
    } else if (auto* sprite = dynamic_cast<const Sprite*>(&asset)) {
      image(asset, "image", sprite->image);
    }
  }

 private:
  // Bytes is a byte vector for sounds and images, a string for meshes, whose parser takes text.
  template <class Bytes>
  bool read(const Asset& asset, const char* field, const std::string& file, Bytes& out) {
    // No file: a built-in mesh, or a clip left silent on purpose.
    if (file.empty())
      return false;
    std::string why;
    if (readContentFile(dir_, file, out, &why))
      return true;
    fail(asset, field, file, "cannot read the file: " + why);
    return false;
  }

  // Empty names and procedural textures have no file to read. "wood.png" is looked up as
  // "textures/wood.png", while "textures/wood.png" stays as it is.
  void image(const Asset& asset, const char* field, const std::string& name) {
    Image picture;
    if (name.empty() || proceduralTexture(name, picture))
      return;
    // As the renderer names them.
    std::string file = name.starts_with("textures/") ? name : "textures/" + name;
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (read(asset, field, file, bytes) && !decodeImage(bytes, picture, why))
      fail(asset, field, file, why);
  }

  void fail(const Asset& asset, const char* field, const std::string& file, std::string why) {
    errors_.push_back({file, asset.type().name + " " + asset.name, asset.type().name + "." + field,
                       0, std::move(why)});
  }

  // Both refer to the caller's objects, so a checker must not outlive them.
  const std::filesystem::path& dir_;
  ContentErrors& errors_;
};

}  // namespace

void checkAssetFiles(const std::filesystem::path& contentDir, const AssetStore& store,
                     ContentErrors& errors) {
  AssetFileChecker checker(contentDir, errors);
  for (const auto& asset : store.all())
    checker.check(*asset);
}

}  // namespace qv
