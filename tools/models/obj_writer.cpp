/*
 * Turns an indexed mesh into OBJ text. Each triangle corner's position, UV and normal is formatted
 * and looked up in its own pool, which returns the number the face line uses. Matching works on
 * the rounded text, so values that print alike share an entry. Faces collect separately because
 * the pools are complete only after the last triangle.
 */
#include "obj_writer.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace models {

namespace {

// Rounded to the written precision, and never "-0".
std::string number(float value, int decimals) {
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(double(value) * scale) / scale;
  // Negative zero compares equal to zero, so this drops its sign; otherwise -0.000001 would print
  // as "-0.00000" and take a second pool entry.
  if (rounded == 0)
    rounded = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
  return text;
}

// Gives each distinct line its index (from 1) in order of first use.
class Pool {
 public:
  explicit Pool(const char* tag) : tag_(tag) {}
  int index(const std::string& values) {
    // The size is read before the push, so the first line gets 1; a repeat keeps its old number.
    auto [it, added] = index_.try_emplace(values, int(lines_.size()) + 1);
    if (added)
      lines_.push_back(tag_ + values);
    return it->second;
  }
  void write(std::string& out) const {
    for (const std::string& l : lines_)
      out += l + '\n';
  }

 private:
  std::string tag_;
  std::map<std::string, int> index_;
  std::vector<std::string> lines_;
};

}  // namespace

std::string objText(const std::string& name, const qv::MeshData& mesh) {
  Pool positions("v "), uvs("vt "), normals("vn ");
  std::string faces;
  // One or two indices left over at the end are skipped.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    faces += "f";
    for (std::size_t k = 0; k < 3; ++k) {
      const qv::Vertex& v = mesh.vertices[mesh.indices[i + k]];
      int p = positions.index(number(v.position.x, 5) + ' ' + number(v.position.y, 5) + ' ' +
                              number(-v.position.z, 5));
      int t = uvs.index(number(v.uv.x, 4) + ' ' + number(v.uv.y, 4));
      int n = normals.index(number(v.normal.x, 4) + ' ' + number(v.normal.y, 4) + ' ' +
                            number(-v.normal.z, 4));
      faces += ' ' + std::to_string(p) + '/' + std::to_string(t) + '/' + std::to_string(n);
    }
    faces += '\n';
  }
  std::string out = "# " + name + ": written by quorvale-models, metres, y up\n";
  out += "o " + name + '\n';
  positions.write(out);
  uvs.write(out);
  normals.write(out);
  out += faces;
  return out;
}

}  // namespace models
