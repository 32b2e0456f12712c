#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace vork {

/// What `vork` was asked to do.
struct Options {
  bool help = false;
  bool version = false;  // print the game's version and exit
  bool headless = false;
  std::string script;              // a file, or "-" for standard input; empty: none
  std::uint64_t seed = 1;          // the shared random generator's seed
  double dt = 1.0 / 60;            // (s) fixed frame time of a headless run, > 0
  std::string store;               // settings store file; empty: the per-user one
  std::string scene;               // scene to start in; empty: scene 0
  std::string region;              // player's country, two capitals; empty: the locale's
  int width = 1280, height = 720;  // (pixels) screen size
  bool fullscreen = false;
  std::string screenshot;  // with a window: a PNG of frame `frames` is written here, then exit
  int frames = 0;          // with a window: frames to run before exiting (0: until closed)
  bool touch = false;      // the mouse acts as a finger on a touch screen
  double ad_fill = 1;      // share of advert requests that get an advert, 0..1
  double ad_delay = 2;     // (s of real time) an advert takes to load, >= 0
  std::vector<std::string> command;  // a subcommand and its arguments, e.g. map-info PICTURE
};

/// Reads the command line; an unknown flag or a malformed value is an error naming it.
Result<Options> ParseCommandLine(const std::vector<std::string>& arguments);

/// The text of `vork --help`.
std::string UsageText();

/// The line of `vork --version`: the game's name and the version it was built as.
std::string VersionText();

}  // namespace vork
