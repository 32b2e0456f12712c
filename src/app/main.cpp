/*
 * Turns the command line into one run and its exit status. A parse failure gives 2 with the usage
 * on standard error; after that help, version and map-info are tried in this order before any game
 * run, so help wins over headless when both are set.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runs.h"
#include "app/map_info.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto options = vork::ParseCommandLine(arguments);
  if (!options) {
    std::cerr << "vork: " << options.error() << "\n\n" << vork::UsageText();
    return 2;
  }
  if (options.value().help) {
    std::cout << vork::UsageText();
    return 0;
  }
  if (options.value().version) {
    std::cout << vork::VersionText();
    return 0;
  }
  const std::vector<std::string>& command = options.value().command;
  if (!command.empty() && command.front() == "map-info") {
    return vork::RunMapInfo(command[1], std::cout, std::cerr);
  }
  if (options.value().headless) return vork::RunHeadless(options.value());
  return vork::RunDesktop(options.value());
}
