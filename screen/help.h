// The two full-screen text pages: the online help (F1) and the page on running kosmiq here (F10).
#pragma once
#include <cstdint>

void ShowHelpPage(int32_t galaxyType);
void ShowExtraPage();
