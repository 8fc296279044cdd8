#pragma once
// The float trigonometry every build computes to the same bits (see FloatMath.cpp): the same
// functions the program's sinf, cosf and atan2f are, under names of their own.

namespace sl {

float sinFloat(float x);
float cosFloat(float x);
float atan2Float(float y, float x);

}  // namespace sl
