// The arena mesh drawn subset by subset, and the pool floor under the water.
#pragma once

const char* loadArena();
void buildPoolFloorVertices();
void createPoolFloorBuffer();
void drawArena();
const char* drawPoolFloor();
void releaseArena();
void releasePoolFloorBuffer();
void freePoolFloorVertices();
