/*
 * Runs the shell and exits with status 0 once it returns.
 */
#include "shell/run.hpp"

int main() {
    shell::run();
}
