// GoogleTest entry for tests that need a QApplication.
#include "window/Forms.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TApplication app(argc, argv); // errors escaping handlers handled as in the program
    return RUN_ALL_TESTS();
}
