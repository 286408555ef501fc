// windhop-lab: the flight lab. See LabCommands.h for the commands.
//
// Exit status: 0 done, 1 a file could not be loaded, flown or written, 2 a bad command
// line (one line on stderr naming the option), 2 from `envelope` also when a
// figure fails, 3 from `trim` when no trim exists.
#include "apps/lab/envelope/Envelope.h"
#include "LabCommands.h"
#include "Trim.h"

#include "apps/common/NumberOption.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using wh::cli::inRange;

// The --step options of fly, trim and envelope share this check, so all three accept the same
// range: 0.001 s is 1000 physics steps per simulated second, 0.05 s is 20.
const CLI::Validator kStep = inRange(0.001, 0.05, "s");
const CLI::Validator kChannel = inRange(0, 1, "");

// Has to name the same commands as the add_subcommand calls and the error text in main. A command
// added there but not here is turned away with status 2 before CLI11 sees it.
const char* const kCommands[] = {"discover", "fly", "trim", "envelope"};

}  // namespace

// Options are bound to local variables, parsing fills them, then the one chosen command runs and
// its return value becomes the exit status. CLI11 keeps references to the bound variables, so they
// have to stay alive and in place until parsing is over.
int main(int argc, char** argv) {
  // CLI11 answers a mistyped command with "A subcommand is required".
  if (argc > 1 && argv[1][0] != '-') {
    // A first argument that starts with a dash, such as --help, skips this check and goes straight
    // to CLI11. An empty first argument has no dash, so it is reported here as unknown.
    bool known = false;
    for (const char* c : kCommands) known = known || std::strcmp(argv[1], c) == 0;
    if (!known) {
      std::fprintf(stderr, "windhop-lab: unknown command \"%s\": expected discover, fly, trim or envelope\n", argv[1]);
      return 2;
    }
  }
  CLI::App app{"windhop-lab: inspect and fly aircraft definitions headless"};
  // Exactly one command per run. The dispatch at the end relies on this when it treats fly as the
  // remaining case.
  app.require_subcommand(1);

  std::string discoverFile;
  CLI::App* discover = app.add_subcommand("discover", "load an aircraft, print its discovery log and what was found");
  discover->add_option("FILE", discoverFile, "aircraft prefab (scene-format JSON)")->required();

  // An option left off the command line keeps the value its member was initialised with. The
  // defaults quoted in the help texts are literal words, so a changed initialiser needs its help
  // text changed too.
  wh::lab::FlyOptions fly;
  CLI::App* flyCmd = app.add_subcommand("fly", "place an aircraft in a flat test world and fly it, one CSV row per fixed step");
  flyCmd->add_option("FILE", fly.file, "aircraft prefab (scene-format JSON)")->required();
  flyCmd->add_option("--seconds", fly.seconds, "seconds of simulated time")->required()->check(inRange(0, 100000, "s", true));
  flyCmd->add_option("--step", fly.fixedStep, "fixed physics step in seconds (default: the Game world's)")->check(kStep);
  flyCmd->add_option("--altitude", fly.altitude, "release height above the ground, m (default 500)")
      ->check(inRange(0, 100000, "m"));
  flyCmd->add_option("--speed", fly.speed, "release speed, m/s (default 40): along the nose, or level with --pitch")
      ->check(inRange(-1000, 1000, "m/s"));
  flyCmd->add_option("--pitch", fly.pitch, "release pitch, deg nose up, with the velocity level (default: the prefab's attitude)")
      ->check(inRange(-90, 90, "deg"));
  flyCmd->add_option("--throttle", fly.throttle, "throttle from release, 0..1 (default 0)")->check(kChannel);
  flyCmd->add_option("--elevator", fly.elevator, "elevator from release, 0..1 (default 0.5, neutral)")->check(kChannel);
  flyCmd->add_option("--aileron", fly.ailerons, "ailerons from release, 0..1 (default 0.5, neutral)")->check(kChannel);
  flyCmd->add_option("--rudder", fly.rudder, "rudder from release, 0..1 (default 0.5, neutral)")->check(kChannel);
  flyCmd->add_option("--flaps", fly.flaps, "flaps from release, 0..1 (default 0)")->check(kChannel);
  flyCmd->add_option("--inputs", fly.inputs, "CSV timeline of time,channel,value rows (docs/lab-inputs.md)");
  flyCmd->add_option("--csv", fly.csv, "write the CSV here instead of standard output");

  wh::lab::TrimOptions trimOptions;
  CLI::App* trimCmd = app.add_subcommand("trim", "find the elevator and throttle for steady level flight at a true airspeed");
  trimCmd->add_option("FILE", trimOptions.file, "aircraft prefab (scene-format JSON)")->required();
  trimCmd->add_option("--speed", trimOptions.speed, "true airspeed, m/s")->required()->check(inRange(1, 1000, "m/s"));
  trimCmd->add_option("--altitude", trimOptions.altitude, "height above the sea-level ground, m (default 500)")
      ->check(inRange(10, 20000, "m"));
  trimCmd->add_option("--step", trimOptions.fixedStep, "fixed physics step in seconds (default: the Game world's)")
      ->check(kStep);

  wh::lab::EnvelopeOptions envelopeOptions;
  CLI::App* envelopeCmd = app.add_subcommand("envelope", "fly aircraft through the standard envelope tests and compare with their published figures");
  // Bound to a vector, so one run takes several prefabs: "envelope a.json b.json" fills files with
  // two entries in that order.
  envelopeCmd->add_option("FILE", envelopeOptions.files, "aircraft prefabs (scene-format JSON)")->required();
  envelopeCmd->add_option("--figures", envelopeOptions.figures, "figures file (default: envelopes.json beside each prefab)");
  envelopeCmd->add_option("--plots", envelopeOptions.plots, "draw PNG plots of every test flight here (gnuplot)");
  envelopeCmd->add_option("--csv", envelopeOptions.csv, "write every test flight here as CSV (reference flights)");
  envelopeCmd->add_option("--markdown", envelopeOptions.markdown, "write the table of every aircraft beside its counterpart here");
  // Built from the constant, so the default shown in the help follows kGameFixedStep when that
  // changes.
  const std::string stepHelp =
      "fixed physics step in seconds (default " + fmt::format("{:g}", static_cast<float>(wh::lab::kGameFixedStep)) + ", the Game world's)";
  envelopeCmd->add_option("--step", envelopeOptions.fixedStep, stepHelp)
      ->check(kStep);

  // A status of 0 or more ends the program here; a negative one means a command is to be run. The
  // count and parsed queries below are meaningful only after this call.
  if (int status = wh::cli::parse(app, argc, argv, "windhop-lab"); status >= 0) return status;
  // The pitch value alone cannot tell an omitted option from a given one: "--pitch 0" asks for a
  // level nose, while no --pitch keeps the prefab's attitude.
  fly.pitchGiven = flyCmd->count("--pitch") > 0;
  if (envelopeCmd->parsed()) {
    // Checked here: the harness would first look for the figures beside a missing prefab and name those.
    for (const std::string& f : envelopeOptions.files)
      if (std::error_code ec; !std::filesystem::is_regular_file(f, ec)) {
        // The error_code overloads report a failed lookup as false instead of throwing. A
        // directory gives "not a regular file", a missing path "no such file". The first bad path
        // ends the run before any aircraft is flown.
        std::fprintf(stderr, "windhop-lab: %s: cannot be read: %s\n", f.c_str(),
                     std::filesystem::exists(f, ec) ? "not a regular file" : "no such file");
        return 1;
      }
    return wh::lab::envelope(envelopeOptions, stdout);
  }
  if (discover->parsed()) return wh::lab::discover(discoverFile, stdout);
  if (trimCmd->parsed()) return wh::lab::trim(trimOptions, stdout);
  return wh::lab::fly(fly, stdout);
}
