#pragma once

// Distance in wavelengths between two labelled ticks of the displacement
// axis for a sweep of -maxshift .. +maxshift (maxshift at least 1).
float tick_spacing(int maxshift);
