/*
 * Prints a Report on a QPrinter: print sets the report's page layout, full-page mode and document
 * name, then has the report paint its pages at the printer's resolution, and printToDefault first
 * looks up the system default printer. Each failure returns false, with a message in the chosen
 * language in *error when error is given.
 */
#include "ReportPrinting.h"

#include "core/Lang.h"
#include "print/Report.h"

#include <QPrinter>
#include <QPrinterInfo>

bool ReportPrinting::print(Report &report, QPrinter &printer, QString *error)
{
    // Full-page mode puts the printer's origin at the paper corner rather than at the printable
    // area.
    printer.setFullPage(true);
    printer.setPageLayout(report.pageLayout());
    if (!report.documentName().isEmpty())
        printer.setDocName(report.documentName());
    if (report.paintPages(printer, printer.resolution()))
        return true;
    if (error)
        *error = Lang::pick(QStringLiteral("ไม่สามารถพิมพ์ไปที่เครื่องพิมพ์ %1 ได้").arg(printer.printerName()),
                            QStringLiteral("Cannot print on the printer %1").arg(printer.printerName()));
    return false;
}

bool ReportPrinting::printToDefault(Report &report, QString *error)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A null QPrinterInfo means the system has no default printer.
    if (info.isNull()) {
        if (error)
            *error = Lang::pick(QStringLiteral("ไม่พบเครื่องพิมพ์"), QStringLiteral("No printer is installed"));
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    return print(report, printer, error);
}
