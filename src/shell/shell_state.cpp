#include "shell/shell_state.h"

char printerName[kCommandBufferSize] = {};
int32_t modelVariant = 0;
void *resourceModule = nullptr;
void *mainWindow = nullptr;

int16_t screenWidth = 0, screenHeight = 0;
int16_t windowWidth = 0, windowHeight = 0;
int16_t initialWindowWidth = 0, initialWindowHeight = 0;
int16_t minWindowWidth = 0, minWindowHeight = 0;

int32_t metricPaper = 0;
int32_t pageReady = 0;
