#pragma once
// A programmer's error stops a build with asserts (debug, sanitizer) at
// once; a release build goes on with the sound fallback, which the test
// then checks in both builds.
#include <gtest/gtest.h>

#if defined(LANCAFE_ASSERTS)
#define EXPECT_PROGRAMMER_ERROR(statement, what) EXPECT_DEATH(statement, what)
#else
#define EXPECT_PROGRAMMER_ERROR(statement, what) statement
#endif
