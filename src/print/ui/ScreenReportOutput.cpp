/*
 * Routes reports either to a modal preview over the active window or to the system's default
 * printer through ReportPrinting.
 */
#include "ScreenReportOutput.h"

#include "print/ui/ReportPreview.h"
#include "print/ui/ReportPrinting.h"

#include <QApplication>

void ScreenReportOutput::preview(Report &report)
{
    ReportPreview dialog(report, QApplication::activeWindow());
    dialog.exec();
}

bool ScreenReportOutput::print(Report &report, QString *error)
{
    return ReportPrinting::printToDefault(report, error);
}

void ScreenReportOutput::makeDefault()
{
    // A function-local static outlives every caller, so the pointer handed to setDefault stays
    // valid for the whole run.
    static ScreenReportOutput screen;
    ReportOutput::setDefault(&screen);
}
