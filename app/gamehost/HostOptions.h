#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/gamehost/BattleOptions.h"

namespace thimbra::host {

// What gamehost was asked to do, from its command line.
struct HostOptions {
    std::int64_t frames = 0;   // 0: no frame limit
    double seconds = 0;        // 0: no time limit
    std::string reportFile;    // JSON summary of the run, if set
    std::string appDataDir;    // the application's installed data (built-in resources, installed bundles)
    std::string launchScene = "scenes/launch";
    // The persistent data folder (settings, downloaded bundles); emptied first with `reset`.
    std::string dataDir;
    bool reset = false;
    // The start-up base address of the content network; empty starts the embedded content server on `serverRoot`.
    std::string contentUrl;
    std::string serverRoot;
    // PEM file of the manifest public key; empty: the environment's or build's setting, else
    // "<appDataDir>/manifest_public.pem".
    std::string manifestKeyFile;
    // Show the lines the crash-report agent's handler logs for every report.
    bool verbose = false;
    // Tips are answered from the keyboard (else with their first button).
    bool interactive = false;
    // Unattended retries: the wait before the first (doubling up to the cap) and how many before giving up.
    double retryWaitSeconds = 1;
    double retryWaitMaxSeconds = 5;
    int retries = 5;
    // Frames follow each other as fast as they can instead of at the launch's frame rate (headless runs).
    bool uncapped = false;
    // End the run framesAfterStart frames after the game scripts started (when no frame limit is given), unless
    // the game keeps a battle status: then the battle plays to its end, unless framesAfterStart was given.
    bool stopAfterGameStart = false;
    std::int64_t framesAfterStart = 120;
    bool framesAfterStartGiven = false;
    BattleOptions battle;
    // Where the battle's per-frame hashes go (stdout, which carries nothing else in that mode).
    std::FILE* hashOut = stdout;
};

}  // namespace thimbra::host
