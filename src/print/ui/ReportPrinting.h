#pragma once

#include <QString>

class QPrinter;
class Report;

// Sending a prepared report to a printer. The report engine itself only paints pages; choosing
// and setting up a printer belongs to the windows side.
class ReportPrinting
{
public:
    // Prints every page on printer; false with *error filled (screen language) when the printer
    // cannot be painted on.
    static bool print(Report &report, QPrinter &printer, QString *error = nullptr);
    // Prints on the system's default printer; false with *error filled when there is none or it
    // fails.
    static bool printToDefault(Report &report, QString *error = nullptr);
};
