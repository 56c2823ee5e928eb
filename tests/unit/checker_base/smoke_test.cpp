// Placeholder until the folder's first real tests land.
#include <gtest/gtest.h>

TEST(Smoke, Builds) {
    SUCCEED();
}
