#pragma once
// A maze of n x n cells carved by a seeded depth-first walk: every cell is
// reachable, and a wall stands east or north of a cell where the walk did
// not pass.

#include <random>
#include <vector>

namespace qv::bench {

struct MazeWalls {
  std::vector<bool> east, north;  // by cell index x + z * n
};

inline MazeWalls carveMaze(int n, unsigned seed = 1) {
  MazeWalls walls{std::vector<bool>(n * n, true), std::vector<bool>(n * n, true)};
  std::vector<bool> seen(n * n, false);
  std::mt19937 rng(seed);
  std::vector<int> stack{0};
  seen[0] = true;
  while (!stack.empty()) {
    int c = stack.back(), x = c % n, z = c / n;
    int options[4], count = 0;
    if (x + 1 < n && !seen[c + 1])
      options[count++] = c + 1;
    if (x > 0 && !seen[c - 1])
      options[count++] = c - 1;
    if (z + 1 < n && !seen[c + n])
      options[count++] = c + n;
    if (z > 0 && !seen[c - n])
      options[count++] = c - n;
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    int d = options[rng() % count];
    if (d == c + 1)
      walls.east[c] = false;
    if (d == c - 1)
      walls.east[d] = false;
    if (d == c + n)
      walls.north[c] = false;
    if (d == c - n)
      walls.north[d] = false;
    seen[d] = true;
    stack.push_back(d);
  }
  return walls;
}

}  // namespace qv::bench
