// The colour-code chart: one framed, numbered box per palette entry; one key
// ends the run.
#pragma once
#include <cstdint>

// Draws the chart into the screen: 16 boxes for Ibit up to 4, 256 for 8.
void Draw_colour_chart(const int32_t (&Col256)[256], int Ibit, int Iwp);
// Draws the chart, waits for one key and ends the process with status 0.
[[noreturn]] void Colour_chart(const int32_t (&Col256)[256], int Ibit, int Iwp);
