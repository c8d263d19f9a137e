// The page-fit check natively: the project's English and German modules, read
// from their resource scripts, fit the printed page; one text made too long
// at a time is found with what it runs into.
#include "page_fit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "freetype_measurer.h"
#include "page_fit_cases.h"
#include "resource_ids.h"

// The fixture stands outside an unnamed namespace: the shared tests derive
// from it in the included header.
class PageFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(measurer.ready()) << measurer.error();
        std::cout << "measured with " << measurer.fontName() << "\n";
    }
    FreeTypeMeasurer measurer;
};

#include "page_fit_tests.h"
