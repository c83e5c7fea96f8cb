#include "ReportOutput.h"

#include "core/Lang.h"

namespace {

// Used until the program installs its screen output: nothing is shown, and printing reports that
// there is no printer.
class NoOutput : public ReportOutput
{
public:
    void preview(Report &) override { }
    bool print(Report &, QString *error) override
    {
        if (error)
            *error = Lang::pick(QStringLiteral("ไม่พบเครื่องพิมพ์"), QStringLiteral("No printer is installed"));
        return false;
    }
};

ReportOutput *installed = nullptr;
ReportOutput *fallback = nullptr;

} // namespace

ReportOutput &ReportOutput::instance()
{
    static NoOutput none;
    if (installed)
        return *installed;
    return fallback ? *fallback : none;
}

void ReportOutput::setDefault(ReportOutput *o)
{
    fallback = o;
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
