#pragma once
// Standard error captured in-process. The shell writes its lines to descriptor 2 with write(2), so a
// capture reads the descriptor back rather than a stdio buffer.

#include <string>

namespace test_support {

// Points descriptor 2 at an unlinked temporary file for the object's life, or until finish(), and
// restores it afterwards. One file serves every capture of the process, so a fuzzer pays no file
// creation per input; captures therefore do not nest.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Everything written to descriptor 2 since the capture began; the capture goes on.
    std::string text() const;
    // The same, and ends the capture.
    std::string finish();

private:
    int saved_ = -1;
    bool active_ = false;
};

}  // namespace test_support
