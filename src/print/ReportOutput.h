#pragma once

#include <QString>

class Report;

// Where a prepared document goes: the preview window, or straight to the default printer. The
// program uses the preview dialog of the report engine; tests install one that records.
class ReportOutput
{
public:
    virtual ~ReportOutput() = default;

    // Shows the report in the preview (modal), from which it can be printed.
    virtual void preview(Report &report) = 0;
    // Sends the report to the default printer; false with *error filled when that fails.
    virtual bool print(Report &report, QString *error) = 0;

    // The process-wide output: the installed one, else the default (the program makes the
    // preview window and the default printer its default at start).
    static ReportOutput &instance();
    // Sets the output used when none is installed (not owned).
    static void setDefault(ReportOutput *o);
    // Installs o (not owned); nullptr restores the default.
    static void install(ReportOutput *o);
};

// Installs an output for the lifetime of the guard, then restores the previous one.
class ReportOutputGuard
{
public:
    explicit ReportOutputGuard(ReportOutput *o);
    ~ReportOutputGuard();
    ReportOutputGuard(const ReportOutputGuard &) = delete;
    ReportOutputGuard &operator=(const ReportOutputGuard &) = delete;

private:
    ReportOutput *m_previous;
};
