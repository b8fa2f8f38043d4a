#include "terminal/TerminalScenes.h"

void registerTerminalScenes() {}
