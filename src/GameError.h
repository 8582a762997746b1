#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace orv {

// The one exception type for everything the game itself raises.
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& msg);
    // Native backtrace captured where the error was raised.
    const std::string& backtrace() const { return trace_; }

private:
    std::string trace_;
};

// Checked index into a table whose index may come from data, a save, a script or the server.
template <class C>
auto& at(C& c, long long ix, const char* what = "index") {
    if (ix < 0 || static_cast<unsigned long long>(ix) >= std::size(c))
        throw GameError(std::string(what) + " out of range: " + std::to_string(ix));
    return c[static_cast<size_t>(ix)];
}

// The error text kept for reports: the exception's type and message, the step that raised it and a
// short backtrace.
std::string errorText(std::exception_ptr e, const std::string& where);

// A short native backtrace of the caller.
std::string captureBacktrace(int skip = 1, int depth = 12);

}  // namespace orv
