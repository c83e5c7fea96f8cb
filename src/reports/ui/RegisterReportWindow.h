#pragma once

#include "reports/RegisterReport.h"
#include "widgets/ReportWindow.h"

// The register list windows Trepcust (customers), Trepsupply (suppliers) and Trepsale
// (salespersons): one window class for the three registers.
class RegisterReportWindow : public ReportWindow
{
    Q_OBJECT
public:
    RegisterReportWindow(RegisterReport::Kind kind, QWidget *parent = nullptr);

    RegisterReport::Kind kind() const { return m_kind; }

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;
    void showEvent(QShowEvent *event) override;

private:
    void choiceChanged(int id);
    void rowClicked(const QModelIndex &index);
    QString label(int search) const;

    RegisterReport::Kind m_kind;
    bool m_shown = false;
};
