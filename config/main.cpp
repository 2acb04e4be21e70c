// The config tool's entry point.
#include "config/config_tool.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return runConfigTool(instance); }
