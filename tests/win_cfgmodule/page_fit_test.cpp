// The page-fit check on Windows, with the system's fonts: the same cases as
// the native test (tests/cfgmodule/page_fit_test.cpp), the same findings; the
// distances are printed beside the native ones in the notes.
#include "page_fit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "gdi_measurer_win.h"
#include "page_fit_cases.h"
#include "resource_ids.h"

// The fixture stands outside an unnamed namespace: the shared tests derive
// from it in the included header.
class PageFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(measurer.ready()) << "no memory device context";
        std::cout << "measured with " << measurer.fontName() << "\n";
    }
    GdiMeasurer measurer;
};

#include "page_fit_tests.h"
