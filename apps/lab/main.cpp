// windhop-lab: the flight lab. See LabCommands.h for the commands.
#include "Envelope.h"
#include "LabCommands.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>

int main(int argc, char** argv) {
  CLI::App app{"windhop-lab: inspect and fly aircraft definitions headless"};
  app.require_subcommand(1);

  std::string discoverFile;
  CLI::App* discover = app.add_subcommand("discover", "load an aircraft, print its discovery log and what was found");
  discover->add_option("FILE", discoverFile, "aircraft prefab (scene-format JSON)")->required();

  wh::lab::FlyOptions fly;
  CLI::App* flyCmd = app.add_subcommand("fly", "place an aircraft in a flat test world and fly it, one CSV row per fixed step");
  flyCmd->add_option("FILE", fly.file, "aircraft prefab (scene-format JSON)")->required();
  flyCmd->add_option("--seconds", fly.seconds, "seconds of simulated time")->required()->check(CLI::PositiveNumber);
  flyCmd->add_option("--altitude", fly.altitude, "release height above the ground, m (default 500)")
      ->check(CLI::Range(0.0, 100000.0));
  flyCmd->add_option("--speed", fly.speed, "release speed along the aircraft's forward axis, m/s (default 40)")
      ->check(CLI::Range(-1000.0, 1000.0));
  flyCmd->add_option("--throttle", fly.throttle, "throttle at release, 0..1 (default 0)")->check(CLI::Range(0.0, 1.0));
  flyCmd->add_option("--csv", fly.csv, "write the CSV here instead of standard output");

  wh::lab::EnvelopeOptions envelopeOptions;
  CLI::App* envelopeCmd = app.add_subcommand("envelope", "fly aircraft through the standard envelope tests and compare with their published figures");
  envelopeCmd->add_option("FILE", envelopeOptions.files, "aircraft prefabs (scene-format JSON)")->required();
  envelopeCmd->add_option("--figures", envelopeOptions.figures, "figures file (default: envelopes.json beside each prefab)");
  envelopeCmd->add_option("--plots", envelopeOptions.plots, "draw PNG plots of every test flight here (gnuplot)");
  envelopeCmd->add_option("--csv", envelopeOptions.csv, "write every test flight here as CSV (reference flights)");
  envelopeCmd->add_option("--markdown", envelopeOptions.markdown, "write the table of every aircraft beside its counterpart here");
  const std::string stepHelp =
      "fixed physics step in seconds (default " + fmt::format("{:g}", static_cast<float>(wh::lab::kGameFixedStep)) + ", the Game world's)";
  envelopeCmd->add_option("--step", envelopeOptions.fixedStep, stepHelp)
      ->check(CLI::Range(0.001, 0.05));

  CLI11_PARSE(app, argc, argv);
  if (envelopeCmd->parsed()) return wh::lab::envelope(envelopeOptions, stdout);
  if (discover->parsed()) return wh::lab::discover(discoverFile, stdout);
  return wh::lab::fly(fly, stdout);
}
