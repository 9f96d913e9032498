/*
 * Process entry: all work happens in startUp, whose result is the exit code.
 */
#include "core/startup.h"

int main() { return basalt::startUp(); }
