#pragma once

#include "print/ReportOutput.h"

// The program's report output: the preview window, and the default printer.
class ScreenReportOutput : public ReportOutput
{
public:
    void preview(Report &report) override;
    bool print(Report &report, QString *error) override;

    // Makes the screen output the one used when nothing else is installed. The program calls
    // this once at start; without it, documents go nowhere and printing reports no printer.
    static void makeDefault();
};
