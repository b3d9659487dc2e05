/*
 * Turns the command line into options for runGame(); a bad one exits with 2, while help and
 * version exit with 0 before any game starts.
 */
#include <cstdio>

#include "app/game_registry.h"
#include "app/headless_runner.h"
#include "app/runner_options.h"

int main(int argc, char** argv) {
  qv::RunnerOptions options;
  std::string error;
  if (!qv::parseRunnerOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "quorvale: %s\n%s", error.c_str(), qv::runnerUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(qv::runnerUsage(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("quorvale %s\n", QV_VERSION);
    return 0;
  }
  return qv::runGame(options, qv::gameRegistry());
}
