/*
 * Turns the program's arguments into an Options value or a message saying what is wrong.
 * ParseCommandLine walks the arguments once, checking each value as it is read, and afterwards
 * refuses options that do not go together. The first problem found ends the parse, and an option
 * given twice keeps its last value. Nothing is carried out here: help, version and commands are
 * only recorded for the caller.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>

#include "platform/automation/shown_text.h"
#include "platform/consent/consent_region.h"

namespace vork {
namespace {

constexpr double kMaxAdDelay = 3600;  // (s) an hour: longer is a typing slip

// Succeeds only if the number takes up the whole text, so "12x", an empty text and " 5" all fail.
// For floating-point types from_chars also accepts "nan" and "inf", which callers have to refuse
// themselves. After a failure `out` may already be changed, as "12x" stores 12.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a number. Each side has to lie between 1 and 16384.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
         width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

}  // namespace

// The defaults and option names are written out by hand, so a change in ParseCommandLine or in the
// defaults of Options has to be repeated here.
std::string UsageText() {
  return R"(usage: vork [options]
       vork map-info PICTURE

Vork: a huge reptile loose in an underground facility. Without options it opens a window
and plays the game.

options:
  --help              show this text and exit
  --version           print the game's version and exit
  --headless          run without a window or sound device, at a fixed frame time
  --script FILE|-     run the automation script FILE ("-": standard input), then exit
  --seed N            seed of the shared random generator (default 1)
  --dt SECONDS        fixed frame time of a headless run (default 1/60)
  --store PATH        settings store file (default: the per-user Vork folder)
  --scene NAME        start in scene NAME instead of the loading screen
  --region CODE       the player's country, two letters (default: from the system locale);
                      decides whether the European consent rules apply
  --size WxH          screen size in pixels (default 1280x720)
  --fullscreen        start in fullscreen (F11 toggles it)
  --screenshot FILE   write a PNG of the window's frame N (see --frames; default 1), then exit
  --frames N          run N frames in the window, then exit
  --touch             touch controls: the on-screen sticks, and the mouse acts as a finger
  --ad-fill SHARE     share of advert requests that get an advert, 0 to 1 (default 1)
  --ad-delay SECONDS  real time an advert takes to load, and the service to start (default 2)

commands:
  map-info PICTURE    print what a facility map picture holds
)";
}

std::string VersionText() {
  // VORK_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
  return "vork " VORK_VERSION "\n";
}

// Expects the arguments without the program's name, which would be refused as an unknown option.
Result<Options> ParseCommandLine(const std::vector<std::string>& arguments) {
  using Parsed = Result<Options>;
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    // Takes the next argument as the value, whatever it looks like, and moves `i` past it:
    // "--script --headless" names a file called --headless. At the end of the list it returns
    // false and leaves `out` alone.
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) return false;
      out = arguments[++i];
      return true;
    };
    std::string text;
    // Once a command has been seen, everything after it belongs to the command, even words that
    // start with dashes. Options therefore have to come before it: "map-info a.png --touch" ends
    // up with three words and is refused by the count below.
    if (!options.command.empty()) {
      options.command.push_back(flag);
    } else if (flag == "--help" || flag == "-h") {
      options.help = true;
    } else if (flag == "--version") {
      options.version = true;
    } else if (flag == "--headless") {
      options.headless = true;
    } else if (flag == "--fullscreen") {
      options.fullscreen = true;
    } else if (flag == "--script") {
      if (!value(options.script) || options.script.empty())
        return Parsed::Fail("--script needs a file or -");
    } else if (flag == "--seed") {
      if (!value(text) || !ParseNumber(text, options.seed))
        return Parsed::Fail("--seed needs a whole number of 0 or more, not " + Quoted(text));
    } else if (flag == "--dt") {
      // isfinite catches "nan", for which both comparisons are false and which would otherwise
      // pass as a frame time.
      if (!value(text) || !ParseNumber(text, options.dt) || !std::isfinite(options.dt) ||
          options.dt <= 0 || options.dt > 1) {
        return Parsed::Fail("--dt needs seconds above 0 and at most 1, not " + Quoted(text));
      }
    } else if (flag == "--store") {
      if (!value(options.store) || options.store.empty())
        return Parsed::Fail("--store needs a path");
    } else if (flag == "--scene") {
      if (!value(options.scene) || options.scene.empty())
        return Parsed::Fail("--scene needs a scene name");
    } else if (flag == "--region") {
      const std::optional<std::string> code = value(text) ? ParseRegionCode(text) : std::nullopt;
      if (!code) {
        return Parsed::Fail("--region needs a two-letter country code such as DE or US, not " +
                            Quoted(text));
      }
      options.region = *code;
    } else if (flag == "--size") {
      if (!value(text) || !ParseSize(text, options.width, options.height)) {
        return Parsed::Fail("--size needs WIDTHxHEIGHT in pixels, not " + Quoted(text));
      }
    } else if (flag == "--screenshot") {
      if (!value(options.screenshot) || options.screenshot.empty())
        return Parsed::Fail("--screenshot needs a file to write");
    } else if (flag == "--frames") {
      // 0 is refused because the checks after the loop read a count above 0 as a request for a
      // picture run.
      if (!value(text) || !ParseNumber(text, options.frames) || options.frames <= 0)
        return Parsed::Fail("--frames needs a whole number above 0, not " + Quoted(text));
    } else if (flag == "--touch") {
      options.touch = true;
    } else if (flag == "--ad-fill") {
      // Written as !(x >= 0) and not x < 0 so that "nan" is refused too; "inf" fails the upper
      // bound. --ad-delay does the same.
      if (!value(text) || !ParseNumber(text, options.ad_fill) || !(options.ad_fill >= 0) ||
          options.ad_fill > 1) {
        return Parsed::Fail("--ad-fill needs a share from 0 to 1, not " + Quoted(text));
      }
    } else if (flag == "--ad-delay") {
      if (!value(text) || !ParseNumber(text, options.ad_delay) || !(options.ad_delay >= 0) ||
          options.ad_delay > kMaxAdDelay) {
        return Parsed::Fail("--ad-delay needs seconds from 0 to 3600, not " + Quoted(text));
      }
    } else if (flag == "map-info") {
      options.command.push_back(flag);
    } else {
      return Parsed::Fail("unknown option " + Quoted(flag));
    }
  }
  // The command's own name counts, so 2 means map-info and one picture.
  if (!options.command.empty() && options.command.front() == "map-info" &&
      options.command.size() != 2) {
    return Parsed::Fail("map-info needs one PICTURE");
  }
  // The combinations are checked only after the loop, so the order in which the options were given
  // does not matter.
  const bool picture_run = !options.screenshot.empty() || options.frames > 0;
  if (options.headless && picture_run) {
    return Parsed::Fail("--screenshot and --frames need a window: drop --headless");
  }
  if (!options.script.empty() && picture_run) {
    return Parsed::Fail("with --script, use the script's frames and screenshot lines instead");
  }
  // A headless run has no player, so it needs a script, unless the call only asks for help, the
  // version or a command: "--headless --version" passes.
  if (options.headless && options.script.empty() && options.command.empty() && !options.help &&
      !options.version) {
    return Parsed::Fail("--headless needs --script FILE|- to say what to do");
  }
  return Parsed::Ok(std::move(options));
}

}  // namespace vork
