#pragma once

#include "reports/VatListing.h"
#include "widgets/ReportWindow.h"

class QComboBox;
class QLabel;

// Output-VAT or input-VAT documents of one month, with running sums on the printed list.
class VatListingWindow : public ReportWindow
{
    Q_OBJECT
public:
    VatListingWindow(VatListing::Mode mode, QWidget *parent = nullptr);

    QComboBox *monthBox() const { return m_month; }
    QComboBox *yearBox() const { return m_year; }
    QComboBox *branchBox() const { return m_branch; }
    const VatListing::Result &result() const { return m_result; }
    QStringList totalTexts() const; // value sum, VAT sum, grand total as shown

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;
    void afterResult() override;

private:
    VatListing::Mode m_mode;
    QComboBox *m_month;
    QComboBox *m_year;
    QComboBox *m_branch;
    QLabel *m_valueSum;
    QLabel *m_vatSum;
    QLabel *m_grand;
    VatListing::Result m_result;
};
