/*
 * An exception that records the call stack where it is made. The constructors delegate to the last
 * one, which keeps the inner exception and joins the message with the stack, one described frame
 * per line.
 */
#include "src/platform/JavaThreadCheckException.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace thimbra {

namespace {

// "binary(mangled+0x1f) [0x...]" -> the demangled function, or the raw line when it has no name.
std::string DescribeFrame(const char* symbol) {
    const std::string line(symbol);
    const std::size_t open = line.find('(');
    const std::size_t plus = line.find('+', open == std::string::npos ? 0 : open);
    // "app(_Z3foov+0x1f)" goes on with "_Z3foov", which becomes "foo()". In "app(+0x1f)" the plus
    // follows the bracket directly, so there is no name and the line is returned whole.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    // A name that can't be demangled, such as main, is returned as it stands.
    return status == 0 && demangled ? std::string(demangled.get()) : mangled;
}

// The stack of the caller, without this function and the exception's constructor.
std::string DescribeCallingStack() {
    constexpr int kMaxFrames = 64;
    constexpr int kOwnFrames = 2;
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // backtrace_symbols puts the pointers and their texts in one block, so only the array is
    // freed.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    if (!symbols) return {};
    std::string description;
    for (int i = kOwnFrames; i < count; ++i) description += DescribeFrame(symbols.get()[i]) + "\n";
    return description;
}

}  // namespace

JavaThreadCheckException::JavaThreadCheckException() : JavaThreadCheckException(std::string()) {}

JavaThreadCheckException::JavaThreadCheckException(const std::string& message)
    : JavaThreadCheckException(message, nullptr) {}

JavaThreadCheckException::JavaThreadCheckException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), inner_(std::move(inner)), text_(message + "\n" + DescribeCallingStack()) {}

}  // namespace thimbra
