// zandor-assets RUN_DIRECTORY FONT: writes the game's models and textures.
#include <cstdio>

#include "assets/generator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zandor-assets RUN_DIRECTORY BOLD_FONT.ttf\n");
        return 2;
    }
    if (const char* error = assets::writeAssets(argv[1], argv[2])) {
        std::fprintf(stderr, "zandor-assets: %s\n", error);
        return 1;
    }
    return 0;
}
