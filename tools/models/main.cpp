// quorvale-models OUTDIR: writes every item and device model of the game as
// a Wavefront OBJ file into OUTDIR. The same bytes on every run.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "models.h"
#include "obj_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvale-models OUTDIR\n");
    return 2;
  }
  std::filesystem::path dir(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int failed = 0;
  for (const models::Model& m : models::allModels()) {
    std::filesystem::path file = dir / m.file;
    std::string stem = std::filesystem::path(m.file).stem().string();
    std::ofstream out(file, std::ios::binary);
    out << models::objText(stem, m.mesh);
    if (!out) {
      std::fprintf(stderr, "quorvale-models: cannot write %s\n", file.string().c_str());
      ++failed;
      continue;
    }
    std::printf("%-24s %6zu triangles\n", m.file.c_str(), m.mesh.indices.size() / 3);
  }
  return failed ? 1 : 0;
}
