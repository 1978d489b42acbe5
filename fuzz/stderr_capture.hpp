#pragma once
// Standard error, captured around one call: the start URL's fallback line is written to file
// descriptor 2 with write(2), so the check reads the descriptor back rather than a stdio buffer.

#include <string>

namespace fuzz {

// Points descriptor 2 at an in-memory file for the object's life and restores it afterwards.
// One memory file is reused across captures, so a fuzzer pays no file creation per input.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Everything written to descriptor 2 since the capture began; ends the capture.
    std::string finish();

private:
    int saved_ = -1;
    bool active_ = false;
};

}  // namespace fuzz
