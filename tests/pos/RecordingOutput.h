#pragma once

#include "print/Report.h"
#include "print/ReportOutput.h"

#include <QSizeF>
#include <QStringList>

// Keeps the slips and documents a test prints or previews instead of showing or printing them:
// which was asked for, the text of every page, and the page size of the last one.
class RecordingOutput : public ReportOutput
{
public:
    QStringList calls;
    QStringList texts;
    QSizeF pageSize;

    void preview(Report &r) override
    {
        calls << QStringLiteral("preview");
        keep(r);
    }
    bool print(Report &r, QString *) override
    {
        calls << QStringLiteral("print");
        keep(r);
        return true;
    }

private:
    void keep(Report &r)
    {
        pageSize = r.pageSize();
        for (int i = 0; i < r.pageCount(); ++i)
            texts << r.pageTexts(i);
    }
};
