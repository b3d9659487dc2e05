#pragma once
// Small glTF files built in memory: a two-joint arm whose clips put its
// vertices at places worked out by hand, and the means to break it.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qv::test {

struct GltfFixture {
  nlohmann::json doc;
  std::vector<std::uint8_t> bin;

  // Appends floats (or other plain data) as a buffer view; returns its index.
  template <class T>
  int view(const std::vector<T>& data) {
    while (bin.size() % 4)
      bin.push_back(0);
    std::size_t offset = bin.size();
    bin.resize(offset + data.size() * sizeof(T));
    std::memcpy(bin.data() + offset, data.data(), data.size() * sizeof(T));
    doc["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", data.size() * sizeof(T)}});
    return int(doc["bufferViews"].size()) - 1;
  }
  int accessor(int bufferView, int componentType, std::size_t count, const char* type) {
    doc["accessors"].push_back({{"bufferView", bufferView},
                                {"componentType", componentType},
                                {"count", count},
                                {"type", type}});
    return int(doc["accessors"].size()) - 1;
  }
  int floats(const std::vector<float>& data, const char* type, int per) {
    return accessor(view(data), 5126, data.size() / std::size_t(per), type);
  }

  // Joint 0 at the origin, joint 1 a metre up. A quad x in [-0.5, 0.5],
  // y in [1, 2] (both windings) moves with joint 1; vertex 4 at (0, 2, 0) is
  // split half and half. Clip "bend" turns joint 1 from nothing to 90
  // degrees about z over a second (linear); clip "lift" steps joint 0 up a
  // metre at 0.5 s. The material glows red and draws no light.
  static GltfFixture arm() {
    GltfFixture f;
    auto& d = f.doc;
    d["asset"] = {{"version", "2.0"}};
    d["scene"] = 0;
    d["scenes"] = {{{"nodes", {0, 2}}}};
    d["nodes"] = {{{"name", "root"}, {"children", {1}}},
                  {{"name", "arm"}, {"translation", {0, 1, 0}}},
                  {{"name", "body"}, {"mesh", 0}, {"skin", 0}}};
    int pos = f.floats({-0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 2, 0, -0.5f, 2, 0, 0, 2, 0}, "VEC3", 3);
    int nor = f.floats({0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1}, "VEC3", 3);
    std::vector<std::uint8_t> joints = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};
    int jnt = f.accessor(f.view(joints), 5121, 5, "VEC4");
    int wgt =
        f.floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0}, "VEC4", 4);
    std::vector<std::uint16_t> idx = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    int ind = f.accessor(f.view(idx), 5123, idx.size(), "SCALAR");
    d["meshes"] = {
        {{"name", "arm"},
         {"primitives",
          {{{"attributes",
             {{"POSITION", pos}, {"NORMAL", nor}, {"JOINTS_0", jnt}, {"WEIGHTS_0", wgt}}},
            {"indices", ind},
            {"material", 0}}}}}};
    d["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 0, 1}}}},
                       {"emissiveFactor", {1, 0, 0}}}};
    int ibm = f.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,  //
                        1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                       "MAT4", 16);
    d["skins"] = {{{"joints", {0, 1}}, {"inverseBindMatrices", ibm}}};
    float s = std::sqrt(0.5f);
    int bendTimes = f.floats({0, 1}, "SCALAR", 1);
    int bendValues = f.floats({0, 0, 0, 1, 0, 0, s, s}, "VEC4", 4);
    int liftTimes = f.floats({0, 0.5f}, "SCALAR", 1);
    int liftValues = f.floats({0, 0, 0, 0, 1, 0}, "VEC3", 3);
    d["animations"] = {
        {{"name", "bend"},
         {"samplers",
          {{{"input", bendTimes}, {"output", bendValues}, {"interpolation", "LINEAR"}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}},
        {{"name", "lift"},
         {"samplers", {{{"input", liftTimes}, {"output", liftValues}, {"interpolation", "STEP"}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}}}}}};
    return f;
  }

  std::vector<std::uint8_t> glb() {
    doc["buffers"] = {{{"byteLength", bin.size()}}};
    std::string json = doc.dump();
    while (json.size() % 4)
      json.push_back(' ');
    std::vector<std::uint8_t> b = bin;
    while (b.size() % 4)
      b.push_back(0);
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    u32(std::uint32_t(12 + 8 + json.size() + 8 + b.size()));
    u32(std::uint32_t(json.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    u32(std::uint32_t(b.size()));
    u32(0x004E4942);
    out.insert(out.end(), b.begin(), b.end());
    return out;
  }
};

}  // namespace qv::test
