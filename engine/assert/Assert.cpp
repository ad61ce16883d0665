/*
 * Passes a broken contract to the installed handler and aborts if that returns.
 */
#include "engine/assert/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

// Atomic, so a handler can be swapped while another thread is failing a contract. Never null,
// since SetAssertionHandler replaces null.
std::atomic<AssertionHandler> g_handler{&PrintAndAbort};

}  // namespace

void PrintAndAbort(const AssertionFailure& failure) {
    std::fprintf(stderr, "%s:%d: contract broken: %s\n  %s\n", failure.file, failure.line, failure.condition,
                 failure.message);
    std::fflush(stderr);
    std::abort();
}

AssertionHandler SetAssertionHandler(AssertionHandler handler) {
    return g_handler.exchange(handler ? handler : &PrintAndAbort);
}

void AssertionFailed(const char* file, int line, const char* condition, const char* message) {
    g_handler.load()(AssertionFailure{file, line, condition, message});
    // Reached only when the handler returns; keeps the [[noreturn]] promise.
    std::abort();
}

}  // namespace eng
