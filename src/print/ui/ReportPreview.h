#pragma once

#include <QDialog>

class Report;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// The report preview: page navigation, zoom, print through the print dialog and save as PDF.
// The report must outlive the window.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(Report &report, QWidget *parent = nullptr);
    // The size the preview opens with: with a title bar and frame of up to 40 pixels it fits
    // a 1024 x 768 screen.
    static constexpr int kPreferredWidth = 980;
    static constexpr int kPreferredHeight = 720;

    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    void setPage(int index);
    void setZoom(double zoom);
    // Zoom so that the page fills the width of the view.
    void fitWidth();

    // Shows the preview (modal) when preview is true, otherwise prints straight to the default
    // printer; a printing problem is reported through the Prompter.
    static void showOrPrint(Report &report, bool preview, QWidget *parent = nullptr);

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void printWithDialog();
    void saveAsPdf();
    // Saves without asking for a file name (used by saveAsPdf and by tests).
    bool saveAsPdfTo(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void updateControls();

    Report &m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_fitWidth = false;

    QToolButton *m_first;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_last;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QPushButton *m_print;
    QPushButton *m_pdf;
    QPushButton *m_close;
    QScrollArea *m_scroll;
    QLabel *m_view;
};
