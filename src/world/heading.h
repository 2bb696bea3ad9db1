#pragma once

// Headings are atan2(dx, dz) of the facing direction, kept in [0, 2pi), with these float
// values of 2pi and pi everywhere.
constexpr float kHeadingTwoPi = 6.2831855f;
constexpr float kHeadingPi = 3.1415927f;

// The heading of the direction (dx, dz) in [0, 2pi).
float HeadingOf(float dx, float dz);
