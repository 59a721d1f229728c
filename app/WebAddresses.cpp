#include "app/WebAddresses.h"

#ifndef PAVO_WEB_ADDRESS
#define PAVO_WEB_ADDRESS "https://www.example.org/pavonel/"
#endif
#ifndef PAVO_UPDATE_ADDRESS
#define PAVO_UPDATE_ADDRESS PAVO_WEB_ADDRESS
#endif
#ifndef PAVO_SUPPORT_ADDRESS
#define PAVO_SUPPORT_ADDRESS PAVO_WEB_ADDRESS
#endif

const char* WebAddresses::Maker() { return PAVO_WEB_ADDRESS; }
const char* WebAddresses::Update() { return PAVO_UPDATE_ADDRESS; }
const char* WebAddresses::Support() { return PAVO_SUPPORT_ADDRESS; }
