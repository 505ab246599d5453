#pragma once
// The draws the game's formulas make from the 15-bit generator (plat::CrtRand), in one place so
// that every caller draws alike: a seeded run gives the same numbers in the same order.
#include "math/vector.h"

// rand() / 32767: 0 to 1, both ends included.
float Rand01();

// A vector of random direction and the given length. Each component is Rand01() - 0.5, drawn z
// first, then y, then x (the order the seeded runs were measured with), all three drawn again while
// the vector is too short to give a direction; the result is d x (length / |d|).
YVector RandomDirection(float length = 1.0f);
