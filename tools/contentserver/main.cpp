// contentserver: serves a content folder and the start-up URL list over HTTP on 127.0.0.1 until stopped
// (Ctrl-C or SIGTERM).
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>

#include "tools/contentserver/ContentServer.h"

namespace {

// Blocks the stop signals in every thread, so that the main thread alone takes them with sigwait.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this must run before the first
    // one is started; threads that already exist are not affected.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

}  // namespace

int main(int argc, char** argv) {
    thimbra::tools::ContentServerSettings settings;
    CLI::App app{"Serves a content folder and the start-up URL list over HTTP on 127.0.0.1."};
    app.add_option("folder", settings.root, "the folder to serve")->required()->check(CLI::ExistingDirectory);
    app.add_option("-p,--port", settings.port, "port to listen on; 0 lets the system choose")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--release-path", settings.releasePath, "where the URL list answers for release builds")
        ->capture_default_str();
    app.add_option("--test-path", settings.testPath, "where the URL list answers in test mode")->capture_default_str();
    app.add_option("--need-version", settings.needVersion,
                   "lowest application version that may take resource updates")
        ->capture_default_str();
    app.add_option("--resource-url", settings.resourceUrl,
                   "resource server base address in the URL list (ending with /); default: this server");
    app.add_option("--throttle", settings.bytesPerSecond,
                   "send files at no more than this many bytes a second (0: no limit), to catch clients mid-download")
        ->capture_default_str();
    // Returns from main on a bad option or --help, before anything is bound.
    CLI11_PARSE(app, argc, argv);

    // Has to come before Start. A server thread with these signals unblocked could receive one,
    // and its default action would end the process without Stop.
    const sigset_t stopSignals = BlockStopSignals();
    thimbra::tools::ContentServer server(settings);
    std::string error;
    if (!server.Start(error)) {
        std::cerr << "contentserver: " << error << "\n";
        return 1;
    }
    // Url ends with "/" and the default release path begins with one, so the last character is cut
    // off before joining them. std::endl flushes, so that a program reading the output through a
    // pipe gets the address before the wait below.
    std::cout << "Serving " << settings.root.string() << " at " << server.Url() << "\n"
              << "URL list: " << server.Url().substr(0, server.Url().size() - 1) << settings.releasePath << "/"
              << thimbra::tools::ContentServer::kUrlListFile << std::endl;
    int received = 0;
    // Sleeps until one of the two signals arrives. One sent since they were blocked stays pending
    // and is taken at once, so an early Ctrl-C is not lost.
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
