// bundler: builds the installed bundle root (and, when asked, a server folder for a newer resource version)
// from a content project and its rules file.

#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/bundler/BundleBuilder.h"
#include "tools/bundler/BundleRules.h"
#include "tools/bundler/BundlerSettings.h"
#include "tools/bundler/ContentProject.h"

namespace {

namespace fs = std::filesystem;
using thimbra::bundler::BundlerSettings;

struct Options {
    fs::path project;
    fs::path rules;
    fs::path settingsFile;
    fs::path output;
    fs::path serverOutput;
    fs::path serverOverlay;
    BundlerSettings settings;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "bundler: %s\n", message.c_str());
    return 1;
}

int Run(Options& options) {
    if (options.rules.empty()) options.rules = options.project / "bundle_rules.json";
    if (options.settingsFile.empty()) options.settingsFile = options.project / "build_settings.json";
    std::string error;
    if (!options.settings.Complete(options.settingsFile.string(), error)) return Fail(error);
    if (!BundlerSettings::IsWellFormedScriptKey(options.settings.scriptKey)) {
        std::fprintf(stderr, "bundler: warning: the script key is not 9 letters followed by 4 digits\n");
    }
    const auto rules = thimbra::bundler::BundleRules::LoadFile(options.rules.string(), error);
    if (!rules) return Fail(error);

    const auto installed =
        thimbra::bundler::ContentProject::Scan(options.project, {}, *rules, options.settings.scriptKey, error);
    if (!installed || !thimbra::bundler::BundleBuilder::Build(*installed, options.settings, options.settings.resVersion,
                                                              options.output, false, error)) {
        return Fail(error);
    }
    std::printf("bundler: %zu assets -> %s\n", installed->Assets().size(), options.output.string().c_str());
    if (options.serverOutput.empty()) return 0;

    if (options.settings.serverResVersion.empty()) {
        return Fail("a server folder needs its resource version (--server-res-version or \"serverResVersion\")");
    }
    const auto server = thimbra::bundler::ContentProject::Scan(options.project, options.serverOverlay, *rules,
                                                               options.settings.scriptKey, error);
    if (!server || !thimbra::bundler::BundleBuilder::Build(*server, options.settings, options.settings.serverResVersion,
                                                           options.serverOutput, true, error)) {
        return Fail(error);
    }
    std::printf("bundler: %zu assets -> %s (resource version %s)\n", server->Assets().size(),
                options.serverOutput.string().c_str(), options.settings.serverResVersion.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Builds the installed bundle root from a content project (a folder holding Assets/AssetsPackage/...):\n"
        "content bundles named by the naming rule, the manifest bundle \"AssetBundles\", the map bundle with\n"
        "\"AssetsMap.bytes\", the version and channel files, and every Lua script encrypted as\n"
        "\"Lua/<path>.lua.bytes\". With --server-out it also builds a server folder for a newer resource version\n"
        "(the same files plus \"assetbundls_size.bytes\").",
        "bundler"};
    Options options;
    app.add_option("--project", options.project, "content project folder")->required()->check(CLI::ExistingDirectory);
    app.add_option("--rules", options.rules, "rules file (default: <project>/bundle_rules.json)");
    app.add_option("--settings", options.settingsFile,
                   "build settings file with the defaults (default: <project>/build_settings.json)");
    app.add_option("--out", options.output, "installed root to write")->required();
    app.add_option("--server-out", options.serverOutput, "server folder to write for a newer resource version");
    app.add_option("--server-overlay", options.serverOverlay,
                   "a tree shaped like the project whose files replace or add to the project's in the server build");
    app.add_option("--script-key", options.settings.scriptKey,
                   "key the Lua scripts are encrypted with (else $THIMBRA_SCRIPT_KEY, else the settings file)");
    app.add_option("--app-version", options.settings.appVersion, "application version");
    app.add_option("--res-version", options.settings.resVersion, "resource version of the installed root");
    app.add_option("--server-res-version", options.settings.serverResVersion, "resource version of the server folder");
    app.add_option("--channel", options.settings.channelName, "distribution channel name");
    CLI11_PARSE(app, argc, argv);
    return Run(options);
}
