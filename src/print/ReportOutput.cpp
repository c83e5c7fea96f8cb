#include "ReportOutput.h"

#include "print/Report.h"
#include "print/ReportPreview.h"

#include <QApplication>

namespace {

class ScreenOutput : public ReportOutput
{
public:
    void preview(Report &report) override
    {
        ReportPreview dialog(report, QApplication::activeWindow());
        dialog.exec();
    }

    bool print(Report &report, QString *error) override { return report.printToDefaultPrinter(error); }
};

ReportOutput *installed = nullptr;

} // namespace

ReportOutput &ReportOutput::instance()
{
    static ScreenOutput screen;
    return installed ? *installed : screen;
}

void ReportOutput::install(ReportOutput *o)
{
    installed = o;
}

ReportOutputGuard::ReportOutputGuard(ReportOutput *o)
    : m_previous(installed)
{
    ReportOutput::install(o);
}

ReportOutputGuard::~ReportOutputGuard()
{
    ReportOutput::install(m_previous);
}
