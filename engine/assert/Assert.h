#pragma once
// Contracts: conditions a caller must keep, checked in every build the project makes (the default build defines
// NDEBUG, so the standard assert would be compiled out and no test would ever see a broken contract).
//
//     ENG_ASSERT(index < size_, "Pool::At: the index must be below Size(); ask Size() first");
//
// The message says what the caller did wrong and how to put it right. Configuring with -DTHIMBRA_ASSERTS=OFF
// compiles the checks out (the condition is then not evaluated).

#ifndef THIMBRA_ASSERTS
#define THIMBRA_ASSERTS 1
#endif

namespace eng {

// A contract that did not hold: where it is written, its condition as written, and the message.
struct AssertionFailure {
    const char* file;
    int line;
    const char* condition;
    const char* message;
};

// Called for every broken contract. A handler may end the process or throw (a test that turns a contract into
// an exception it can catch); if it returns, the process aborts, since the code after a broken contract would run
// on a state it does not expect. Main thread or not, the handler is called on the thread that broke the contract.
using AssertionHandler = void (*)(const AssertionFailure& failure);

// The default handler: prints "file:line: contract broken: condition" and the message to stderr, then aborts.
void PrintAndAbort(const AssertionFailure& failure);

// Installs a handler (null restores the default) and returns the one it replaces.
AssertionHandler SetAssertionHandler(AssertionHandler handler);

[[noreturn]] void AssertionFailed(const char* file, int line, const char* condition, const char* message);

}  // namespace eng

#if THIMBRA_ASSERTS
#define ENG_ASSERT(condition, message)                 \
    (static_cast<bool>(condition) ? static_cast<void>(0) \
                                  : ::eng::AssertionFailed(__FILE__, __LINE__, #condition, message))
#else
#define ENG_ASSERT(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
